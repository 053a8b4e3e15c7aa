#pragma once

#include "engine/ocr_request.h"
#include "settings/profile.h"

#include <QImage>

#include <filesystem>

namespace korvane {

/// Resolution of the preview's page rendering.
inline constexpr double PREVIEW_DPI = 100;

/// One finished spotlight preview.
struct SpotlightPage {
    QImage image; ///< 8-bit RGB, the page's pixel size at PREVIEW_DPI
    int page_count = 0; ///< pages in the document
    int page_index = 0; ///< 0-based page rendered
};

/// Renders the page at `page_index` (or the last page when the index lies beyond it)
/// at 100 dpi, frames area 1 and, when the form's use_area2 is on, area 2, tints each
/// word by its role under the form's prefixes, areas and noise threshold, and darkens
/// everything outside the areas' boxes. Opens the PDF and closes it before returning.
/// A page read by OCR tells `progress` before each line; what it throws ends the render.
/// Throws PdfError when the PDF cannot be opened or read or has no page, and
/// std::invalid_argument when the prefixes do not form a valid pattern.
SpotlightPage render_spotlight_page(const std::filesystem::path& pdf, int page_index, const Profile& form,
                                    const OcrProgress& progress = {});

} // namespace korvane
