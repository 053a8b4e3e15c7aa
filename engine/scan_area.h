#pragma once

#include "engine/word.h"
#include "settings/profile.h"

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
};

/// Area 1 always; area 2 only while it is switched on.
struct ScanAreas {
    ScanArea area1;
    std::optional<ScanArea> area2;
};

/// The eight texts of one area as they stand in a profile or the form.
struct ScanAreaTexts {
    std::string_view addr_min, addr_max, comm_min, comm_max, y_min, y_max, y_tol_up, y_tol;
};

/// Reads one area's texts leniently: bounds default to 0, the tolerances to 10 and 25.
ScanArea form_scan_area(const ScanAreaTexts& texts);

/// Area 1 and, when use_area2 is on, area 2 of a profile. Area 2's keys are not read otherwise.
ScanAreas form_scan_areas(const Profile& profile);

/// The profile's noise threshold (a percentage, default 80) as a ratio.
double noise_ratio(const Profile& profile);

/// A word lies in the address column when addr_min < x0 < addr_max and y_min < top < y_max.
bool in_address_column(const ScanArea& area, const Word& word);

/// A word lies in the comment window of device word D when it lies in the comment column
/// (strict bounds) and -y_tol_up <= top - D.top <= y_tol.
bool in_comment_window(const ScanArea& area, const Word& device, const Word& word);

} // namespace korvane
