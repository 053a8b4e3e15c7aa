#pragma once

#include "engine/page_render.h"

#include <QImage>

namespace korvane {

/// The rendered page as a Format_RGB888 image holding its own copy of the pixels.
QImage to_qimage(const PageImage& page);

/// The rendered page as a Format_RGB888 image that takes over the page's pixels without
/// copying them; `page` is left empty. Its rows stay packed, so bytesPerLine() may not
/// be a multiple of 4.
QImage to_qimage(PageImage&& page);

} // namespace korvane
