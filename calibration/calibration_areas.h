#pragma once

#include "engine/scan_area.h"
#include "engine/word.h"

#include <vector>

namespace korvane {

inline constexpr double ADDRESS_MARGIN = 5; ///< left and right of the address box
inline constexpr double VERTICAL_MARGIN = 10; ///< above and below the column's words
inline constexpr double COMMENT_START_OFFSET = 10; ///< from the address box to the comments
inline constexpr double COMMENT_END_MARGIN = 20; ///< before the next column or the page edge

/// The area around one non-empty column: its words' box widened by the margins, with the
/// comment range running from just right of the address box to `comment_right`.
ScanArea area_from_column(const Words& column, double comment_right);

/// Areas 1 and 2 from the qualifying columns (at least one, left to right) on a page
/// `page_width` points wide. Area 1's comments end before the second column, area 2's
/// before the page edge; later columns are ignored.
ScanAreas compute_areas(const std::vector<Words>& columns, double page_width);

/// Every coordinate with its fraction dropped toward zero (12.9 gives 12, -1.8 gives -1).
ScanArea truncated(const ScanArea& bounds);

} // namespace korvane
