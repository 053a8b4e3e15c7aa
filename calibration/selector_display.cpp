/*
 * Converts between PDF points and canvas pixels. selector_display fixes the scales for one page;
 * to_canvas divides by them and dragged_box multiplies, so both need a display that has been
 * filled in.
 */
#include "calibration/selector_display.h"

#include <algorithm>

namespace korvane {

SelectorDisplay selector_display(double pdf_w, double pdf_h, int image_width, int image_height, int canvas_height)
{
    SelectorDisplay display;
    display.pdf_w = pdf_w;
    display.pdf_h = pdf_h;
    display.canvas_height = canvas_height;
    // An 827 x 1169 image on 680 rows gives 481.06, so 481 columns; a 595-point page then has 595
    // / 481, about 1.237 points per pixel. image_height must be above zero.
    const double width = image_width * (static_cast<double>(canvas_height) / image_height);
    display.canvas_width = std::max(1, static_cast<int>(width));
    display.scale_to_pdf_x = pdf_w / display.canvas_width;
    display.scale_to_pdf_y = pdf_h / display.canvas_height;
    return display;
}

CanvasRect to_canvas(const Box& b, const SelectorDisplay& d)
{
    return {b.x_min / d.scale_to_pdf_x, b.y_min / d.scale_to_pdf_y, b.x_max / d.scale_to_pdf_x,
            b.y_max / d.scale_to_pdf_y};
}

Box dragged_box(CanvasPoint start, CanvasPoint end, const SelectorDisplay& d)
{
    const double x0 = start.x * d.scale_to_pdf_x, x1 = end.x * d.scale_to_pdf_x;
    const double y0 = start.y * d.scale_to_pdf_y, y1 = end.y * d.scale_to_pdf_y;
    return {std::min(x0, x1), std::max(x0, x1), std::min(y0, y1), std::max(y0, y1)};
}

int clamp_page_index(long long index, int page_count)
{
    // Compared as long long before narrowing, so a huge index cannot wrap. With no pages the
    // result is 0.
    return static_cast<int>(std::max(0LL, std::min(index, page_count - 1LL)));
}

} // namespace korvane
