/*
 * Converts a profile to a JSON record and back through PROFILE_FIELDS, so both directions share
 * the same keys. Reading starts from a default profile and overwrites only what the record
 * supplies in a usable form.
 */
#include "settings/profile_json.h"

#include <string>

namespace korvane {

namespace {

// Leaves the target unchanged for null, arrays and objects, which is how the caller's default
// survives.
void read_text(const Json& value, std::string& into)
{
    if (value.is_string())
        into = value.get<std::string>();
    else if (value.is_number() || value.is_boolean())
        into = value.dump();
}

} // namespace

Json profile_to_record(const Profile& profile)
{
    Json record = Json::object();
    for (const ProfileField& field : PROFILE_FIELDS) {
        const std::string key(field.key);
        // Tested first because a switch has a null text pointer.
        if (field.flag != nullptr)
            record[key] = profile.*field.flag;
        else
            record[key] = profile.*field.text;
    }
    return record;
}

Profile profile_from_record(const Json& record)
{
    Profile profile;
    if (!record.is_object())
        return profile;
    for (const ProfileField& field : PROFILE_FIELDS) {
        const auto found = record.find(field.key);
        if (found == record.end())
            continue;
        if (field.text != nullptr)
            read_text(*found, profile.*field.text);
        else if (found->is_boolean())
            profile.*field.flag = found->get<bool>();
    }
    return profile;
}

} // namespace korvane
