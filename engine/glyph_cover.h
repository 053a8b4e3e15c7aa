#pragma once

#include "engine/word_grouping.h"

#include <cstdint>
#include <utility>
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

/// The glyphs of a page drawn so far, by the place of their top-left corner on a grid over
/// the page, so that an opaque fill looks only at the glyphs within its box instead of at
/// every glyph of the page. Glyphs are known by their number in drawing order.
class GlyphIndex final {
public:
    /// A grid over the page's box; glyphs outside it count to its edge cells.
    GlyphIndex(double x0, double y0, double x1, double y1);

    void add(std::uint32_t glyph, const PageChar& ch);

    /// Calls `visit(glyph)` for every glyph whose top-left corner lies in the box, and
    /// some near it; a glyph for which it returns true is forgotten (it needs no further
    /// look, as a hidden glyph). Returns as soon as `stop()` is true.
    template <class Visit, class Stop>
    void visit(double x0, double y0, double x1, double y1, Visit&& visit, Stop&& stop)
    {
        const auto [cx0, cy0] = cell_of(x0, y0);
        const auto [cx1, cy1] = cell_of(x1, y1);
        for (std::size_t cy = cy0; cy <= cy1; ++cy) {
            for (std::size_t cx = cx0; cx <= cx1; ++cx) {
                std::vector<std::uint32_t>& cell = cells_[cy * SIDE + cx];
                for (std::size_t i = 0; i < cell.size();) {
                    if (visit(cell[i])) {
                        cell[i] = cell.back();
                        cell.pop_back();
                    } else {
                        ++i;
                    }
                    if (stop())
                        return;
                }
            }
        }
    }

private:
    static constexpr std::size_t SIDE = 128;
    std::pair<std::size_t, std::size_t> cell_of(double x, double y) const;

    double x0_, y0_, cell_width_, cell_height_;
    std::vector<std::vector<std::uint32_t>> cells_;
};

} // namespace korvane
