#include "engine/glyph_ink.h"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

// The grid over the points has at most this many cells; on a page of A3 or less a cell
// is a point square.
constexpr double MAX_CELLS = 1 << 20;

} // namespace

void InkMap::add(const PageRect& box)
{
    if (box.x0 <= box.x1 && box.top <= box.bottom)
        boxes_.push_back(box);
}

std::vector<bool> InkMap::inked(const std::vector<PagePoint>& points) const
{
    std::vector<bool> result(points.size(), false);
    if (points.empty() || boxes_.empty())
        return result;
    double x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const PagePoint& p : points) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    const double cell = std::max(1.0, std::sqrt((x1 - x0 + 1) * (y1 - y0 + 1) / MAX_CELLS));
    const auto columns = static_cast<std::size_t>((x1 - x0) / cell) + 1;
    const auto rows = static_cast<std::size_t>((y1 - y0) / cell) + 1;
    const auto column_of = [&](double x) { return std::clamp((x - x0) / cell, 0.0, static_cast<double>(columns)); };
    const auto row_of = [&](double y) { return std::clamp((y - y0) / cell, 0.0, static_cast<double>(rows)); };

    // Each box adds one at its first cell and takes it away past its last, by a
    // difference table whose prefix sums then count the boxes over every cell.
    std::vector<int> counts((columns + 1) * (rows + 1), 0);
    const auto at = [&](std::size_t c, std::size_t r) -> int& { return counts[r * (columns + 1) + c]; };
    for (const PageRect& b : boxes_) {
        if (b.x1 < x0 || b.x0 > x1 || b.bottom < y0 || b.top > y1)
            continue;
        const auto c0 = static_cast<std::size_t>(std::floor(column_of(b.x0)));
        const auto c1 = std::min(columns, static_cast<std::size_t>(std::floor(column_of(b.x1))) + 1);
        const auto r0 = static_cast<std::size_t>(std::floor(row_of(b.top)));
        const auto r1 = std::min(rows, static_cast<std::size_t>(std::floor(row_of(b.bottom))) + 1);
        ++at(c0, r0);
        --at(c1, r0);
        --at(c0, r1);
        ++at(c1, r1);
    }
    for (std::size_t r = 0; r <= rows; ++r)
        for (std::size_t c = 0; c <= columns; ++c)
            at(c, r) += (c > 0 ? at(c - 1, r) : 0) + (r > 0 ? at(c, r - 1) : 0) - (c > 0 && r > 0 ? at(c - 1, r - 1) : 0);

    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto c = std::min(columns - 1, static_cast<std::size_t>(column_of(points[i].x)));
        const auto r = std::min(rows - 1, static_cast<std::size_t>(row_of(points[i].y)));
        result[i] = at(c, r) > 0;
    }
    return result;
}

} // namespace korvane
