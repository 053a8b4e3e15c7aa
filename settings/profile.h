#pragma once

#include <string>
#include <string_view>

namespace korvane {

// Name of the only profile of the built-in settings.
inline constexpr std::string_view DEFAULT_PROFILE_NAME = "デフォルト (1列)";

/// One named set of scan settings. Every value but use_area2 is the text as typed
/// in the form, unchanged; turning it into numbers is the engine's business. The
/// fields, their keys and their defaults are listed in PROFILE_FIELDS
/// (settings/profile_fields.h).
struct Profile {
    /// Every field at its default, the fallback for missing keys.
    Profile();

    std::string prefixes;
    std::string noise_threshold;
    std::string a1_addr_min;
    std::string a1_addr_max;
    std::string a1_comm_min;
    std::string a1_comm_max;
    std::string a1_y_min;
    std::string a1_y_max;
    std::string a1_y_tol_up;
    std::string a1_y_tol;
    bool use_area2 = false;
    std::string a2_addr_min;
    std::string a2_addr_max;
    std::string a2_comm_min;
    std::string a2_comm_max;
    std::string a2_y_min;
    std::string a2_y_max;
    std::string a2_y_tol_up;
    std::string a2_y_tol;

    bool operator==(const Profile&) const = default;
};

} // namespace korvane
