#pragma once

#include "engine/ocr_reader.h"
#include "engine/page_turn.h"
#include "engine/pdf_document.h"
#include "engine/word.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace korvane {

/// A rendered page, or a band of its rows: 8-bit RGB, 3 bytes per pixel, rows packed
/// top to bottom.
struct PageImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

struct PixelSize {
    int width = 0;
    int height = 0;
};

/// Pages larger than this many pixels at the asked resolution are refused: a sheet
/// thousands of points wide would otherwise take gigabytes to draw.
inline constexpr long long MAX_RENDER_PIXELS = 100'000'000;

/// A column drawn whole for what its glyphs show together (their shapes, their lean) has
/// at most this many pixels, well below what a page may take: glyphs of hairlines a point
/// tall would ask for thousands of dpi.
inline constexpr double MAX_COLUMN_PIXELS = 20e6;

/// The resolution, at most `dpi`, at which `clip` takes no more than MAX_COLUMN_PIXELS.
inline double column_dpi(const PageRect& clip, double dpi)
{
    const double area = std::max(1.0, (clip.x1 - clip.x0) * (clip.bottom - clip.top));
    return std::min(dpi, 72 * std::sqrt(MAX_COLUMN_PIXELS / area));
}

/// The pixel size of a 0-based page rendered at `dpi`: its size in points times
/// dpi / 72, rounded outwards as MuPDF does. Throws PdfError when the page does not
/// exist or cannot be read.
PixelSize page_pixel_size(const PdfDocument& document, int index, double dpi);

/// Renders a 0-based page of an open document on white at `dpi` dots per inch.
/// Throws PdfError with MuPDF's message when the page does not exist or cannot be
/// drawn, and with a reason when it has more than MAX_RENDER_PIXELS pixels.
PageImage render_page(const PdfDocument& document, int index, double dpi);

/// Rows [first_row, first_row + row_count) of render_page(document, index, dpi),
/// pixel for pixel, drawn without the rest of the page. The range must lie within the
/// page's pixel height. Throws as render_page does, and std::invalid_argument for a
/// range outside the page.
PageImage render_page_rows(const PdfDocument& document, int index, double dpi, int first_row, int row_count);

/// The part of a 0-based page inside `clip` (points, top-left origin), drawn on white
/// at `dpi` in grey, every stroke at least `min_line_pixels` wide (hairlines as a glyph's
/// strokes, for OCR), the page turned by `turn` (`clip` is then in points of the turned
/// page). Throws as render_page does.
GrayImage render_gray_clip(const PdfDocument& document, int index, double dpi, const PageRect& clip,
                           double min_line_pixels = 0, PageTurn turn = {});

} // namespace korvane
