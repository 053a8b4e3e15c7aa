#pragma once

#include "engine/word_grouping.h"

#include <vector>

namespace korvane {

struct PagePoint {
    double x = 0;
    double y = 0;
};

/// The area of one filled shape in page points: closed contours, each implicitly closed,
/// filled by the even-odd rule or by the non-zero winding rule.
struct FilledArea {
    std::vector<std::vector<PagePoint>> contours;
    bool even_odd = false;
};

/// True when the filled area holds the whole box of the glyph (its em box, or the bounding
/// box of a rotated one): every corner lies inside and no edge of the area passes through
/// the box. Edges that only touch the box's border do not count.
bool covers_glyph(const FilledArea& area, const PageChar& glyph);

} // namespace korvane
