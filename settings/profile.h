#pragma once

#include <string>
#include <string_view>

namespace korvane {

// Name of the only profile of the built-in settings.
inline constexpr std::string_view DEFAULT_PROFILE_NAME = "デフォルト (1列)";

/// One named set of scan settings. Every value but use_area2 is the text as typed
/// in the form, unchanged; turning it into numbers is the engine's business.
/// The member defaults are the built-in defaults and the fallbacks for missing keys.
struct Profile {
    std::string prefixes = "X, Y, R, M, D, B, L";
    std::string noise_threshold = "80";
    std::string a1_addr_min = "340";
    std::string a1_addr_max = "450";
    std::string a1_comm_min = "460";
    std::string a1_comm_max = "850";
    std::string a1_y_min = "85";
    std::string a1_y_max = "755";
    std::string a1_y_tol_up = "10";
    std::string a1_y_tol = "25";
    bool use_area2 = false;
    std::string a2_addr_min;
    std::string a2_addr_max;
    std::string a2_comm_min;
    std::string a2_comm_max;
    std::string a2_y_min;
    std::string a2_y_max;
    std::string a2_y_tol_up = "10";
    std::string a2_y_tol = "25";

    bool operator==(const Profile&) const = default;
};

} // namespace korvane
