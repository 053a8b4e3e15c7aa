#pragma once

#include "engine/pdf_document.h"

#include <cstdint>
#include <vector>

namespace korvane {

/// A rendered page: 8-bit RGB, 3 bytes per pixel, rows packed top to bottom.
struct PageImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

/// Renders a 0-based page of an open document on white at `dpi` dots per inch; the
/// pixel size is the page's size in points times dpi / 72, rounded outwards as MuPDF
/// does. Throws PdfError with MuPDF's message when the page does not exist or cannot
/// be drawn.
PageImage render_page(const PdfDocument& document, int index, double dpi);

} // namespace korvane
