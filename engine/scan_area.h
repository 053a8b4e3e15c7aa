#pragma once

#include "engine/word.h"
#include "settings/profile_fields.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace korvane {

/// Where one address column and the comments beside it lie, in points.
struct ScanArea {
    double addr_min = 0;
    double addr_max = 0;
    double comm_min = 0;
    double comm_max = 0;
    double y_min = 0;
    double y_max = 0;
    double y_tol_up = 10;
    double y_tol = 25;

    bool operator==(const ScanArea&) const = default;
};

/// Area 1 always; area 2 only while it is switched on.
struct ScanAreas {
    ScanArea area1;
    std::optional<ScanArea> area2;

    bool operator==(const ScanAreas&) const = default;
};

/// The member of ScanArea that each input of an area gives, indexed by AreaInput.
inline constexpr std::array<double ScanArea::*, AREA_INPUT_COUNT> SCAN_AREA_MEMBERS = {
    &ScanArea::addr_min, &ScanArea::addr_max, &ScanArea::comm_min, &ScanArea::comm_max,
    &ScanArea::y_min,    &ScanArea::y_max,    &ScanArea::y_tol_up, &ScanArea::y_tol,
};

// An input added to the field table needs its member here, where the scan takes it.
static_assert(std::ranges::none_of(SCAN_AREA_MEMBERS, [](auto member) { return member == nullptr; }),
              "every area input has its member of ScanArea");

/// The value of one input of the area.
inline double area_value(const ScanArea& area, AreaInput input)
{
    return area.*SCAN_AREA_MEMBERS[static_cast<std::size_t>(input)];
}

/// The eight texts of one area as they stand in a profile or the form, indexed by AreaInput.
using ScanAreaTexts = std::array<std::string_view, AREA_INPUT_COUNT>;

/// Reads one area's texts leniently: bounds default to 0, the tolerances to 10 and 25.
ScanArea form_scan_area(const ScanAreaTexts& texts);

/// Area 1 and, when use_area2 is on, area 2 of a profile. Area 2's keys are not read otherwise.
ScanAreas form_scan_areas(const Profile& profile);

/// The profile's noise threshold (a percentage, default 80) as a ratio.
double noise_ratio(const Profile& profile);

/// The area's address column: addr_min to addr_max across, over the area's y-range.
PageRect address_column(const ScanArea& area);

/// The area's comment column: comm_min to comm_max across, over the area's y-range.
PageRect comment_column(const ScanArea& area);

/// A word lies in the address column when addr_min < x0 < addr_max and y_min < top < y_max.
bool in_address_column(const ScanArea& area, const Word& word);

/// A word lies in the comment window of device word D when it lies in the comment column
/// (strict bounds) and -y_tol_up <= top - D.top <= y_tol.
bool in_comment_window(const ScanArea& area, const Word& device, const Word& word);

} // namespace korvane
