// The form to a profile record and back, and the
// drop-down's list of profile names.

#include "ui/main_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include <array>
#include <utility>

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
    profile.prefixes = text_of(prefix_entry);
    profile.noise_threshold = text_of(noise_entry);
    profile.a1_addr_min = text_of(addr_min);
    profile.a1_addr_max = text_of(addr_max);
    profile.a1_comm_min = text_of(comm_min);
    profile.a1_comm_max = text_of(comm_max);
    profile.a1_y_min = text_of(y_min);
    profile.a1_y_max = text_of(y_max);
    profile.a1_y_tol_up = text_of(y_tol_up);
    profile.a1_y_tol = text_of(y_tol);
    profile.use_area2 = chk_area2->isChecked();
    profile.a2_addr_min = text_of(a2_addr_min);
    profile.a2_addr_max = text_of(a2_addr_max);
    profile.a2_comm_min = text_of(a2_comm_min);
    profile.a2_comm_max = text_of(a2_comm_max);
    profile.a2_y_min = text_of(a2_y_min);
    profile.a2_y_max = text_of(a2_y_max);
    profile.a2_y_tol_up = text_of(a2_y_tol_up);
    profile.a2_y_tol = text_of(a2_y_tol);
    return profile;
}

void Korvane::load_profile_to_ui(std::string_view profile_name)
{
    // The store fills in the fallbacks, for missing keys and for unknown names alike.
    const Profile profile = settings.profile(profile_name);
    const std::array<std::pair<QLineEdit*, const std::string*>, 10> area1 = {{
        {prefix_entry, &profile.prefixes},
        {noise_entry, &profile.noise_threshold},
        {addr_min, &profile.a1_addr_min},
        {addr_max, &profile.a1_addr_max},
        {comm_min, &profile.a1_comm_min},
        {comm_max, &profile.a1_comm_max},
        {y_min, &profile.a1_y_min},
        {y_max, &profile.a1_y_max},
        {y_tol_up, &profile.a1_y_tol_up},
        {y_tol, &profile.a1_y_tol},
    }};
    const std::array<std::pair<QLineEdit*, const std::string*>, 8> area2 = {{
        {a2_addr_min, &profile.a2_addr_min},
        {a2_addr_max, &profile.a2_addr_max},
        {a2_comm_min, &profile.a2_comm_min},
        {a2_comm_max, &profile.a2_comm_max},
        {a2_y_min, &profile.a2_y_min},
        {a2_y_max, &profile.a2_y_max},
        {a2_y_tol_up, &profile.a2_y_tol_up},
        {a2_y_tol, &profile.a2_y_tol},
    }};
    for (const auto& [entry, value] : area1)
        update_entry(entry, text_of(*value));
    chk_area2->setChecked(profile.use_area2);
    for (const auto& [entry, value] : area2)
        update_entry(entry, text_of(*value));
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
