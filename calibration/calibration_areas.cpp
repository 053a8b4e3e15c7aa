/*
 * Derives scan areas from the boxes of address words. The first column gives area 1 and the
 * second, if there is one, area 2, each through area_from_column with its own right-hand limit for
 * comments. Coordinates stay fractional until the caller applies truncated, and none is clamped to
 * the page.
 */
#include "calibration/calibration_areas.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace korvane {

ScanArea area_from_column(const Words& column, double comment_right)
{
    assert(!column.empty());
    double x0 = column.front().x0, x1 = column.front().x1;
    double top = column.front().top, bottom = column.front().bottom;
    for (const Word& w : column) {
        x0 = std::min(x0, w.x0);
        x1 = std::max(x1, w.x1);
        top = std::min(top, w.top);
        bottom = std::max(bottom, w.bottom);
    }
    // Words spanning x 100 to 150 give an address box from 95 to 155, and comments that start at
    // 165.
    const double addr_max = x1 + ADDRESS_MARGIN;
    return ScanArea{
        .addr_min = x0 - ADDRESS_MARGIN,
        .addr_max = addr_max,
        .comm_min = addr_max + COMMENT_START_OFFSET,
        .comm_max = comment_right,
        .y_min = top - VERTICAL_MARGIN,
        .y_max = bottom + VERTICAL_MARGIN,
    };
}

ScanAreas compute_areas(const std::vector<Words>& columns, double page_width)
{
    assert(!columns.empty());
    const double page_right = page_width - COMMENT_END_MARGIN;
    ScanAreas areas;
    if (columns.size() < 2) {
        areas.area1 = area_from_column(columns[0], page_right);
        return areas;
    }
    // Searched rather than taken from the first word, so the result does not rest on the column's
    // order. A second column starting at 300 ends area 1's comments at 280.
    const double next_left = std::min_element(columns[1].begin(), columns[1].end(), [](const Word& a, const Word& b) {
                                 return a.x0 < b.x0;
                             })->x0;
    areas.area1 = area_from_column(columns[0], next_left - COMMENT_END_MARGIN);
    // A third column never limits area 2, even when its comments run over it.
    areas.area2 = area_from_column(columns[1], page_right);
    return areas;
}

ScanArea truncated(const ScanArea& b)
{
    // Adding 0.0 turns the -0.0 of std::trunc(-0.5) into 0, so it never prints as "-0".
    ScanArea whole = b;
    for (double ScanArea::*member : SCAN_AREA_MEMBERS)
        whole.*member = std::trunc(b.*member) + 0.0;
    return whole;
}

} // namespace korvane
