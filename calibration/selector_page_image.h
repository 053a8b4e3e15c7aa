#pragma once

#include "calibration/selector_display.h"
#include "engine/page_render.h"

#include <QImage>

namespace korvane {

/// The rendered page resampled with Lanczos-3 to the display's canvas size.
/// Throws std::bad_alloc when the pixels cannot be allocated.
QImage selector_page_image(const PageImage& page, const SelectorDisplay& display);

} // namespace korvane
