#pragma once

#include "calibration/field_write.h"
#include "settings/profile.h"

#include <array>
#include <string_view>

namespace korvane {

/// The selector's four boxes, in drawing order.
enum class AreaKey { a1_addr, a1_comm, a2_addr, a2_comm };

inline constexpr std::array<AreaKey, 4> AREA_KEYS = {AreaKey::a1_addr, AreaKey::a1_comm, AreaKey::a2_addr,
                                                     AreaKey::a2_comm};

/// "a1_addr", "a1_comm", "a2_addr" or "a2_comm".
std::string_view key_name(AreaKey key);

/// 1 for the area-1 boxes, 2 for the area-2 boxes.
int area_of(AreaKey key);

/// One box in PDF points, origin at the page's top-left corner, y downwards.
struct Box {
    double x_min = 0;
    double x_max = 0;
    double y_min = 0;
    double y_max = 0;

    bool operator==(const Box&) const = default;
};

/// The selector's working copy: one box per key. The address and comment box of one
/// area share their y-range; the operations below keep it so.
struct SelectorCoords {
    std::array<Box, 4> boxes;

    Box& operator[](AreaKey key) { return boxes[static_cast<std::size_t>(key)]; }
    const Box& operator[](AreaKey key) const { return boxes[static_cast<std::size_t>(key)]; }
    bool operator==(const SelectorCoords&) const = default;
};

/// Points added at each end of an area's y-range by one wheel step away from the user.
inline constexpr double WHEEL_STEP = 5;

/// The four boxes as the form's fields give them, each number read leniently with
/// default 0, so an empty or unreadable field reads as 0.
SelectorCoords coords_from_profile(const Profile& form);

/// Makes `box` the box of `mode` and gives the other box of the same area its y-range;
/// that box keeps its x-range.
void apply_drawn_box(SelectorCoords& coords, AreaKey mode, const Box& box);

/// One wheel step on the area of `mode`: a positive delta widens both of its boxes by
/// WHEEL_STEP at the top and at the bottom, any other narrows them by as much, without
/// limit (a range narrowed past zero height comes out inverted).
void wheel_step(SelectorCoords& coords, AreaKey mode, int delta);

/// The twelve field writes of apply, in the form's order: area 1's address x-range,
/// comment x-range and y-range, then area 2's. Area 2 is written whether it is switched
/// on or not; values that are not finite are left out (see area_field_writes).
FieldWrites selector_field_writes(const SelectorCoords& coords);

} // namespace korvane
