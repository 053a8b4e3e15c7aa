/*
 * Tests whether a filled area holds a glyph's whole box, and files glyphs on a grid by their
 * top-left corner so that a fill finds those near it. The test narrows the box a little, then asks
 * that its corners be inside by the area's fill rule and that no contour edge enter it. Adding and
 * visiting share one mapping from position to cell, so both agree on where a glyph is.
 */
#include "engine/glyph_cover.h"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

// The box is narrowed by this much on every side, so that a shape drawn exactly around a
// glyph covers it and an edge along its border does not cross it.
constexpr double BORDER = 1e-3;

struct Box {
    double x0, y0, x1, y1;
};

// Follows a ray from the point towards greater x: an edge crossing it with y growing adds one,
// with y falling takes one off.
int winding_at(const FilledArea& area, double x, double y)
{
    int winding = 0;
    for (const auto& contour : area.contours) {
        for (std::size_t i = 0; i < contour.size(); ++i) {
            const PagePoint& a = contour[i];
            const PagePoint& b = contour[(i + 1) % contour.size()];
            const double cross = (b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y);
            // Only one end of an edge counts as on the ray, so a vertex at exactly this y is not
            // counted for both its edges.
            if (a.y <= y && b.y > y && cross > 0)
                ++winding;
            else if (a.y > y && b.y <= y && cross < 0)
                --winding;
        }
    }
    return winding;
}

bool inside(const FilledArea& area, double x, double y)
{
    const int winding = winding_at(area, x, y);
    return area.even_odd ? winding % 2 != 0 : winding != 0;
}

// Liang-Barsky: whether any part of the segment lies inside the box.
bool crosses(const PagePoint& a, const PagePoint& b, const Box& box)
{
    double enter = 0;
    double leave = 1;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // The point at share t of the segment is within side i when p[i] * t <= q[i], so a negative p
    // bounds t from below and a positive one from above.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - box.x0, box.x1 - a.x, a.y - box.y0, box.y1 - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
        if (enter > leave)
            return false;
    }
    return true;
}

} // namespace

bool covers_glyph(const FilledArea& area, const PageChar& glyph)
{
    const Box box{glyph.x0 + BORDER, glyph.top + BORDER, glyph.x1 - BORDER, glyph.bottom - BORDER};
    if (!(box.x0 < box.x1 && box.y0 < box.y1))
        return false;
    for (const PagePoint corner :
         {PagePoint{box.x0, box.y0}, PagePoint{box.x1, box.y0}, PagePoint{box.x0, box.y1}, PagePoint{box.x1, box.y1}})
        if (!inside(area, corner.x, corner.y))
            return false;
    // Corners alone would miss a hole in the middle of the box. An edge shared by two abutting
    // contours also counts as crossing.
    for (const auto& contour : area.contours)
        for (std::size_t i = 0; i < contour.size(); ++i)
            if (crosses(contour[i], contour[(i + 1) % contour.size()], box))
                return false;
    return true;
}

GlyphIndex::GlyphIndex(double x0, double y0, double x1, double y1)
    : x0_(x0)
    , y0_(y0)
    , cell_width_(std::max((x1 - x0) / SIDE, 1e-3))
    , cell_height_(std::max((y1 - y0) / SIDE, 1e-3))
    , cells_(SIDE * SIDE)
{
}

std::pair<std::size_t, std::size_t> GlyphIndex::cell_of(double x, double y) const
{
    // Clamped as doubles first: a glyph far off the page has no integer cell number.
    const auto index = [](double offset, double size) {
        const double cell = std::clamp(std::floor(offset / size), 0.0, static_cast<double>(SIDE - 1));
        // The clamp lets NaN through, and converting that to an integer is undefined.
        return std::isnan(cell) ? std::size_t{0} : static_cast<std::size_t>(cell);
    };
    return {index(x - x0_, cell_width_), index(y - y0_, cell_height_)};
}

void GlyphIndex::add(std::uint32_t glyph, const PageChar& ch)
{
    const auto [cx, cy] = cell_of(ch.x0, ch.top);
    cells_[cy * SIDE + cx].push_back(glyph);
}

} // namespace korvane
