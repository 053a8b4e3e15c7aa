#pragma once

#include "calibration/selector_display.h"
#include "engine/pdf_document.h"

#include <QImage>

#include <filesystem>

namespace korvane {

/// One page as the selector shows it.
struct SelectorPage {
    SelectorDisplay display;
    QImage image; ///< the page at SELECTOR_DPI resampled with Lanczos-3 to the canvas size
};

/// At most this many bands of a page are drawn at once.
inline constexpr int SELECTOR_BANDS = 4;

/// Page `index` of `document`, opened from `pdf`, rendered at SELECTOR_DPI and
/// resampled to a canvas `canvas_height` pixels high. The page is cut into horizontal
/// bands, one per core and at most `max_bands`: the first is drawn with `document`,
/// every other on a thread of its own with its own handle on the file, all closed on
/// return. The image is the same for any number of bands. Throws PdfError when the
/// page cannot be read or drawn, std::bad_alloc when the pixels cannot be allocated.
SelectorPage show_selector_page(const PdfDocument& document, const std::filesystem::path& pdf, int index,
                                int max_bands = SELECTOR_BANDS, int canvas_height = CANVAS_HEIGHT);

} // namespace korvane
