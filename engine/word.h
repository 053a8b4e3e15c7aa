#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace korvane {

/// One word of a page: its text (UTF-8) and its box in PDF points, origin at the
/// page's top-left corner, y growing downwards.
struct Word {
    std::string text;
    double x0 = 0;
    double x1 = 0;
    double top = 0;
    double bottom = 0;
    /// Parted from the word before it in the page's words, on the same line, by white
    /// space of the same text rather than by a gap between separate pieces.
    bool space_before = false;

    double height() const { return bottom - top; }
    bool operator==(const Word&) const = default;
};

using Words = std::vector<Word>;

/// A rectangle of a page in PDF points, in the frame of Word.
struct PageRect {
    double x0 = 0;
    double top = 0;
    double x1 = 0;
    double bottom = 0;

    double height() const { return bottom - top; }
    bool operator==(const PageRect&) const = default;
};

/// Whether the point lies inside the rectangle, not on its edge.
inline bool inside(const PageRect& r, double x, double y)
{
    return r.x0 < x && x < r.x1 && r.top < y && y < r.bottom;
}

/// The least rectangle that holds both.
inline PageRect around(const PageRect& a, const PageRect& b)
{
    return {std::min(a.x0, b.x0), std::min(a.top, b.top), std::max(a.x1, b.x1), std::max(a.bottom, b.bottom)};
}

} // namespace korvane
