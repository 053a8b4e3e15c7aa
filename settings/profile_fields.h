#pragma once

#include "settings/profile.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace korvane {

/// The eight inputs of one scan area, in the form's order.
enum class AreaInput { addr_min, addr_max, comm_min, comm_max, y_min, y_max, y_tol_up, y_tol };

inline constexpr std::size_t AREA_INPUT_COUNT = 8;

/// One stored field of a profile: its key in the settings file, where it stands in the
/// form, the member that holds it and the text it holds by default. `area` is 1 or 2
/// for an input of that area, which `input` names, and 0 for the fields of the whole
/// profile. Every field is text but use_area2, the one switch, which is off by default.
struct ProfileField {
    std::string_view key;
    int area = 0;
    AreaInput input = AreaInput::addr_min;
    std::string Profile::*text = nullptr;
    bool Profile::*flag = nullptr;
    /// The label beside its entry (or on its check box) in the form.
    std::string_view label;
    std::string_view default_text;
};

// clang-format off
/// Every field, in the order the settings file writes them.
inline constexpr std::array<ProfileField, 19> PROFILE_FIELDS = {{
    {"prefixes",        0, {},                    &Profile::prefixes,        nullptr, "抽出デバイス (カンマ区切り)", "X, Y, R, M, D, B, L"},
    {"noise_threshold", 0, {},                    &Profile::noise_threshold, nullptr, "ノイズ除去しきい値:", "80"},
    {"a1_addr_min",     1, AreaInput::addr_min,   &Profile::a1_addr_min,     nullptr, "アドレス始", "340"},
    {"a1_addr_max",     1, AreaInput::addr_max,   &Profile::a1_addr_max,     nullptr, "アドレス終", "450"},
    {"a1_comm_min",     1, AreaInput::comm_min,   &Profile::a1_comm_min,     nullptr, "コメント始", "460"},
    {"a1_comm_max",     1, AreaInput::comm_max,   &Profile::a1_comm_max,     nullptr, "コメント終", "850"},
    {"a1_y_min",        1, AreaInput::y_min,      &Profile::a1_y_min,        nullptr, "上部カット", "85"},
    {"a1_y_max",        1, AreaInput::y_max,      &Profile::a1_y_max,        nullptr, "下部カット", "755"},
    {"a1_y_tol_up",     1, AreaInput::y_tol_up,   &Profile::a1_y_tol_up,     nullptr, "上方向探索 (px)", "10"},
    {"a1_y_tol",        1, AreaInput::y_tol,      &Profile::a1_y_tol,        nullptr, "下方向探索 (px)", "25"},
    {"use_area2",       0, {},                    nullptr, &Profile::use_area2,       "列2（サブ領域）をスキャンする", ""},
    {"a2_addr_min",     2, AreaInput::addr_min,   &Profile::a2_addr_min,     nullptr, "アドレス始", ""},
    {"a2_addr_max",     2, AreaInput::addr_max,   &Profile::a2_addr_max,     nullptr, "アドレス終", ""},
    {"a2_comm_min",     2, AreaInput::comm_min,   &Profile::a2_comm_min,     nullptr, "コメント始", ""},
    {"a2_comm_max",     2, AreaInput::comm_max,   &Profile::a2_comm_max,     nullptr, "コメント終", ""},
    {"a2_y_min",        2, AreaInput::y_min,      &Profile::a2_y_min,        nullptr, "上部カット", ""},
    {"a2_y_max",        2, AreaInput::y_max,      &Profile::a2_y_max,        nullptr, "下部カット", ""},
    {"a2_y_tol_up",     2, AreaInput::y_tol_up,   &Profile::a2_y_tol_up,     nullptr, "上方向探索 (px)", "10"},
    {"a2_y_tol",        2, AreaInput::y_tol,      &Profile::a2_y_tol,        nullptr, "下方向探索 (px)", "25"},
}};
// clang-format on

/// The field stored under `key`, or null when no field is.
const ProfileField* field_for_key(std::string_view key);

/// The field of one input of area 1 or 2.
const ProfileField& area_field(int area, AreaInput input);

/// The texts of one area's eight inputs in the profile, indexed by AreaInput.
std::array<std::string_view, AREA_INPUT_COUNT> area_texts(const Profile& profile, int area);

} // namespace korvane
