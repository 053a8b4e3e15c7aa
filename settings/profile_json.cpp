#include "settings/profile_json.h"

#include <string>

namespace korvane {

namespace {

// The member behind each key of PROFILE_KEYS; use_area2, the only boolean, has none.
constexpr std::array<std::string Profile::*, PROFILE_KEYS.size()> TEXT_MEMBERS = {
    &Profile::prefixes,
    &Profile::noise_threshold,
    &Profile::a1_addr_min,
    &Profile::a1_addr_max,
    &Profile::a1_comm_min,
    &Profile::a1_comm_max,
    &Profile::a1_y_min,
    &Profile::a1_y_max,
    &Profile::a1_y_tol_up,
    &Profile::a1_y_tol,
    nullptr,
    &Profile::a2_addr_min,
    &Profile::a2_addr_max,
    &Profile::a2_comm_min,
    &Profile::a2_comm_max,
    &Profile::a2_y_min,
    &Profile::a2_y_max,
    &Profile::a2_y_tol_up,
    &Profile::a2_y_tol,
};

static_assert(PROFILE_KEYS[10] == "use_area2");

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
    for (std::size_t i = 0; i < PROFILE_KEYS.size(); ++i) {
        const std::string key(PROFILE_KEYS[i]);
        if (TEXT_MEMBERS[i] == nullptr)
            record[key] = profile.use_area2;
        else
            record[key] = profile.*TEXT_MEMBERS[i];
    }
    return record;
}

Profile profile_from_record(const Json& record)
{
    Profile profile;
    if (!record.is_object())
        return profile;
    for (std::size_t i = 0; i < PROFILE_KEYS.size(); ++i) {
        const auto found = record.find(PROFILE_KEYS[i]);
        if (found == record.end())
            continue;
        if (TEXT_MEMBERS[i] != nullptr)
            read_text(*found, profile.*TEXT_MEMBERS[i]);
        else if (found->is_boolean())
            profile.use_area2 = found->get<bool>();
    }
    return profile;
}

} // namespace korvane
