#pragma once

#include "settings/profile.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace korvane {

/// The inputs of one scan area, in the form's order.
enum class AreaInput { addr_min, addr_max, comm_min, comm_max, y_min, y_max, y_tol_up, y_tol };

/// Where a field stands in the form.
enum class FormPlace {
    device_line, ///< the device panel: the label above a wide entry
    device_row, ///< the device panel: label, short entry and unit in one centred row
    area_switch, ///< area 2's tab, first: the check box that switches the area on
    x_grid, ///< an area's tab: the grid "X座標（横方向）", two inputs a row
    y_grid, ///< an area's tab: the grid "Y座標＆コメント探索範囲", two inputs a row
};

/// A text shown after a field's entry, and the name of the label that shows it.
struct FieldUnit {
    std::string_view text;
    std::string_view name;
};

inline constexpr FieldUnit PERCENT{"%", "percent_label"};

/// One stored field of a profile: its key in the settings file, the member that holds it,
/// the text it holds by default and where it stands in the form. `area` is 1 or 2 for an
/// input of that area, which `input` names, and 0 for the fields of the whole profile.
/// Every field is text but use_area2, the one switch, which is off by default. The form
/// is built, read and filled by looping over this table, so a field added here shows in
/// the form by itself.
struct ProfileField {
    std::string_view key;
    int area = 0;
    AreaInput input = AreaInput::addr_min;
    std::string Profile::*text = nullptr;
    bool Profile::*flag = nullptr;
    /// The label beside its entry (or on its check box) in the form.
    std::string_view label;
    std::string_view default_text;
    FormPlace place = FormPlace::device_line;
    /// The device panel's name for the field's widgets: "prefix" names "prefix_entry" and
    /// "prefix_label". An area's inputs are named after their keys instead.
    std::string_view name;
    const FieldUnit* unit = nullptr;
};

// clang-format off
/// Every field, in the order the settings file writes them and Tab reaches them.
inline constexpr auto PROFILE_FIELDS = std::to_array<ProfileField>({
    {"prefixes",        0, {},                  &Profile::prefixes,        nullptr, "抽出デバイス (カンマ区切り)", "X, Y, R, M, D, B, L", FormPlace::device_line, "prefix", nullptr},
    {"noise_threshold", 0, {},                  &Profile::noise_threshold, nullptr, "ノイズ除去しきい値:", "80", FormPlace::device_row, "noise", &PERCENT},
    {"a1_addr_min",     1, AreaInput::addr_min, &Profile::a1_addr_min,     nullptr, "アドレス始", "340", FormPlace::x_grid, {}, nullptr},
    {"a1_addr_max",     1, AreaInput::addr_max, &Profile::a1_addr_max,     nullptr, "アドレス終", "450", FormPlace::x_grid, {}, nullptr},
    {"a1_comm_min",     1, AreaInput::comm_min, &Profile::a1_comm_min,     nullptr, "コメント始", "460", FormPlace::x_grid, {}, nullptr},
    {"a1_comm_max",     1, AreaInput::comm_max, &Profile::a1_comm_max,     nullptr, "コメント終", "850", FormPlace::x_grid, {}, nullptr},
    {"a1_y_min",        1, AreaInput::y_min,    &Profile::a1_y_min,        nullptr, "上部カット", "85", FormPlace::y_grid, {}, nullptr},
    {"a1_y_max",        1, AreaInput::y_max,    &Profile::a1_y_max,        nullptr, "下部カット", "755", FormPlace::y_grid, {}, nullptr},
    {"a1_y_tol_up",     1, AreaInput::y_tol_up, &Profile::a1_y_tol_up,     nullptr, "上方向探索 (px)", "10", FormPlace::y_grid, {}, nullptr},
    {"a1_y_tol",        1, AreaInput::y_tol,    &Profile::a1_y_tol,        nullptr, "下方向探索 (px)", "25", FormPlace::y_grid, {}, nullptr},
    {"use_area2",       0, {},                  nullptr, &Profile::use_area2,       "列2（サブ領域）をスキャンする", "", FormPlace::area_switch, {}, nullptr},
    {"a2_addr_min",     2, AreaInput::addr_min, &Profile::a2_addr_min,     nullptr, "アドレス始", "", FormPlace::x_grid, {}, nullptr},
    {"a2_addr_max",     2, AreaInput::addr_max, &Profile::a2_addr_max,     nullptr, "アドレス終", "", FormPlace::x_grid, {}, nullptr},
    {"a2_comm_min",     2, AreaInput::comm_min, &Profile::a2_comm_min,     nullptr, "コメント始", "", FormPlace::x_grid, {}, nullptr},
    {"a2_comm_max",     2, AreaInput::comm_max, &Profile::a2_comm_max,     nullptr, "コメント終", "", FormPlace::x_grid, {}, nullptr},
    {"a2_y_min",        2, AreaInput::y_min,    &Profile::a2_y_min,        nullptr, "上部カット", "", FormPlace::y_grid, {}, nullptr},
    {"a2_y_max",        2, AreaInput::y_max,    &Profile::a2_y_max,        nullptr, "下部カット", "", FormPlace::y_grid, {}, nullptr},
    {"a2_y_tol_up",     2, AreaInput::y_tol_up, &Profile::a2_y_tol_up,     nullptr, "上方向探索 (px)", "10", FormPlace::y_grid, {}, nullptr},
    {"a2_y_tol",        2, AreaInput::y_tol,    &Profile::a2_y_tol,        nullptr, "下方向探索 (px)", "25", FormPlace::y_grid, {}, nullptr},
});
// clang-format on

/// How many inputs one scan area has: area 1's lines of the table.
inline constexpr std::size_t AREA_INPUT_COUNT = static_cast<std::size_t>(
    std::ranges::count_if(PROFILE_FIELDS, [](const ProfileField& field) { return field.area == 1; }));

static_assert(static_cast<std::size_t>(std::ranges::count_if(PROFILE_FIELDS,
                                                             [](const ProfileField& field) { return field.area == 2; }))
                  == AREA_INPUT_COUNT,
              "both areas have the same inputs");

/// The field stored under `key`, or null when no field is.
const ProfileField* field_for_key(std::string_view key);

/// The field of one input of area 1 or 2.
const ProfileField& area_field(int area, AreaInput input);

/// The texts of one area's inputs in the profile, indexed by AreaInput.
std::array<std::string_view, AREA_INPUT_COUNT> area_texts(const Profile& profile, int area);

} // namespace korvane
