#pragma once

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

    double height() const { return bottom - top; }
    bool operator==(const Word&) const = default;
};

using Words = std::vector<Word>;

} // namespace korvane
