// The form to a profile record and back, and the
// drop-down's list of profile names.

#include "ui/main_window.h"

#include "settings/profile_fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace korvane {

namespace {

QString text_of(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

std::string text_of(const QLineEdit* entry)
{
    return entry->text().toStdString();
}

} // namespace

Profile Korvane::get_current_ui_values() const
{
    Profile profile;
    for (const ProfileField& field : PROFILE_FIELDS) {
        if (field.flag != nullptr)
            profile.*field.flag = chk_area2->isChecked();
        else
            profile.*field.text = text_of(entry_for(field));
    }
    return profile;
}

void Korvane::load_profile_to_ui(std::string_view profile_name)
{
    // The store fills in the fallbacks, for missing keys and for unknown names alike.
    const Profile profile = settings.profile(profile_name);
    for (const ProfileField& field : PROFILE_FIELDS) {
        if (field.flag != nullptr)
            chk_area2->setChecked(profile.*field.flag);
        else
            update_entry(entry_for(field), text_of(profile.*field.text));
    }
}

void Korvane::fill_profile_list()
{
    // Filling the list is the program's doing, not a choice of the user's.
    const QSignalBlocker blocker(prof_dropdown);
    prof_dropdown->clear();
    for (const std::string& name : settings.profile_names())
        prof_dropdown->addItem(text_of(name));
}

void Korvane::show_profile_name(const QString& profile_name)
{
    const QSignalBlocker blocker(prof_dropdown);
    const int index = prof_dropdown->findText(profile_name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A current name that the map lacks is shown all the same, as the empty choice's text.
    prof_dropdown->setPlaceholderText(index < 0 ? profile_name : QString());
    prof_dropdown->setCurrentIndex(index);
}

void Korvane::store_form_into(const std::string& profile_name)
{
    settings.store_profile(profile_name, get_current_ui_values());
}

} // namespace korvane
