// The form to a profile record and back, and the drop-down's list of profile names.

#include "ui/main_window.h"
#include "ui/profile_bar.h"

namespace korvane {

Profile Korvane::get_current_ui_values() const
{
    return fields_.values();
}

void Korvane::load_profile_to_ui(std::string_view profile_name)
{
    // The store fills in the fallbacks, for missing keys and for unknown names alike.
    fields_.show(settings_.profile(profile_name));
}

void Korvane::fill_profile_list()
{
    profile_bar_->fill(settings_.profile_names());
}

void Korvane::show_profile_name(const QString& profile_name)
{
    profile_bar_->show_name(profile_name);
}

void Korvane::store_form_into(const std::string& profile_name)
{
    settings_.store_profile(profile_name, get_current_ui_values());
}

} // namespace korvane
