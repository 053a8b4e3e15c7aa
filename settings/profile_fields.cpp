/*
 * Fills and looks up profile values by looping over PROFILE_FIELDS and following its member
 * pointers, so no function here names a single field.
 */
#include "settings/profile_fields.h"

#include <stdexcept>

namespace korvane {

Profile::Profile()
{
    for (const ProfileField& field : PROFILE_FIELDS)
        if (field.text != nullptr)
            this->*field.text = field.default_text;
}

const ProfileField* field_for_key(std::string_view key)
{
    for (const ProfileField& field : PROFILE_FIELDS)
        if (field.key == key)
            return &field;
    return nullptr;
}

const ProfileField& area_field(int area, AreaInput input)
{
    for (const ProfileField& field : PROFILE_FIELDS)
        if (field.area == area && field.input == input)
            return field;
    throw std::invalid_argument("area must be 1 or 2");
}

// The views point into the profile's own strings, so they hold only while it lives and those
// strings stay unchanged.
std::array<std::string_view, AREA_INPUT_COUNT> area_texts(const Profile& profile, int area)
{
    std::array<std::string_view, AREA_INPUT_COUNT> texts;
    for (const ProfileField& field : PROFILE_FIELDS)
        if (field.area == area)
            texts[static_cast<std::size_t>(field.input)] = profile.*field.text;
    return texts;
}

} // namespace korvane
