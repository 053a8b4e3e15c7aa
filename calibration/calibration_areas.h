#pragma once

#include "engine/word.h"

#include <optional>
#include <vector>

namespace korvane {

inline constexpr double ADDRESS_MARGIN = 5; ///< left and right of the address box
inline constexpr double VERTICAL_MARGIN = 10; ///< above and below the column's words
inline constexpr double COMMENT_START_OFFSET = 10; ///< from the address box to the comments
inline constexpr double COMMENT_END_MARGIN = 20; ///< before the next column or the page edge

/// The six coordinates of one scan area, in points, as the form holds them.
struct AreaBounds {
    double addr_min = 0;
    double addr_max = 0;
    double comm_min = 0;
    double comm_max = 0;
    double y_min = 0;
    double y_max = 0;

    bool operator==(const AreaBounds&) const = default;
};

/// What calibration found: area 1 always, area 2 when a second column qualified.
struct CalibratedAreas {
    AreaBounds area1;
    std::optional<AreaBounds> area2;

    bool operator==(const CalibratedAreas&) const = default;
};

/// The area around one non-empty column: its words' box widened by the margins, with the
/// comment range running from just right of the address box to `comment_right`.
AreaBounds area_from_column(const Words& column, double comment_right);

/// Areas 1 and 2 from the qualifying columns (at least one, left to right) on a page
/// `page_width` points wide. Area 1's comments end before the second column, area 2's
/// before the page edge; later columns are ignored.
CalibratedAreas compute_areas(const std::vector<Words>& columns, double page_width);

/// Every coordinate with its fraction dropped toward zero (12.9 gives 12, -1.8 gives -1).
AreaBounds truncated(const AreaBounds& bounds);

} // namespace korvane
