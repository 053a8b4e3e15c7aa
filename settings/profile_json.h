#pragma once

#include "settings/profile.h"

#include <array>
#include <nlohmann/json.hpp>
#include <string_view>

namespace korvane {

// Keeps members in the order they were read or added, as the settings file requires.
using Json = nlohmann::ordered_json;

/// The 19 keys of a profile record, in the order they are written.
inline constexpr std::array<std::string_view, 19> PROFILE_KEYS = {
    "prefixes",    "noise_threshold", "a1_addr_min", "a1_addr_max", "a1_comm_min", "a1_comm_max", "a1_y_min",
    "a1_y_max",    "a1_y_tol_up",     "a1_y_tol",    "use_area2",   "a2_addr_min", "a2_addr_max", "a2_comm_min",
    "a2_comm_max", "a2_y_min",        "a2_y_max",    "a2_y_tol_up", "a2_y_tol",
};

/// Returns the JSON record of a profile: an object with exactly the PROFILE_KEYS in
/// that order, every value a string but use_area2, which is a boolean.
Json profile_to_record(const Profile& profile);

/// Reads a profile from a stored record, leniently: a string value is taken as is, a
/// number or boolean in a text key by its JSON text ("80", "1.5", "true"), and use_area2
/// only from a boolean. A missing key, or a value of any other kind (null, array,
/// object), gives the Profile member default. Other members are ignored, and a record
/// that is not an object gives all defaults. Never throws for any JSON value.
Profile profile_from_record(const Json& record);

} // namespace korvane
