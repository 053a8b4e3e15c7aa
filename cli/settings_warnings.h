#pragma once

#include "settings/settings_store.h"

#include <string>
#include <vector>

namespace korvane {

/// One line for each value of the chosen profile that is read other than as it is
/// written, each naming the profile, the key, the value and what is used instead:
/// use_area2 that is no boolean, a text key holding a number, a boolean or anything
/// else, a number field whose non-empty text is no finite number (only the fields the
/// scan reads), and, when the profile came from last_used, a name no profile has.
/// The values are read exactly as without the warnings; only the lines are added.
std::vector<std::string> settings_warnings(const SettingsStore& store, const std::string& profile_name,
                                           bool name_given);

} // namespace korvane
