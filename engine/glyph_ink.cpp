#include "engine/glyph_ink.h"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

// The grid over the boxes asked about has at most this many cells: on an A3 page a
// cell is two points square, finer than any glyph that text is set in.
constexpr double MAX_CELLS = 1 << 18;

// The cells of a box, first and last of each direction.
struct Span {
    std::size_t c0, c1, r0, r1;
};

// Square cells over a rectangle of the page.
struct Grid {
    double x0;
    double y0;
    double cell;
    std::size_t columns;
    std::size_t rows;

    Span span(const PageRect& b) const
    {
        const auto index = [&](double v, double origin, std::size_t count) {
            return static_cast<std::size_t>(std::clamp(std::floor((v - origin) / cell), 0.0, count - 1.0));
        };
        return {index(b.x0, x0, columns), index(b.x1, x0, columns), index(b.top, y0, rows), index(b.bottom, y0, rows)};
    }
};

// A count for each cell of a grid, with a row and a column to spare.
class Table final {
public:
    explicit Table(const Grid& grid)
        : columns_(grid.columns + 1)
        , counts_(columns_ * (grid.rows + 1), 0)
    {
    }

    int& at(std::size_t c, std::size_t r) { return counts_[r * columns_ + c]; }

    // Turns every count into the sum of those above and to the left of it, itself included.
    void sum()
    {
        const std::size_t rows = counts_.size() / columns_;
        for (std::size_t r = 0; r < rows; ++r)
            for (std::size_t c = 0; c < columns_; ++c)
                at(c, r) +=
                    (c > 0 ? at(c - 1, r) : 0) + (r > 0 ? at(c, r - 1) : 0) - (c > 0 && r > 0 ? at(c - 1, r - 1) : 0);
    }

private:
    std::size_t columns_;
    std::vector<int> counts_;
};

} // namespace

void InkMap::add(const PageRect& box)
{
    if (box.x0 <= box.x1 && box.top <= box.bottom)
        boxes_.push_back(box);
}

std::vector<bool> InkMap::inked(const std::vector<PageRect>& boxes) const
{
    std::vector<bool> result(boxes.size(), false);
    if (boxes.empty() || boxes_.empty())
        return result;
    double x0 = boxes[0].x0, x1 = boxes[0].x1, y0 = boxes[0].top, y1 = boxes[0].bottom;
    for (const PageRect& b : boxes) {
        x0 = std::min(x0, b.x0);
        x1 = std::max(x1, b.x1);
        y0 = std::min(y0, b.top);
        y1 = std::max(y1, b.bottom);
    }
    const double cell = std::max(1.0, std::sqrt((x1 - x0 + 1) * (y1 - y0 + 1) / MAX_CELLS));
    const Grid grid{x0, y0, cell, static_cast<std::size_t>((x1 - x0) / cell) + 1,
                    static_cast<std::size_t>((y1 - y0) / cell) + 1};

    // Each ink box adds one over its cells by a difference table, whose prefix sums then
    // count the ink over every cell; a second table of prefix sums counts the inked
    // cells of any rectangle of cells.
    Table ink(grid);
    for (const PageRect& b : boxes_) {
        if (b.x1 < x0 || b.x0 > x1 || b.bottom < y0 || b.top > y1)
            continue;
        const Span s = grid.span(b);
        ++ink.at(s.c0, s.r0);
        --ink.at(s.c1 + 1, s.r0);
        --ink.at(s.c0, s.r1 + 1);
        ++ink.at(s.c1 + 1, s.r1 + 1);
    }
    ink.sum();
    Table inked(grid);
    for (std::size_t r = 0; r < grid.rows; ++r)
        for (std::size_t c = 0; c < grid.columns; ++c)
            inked.at(c, r) = ink.at(c, r) > 0 ? 1 : 0;
    inked.sum();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Span s = grid.span(boxes[i]);
        result[i] = inked.at(s.c1, s.r1) - (s.c0 > 0 ? inked.at(s.c0 - 1, s.r1) : 0)
                        - (s.r0 > 0 ? inked.at(s.c1, s.r0 - 1) : 0)
                        + (s.c0 > 0 && s.r0 > 0 ? inked.at(s.c0 - 1, s.r0 - 1) : 0)
                    > 0;
    }
    return result;
}

} // namespace korvane
