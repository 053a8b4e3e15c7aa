// The profile commands of the profile bar.

#include "ui/main_window.h"

#include <iostream>

namespace korvane {

void Korvane::on_profile_change(const QString& profile_name)
{
    // The form's edits go into the profile in which they were made.
    store_form_into(settings_.current_profile_name());
    settings_.set_current_profile_name(profile_name.toStdString());
    load_profile_to_ui(settings_.current_profile_name());
    save_settings();
    log(QStringLiteral("プロファイルを「%1」に変更しました。").arg(profile_name));
}

void Korvane::save_current_profile()
{
    store_form_into(settings_.current_profile_name());
    save_settings();
    log(QStringLiteral("プロファイル「%1」を保存しました。")
            .arg(QString::fromStdString(settings_.current_profile_name())));
    dialogs().show_message(this, {MessageKind::information, "完了", "保存しました。"});
}

void Korvane::create_new_profile()
{
    const std::optional<QString> entered =
        dialogs().get_text(this, QStringLiteral("新規作成"), QStringLiteral("プロファイル名:"));
    if (!entered || entered->isEmpty())
        return;
    const std::string name = entered->toStdString();
    if (settings_.has_profile(name))
        return;
    // The profile that was current is not stored into: the edits go to the new one.
    store_form_into(name);
    settings_.set_current_profile_name(name);
    fill_profile_list();
    show_profile_name(*entered);
    save_settings();
    log(QStringLiteral("プロファイル「%1」を作成しました。").arg(*entered));
}

void Korvane::delete_profile()
{
    if (settings_.profile_names().size() < 2)
        return;
    const QString name = QString::fromStdString(settings_.current_profile_name());
    if (!dialogs().ask_yes_no(this, QStringLiteral("確認"),
                              QStringLiteral("プロファイル「%1」を削除しますか？").arg(name)))
        return;
    // A current name that the map lacks has nothing to remove, and then nothing changes.
    if (!settings_.has_profile(settings_.current_profile_name()))
        return;
    settings_.delete_profile(settings_.current_profile_name());
    settings_.set_current_profile_name(settings_.profile_names().front());
    fill_profile_list();
    show_profile_name(QString::fromStdString(settings_.current_profile_name()));
    load_profile_to_ui(settings_.current_profile_name());
    save_settings();
}

void Korvane::save_settings()
{
    // A diagnostic for whoever started the program from a console; the user sees the log.
    std::cout << save_outcome_line(settings_.save_settings_to_file()) << std::endl;
}

} // namespace korvane
