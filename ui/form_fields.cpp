/*
 * Ties the form's widgets to the profile table by position: the widget for PROFILE_FIELDS[i] sits
 * in slot i of one of two arrays, one for entries and one for check boxes. values() and show()
 * walk the table and pick the array by whether the field has a flag. Each field must be registered
 * with the matching kind first, because slots start null and are used unchecked.
 */
#include "ui/form_fields.h"

#include <QCheckBox>
#include <QLineEdit>

#include <stdexcept>

namespace korvane {

std::size_t FormFields::index_of(const ProfileField& field)
{
    // The index is the distance from the table's start, so `field` must be the table's own
    // element, not a copy. A negative distance becomes a huge unsigned number, so one comparison
    // covers both ends.
    const auto index = static_cast<std::size_t>(&field - PROFILE_FIELDS.data());
    if (index >= PROFILE_FIELDS.size())
        throw std::invalid_argument("not a field of the profile table");
    return index;
}

void FormFields::add_entry(const ProfileField& field, QLineEdit* entry)
{
    entries_[index_of(field)] = entry;
}

void FormFields::add_switch(const ProfileField& field, QCheckBox* box)
{
    switches_[index_of(field)] = box;
}

Profile FormFields::values() const
{
    Profile profile;
    for (std::size_t i = 0; i < PROFILE_FIELDS.size(); ++i) {
        const ProfileField& field = PROFILE_FIELDS[i];
        if (field.flag != nullptr)
            profile.*field.flag = switches_[i]->isChecked();
        else
            profile.*field.text = entries_[i]->text().toStdString();
    }
    return profile;
}

void FormFields::show(const Profile& profile) const
{
    for (std::size_t i = 0; i < PROFILE_FIELDS.size(); ++i) {
        const ProfileField& field = PROFILE_FIELDS[i];
        if (field.flag != nullptr)
            switches_[i]->setChecked(profile.*field.flag);
        else
            entries_[i]->setText(QString::fromStdString(profile.*field.text));
    }
}

QLineEdit* FormFields::entry(std::string_view key) const
{
    const ProfileField* field = field_for_key(key);
    // A switch's key finds a field too, but its slot among the entries was never filled and is
    // still null.
    return field != nullptr ? entries_[index_of(*field)] : nullptr;
}

QCheckBox* FormFields::switch_box(std::string_view key) const
{
    const ProfileField* field = field_for_key(key);
    return field != nullptr ? switches_[index_of(*field)] : nullptr;
}

} // namespace korvane
