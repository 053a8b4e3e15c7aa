#pragma once

#include "settings/profile_fields.h"

#include <nlohmann/json.hpp>

namespace korvane {

// Keeps members in the order they were read or added, as the settings file requires.
using Json = nlohmann::ordered_json;

/// Returns the JSON record of a profile: an object with exactly the keys of PROFILE_FIELDS in
/// that order, every value a string but use_area2, which is a boolean.
Json profile_to_record(const Profile& profile);

/// Reads a profile from a stored record, leniently: a string value is taken as is, a
/// number or boolean in a text key by its JSON text ("80", "1.5", "true"), and use_area2
/// only from a boolean. A missing key, or a value of any other kind (null, array,
/// object), gives the Profile member default. Other members are ignored, and a record
/// that is not an object gives all defaults. Never throws for any JSON value.
Profile profile_from_record(const Json& record);

} // namespace korvane
