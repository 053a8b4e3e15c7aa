#pragma once

#include "calibration/selector_coords.h"

namespace korvane {

inline constexpr double SELECTOR_DPI = 100; ///< resolution of the page rendering
inline constexpr int CANVAS_HEIGHT = 680; ///< height of the shown page in pixels

/// What one page display fixes: the page size in points, the canvas size in pixels and
/// the points per canvas pixel in each direction.
struct SelectorDisplay {
    double pdf_w = 0;
    double pdf_h = 0;
    int canvas_width = 0;
    int canvas_height = 0;
    double scale_to_pdf_x = 0;
    double scale_to_pdf_y = 0;
};

/// The display of a page of `pdf_w` x `pdf_h` points rendered to `image_width` x
/// `image_height` pixels: `canvas_height` high (CANVAS_HEIGHT, or less on a small
/// screen), the width scaled alike with its fraction dropped (at least 1, so that a
/// sliver of a page still has a scale). The scales come from the page size and the
/// canvas size, not from the rendering resolution.
SelectorDisplay selector_display(double pdf_w, double pdf_h, int image_width, int image_height,
                                 int canvas_height = CANVAS_HEIGHT);

/// A rectangle in canvas pixels, from its first corner to its second.
struct CanvasRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    bool operator==(const CanvasRect&) const = default;
};

/// Where a box lies on the canvas: its corners divided by the scales.
CanvasRect to_canvas(const Box& box, const SelectorDisplay& display);

struct CanvasPoint {
    int x = 0;
    int y = 0;
};

/// The box a drag from `start` to `end` (canvas pixels, possibly outside the canvas)
/// describes in points, smaller values first, not clamped to the page.
Box dragged_box(CanvasPoint start, CanvasPoint end, const SelectorDisplay& display);

/// The page a requested index shows: at most the last page, then at least the first.
int clamp_page_index(long long index, int page_count);

} // namespace korvane
