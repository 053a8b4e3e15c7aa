#pragma once

#include "engine/page_render.h"

#include <QImage>

namespace korvane {

/// The rendered page as a Format_RGB888 image holding its own copy of the pixels.
QImage to_qimage(const PageImage& page);

} // namespace korvane
