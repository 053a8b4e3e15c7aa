#include "preview/canvas_fit.h"

#include <algorithm>

namespace korvane {

CanvasFit fit_to_canvas(QSize image, QSize canvas)
{
    if (canvas.width() < 10)
        canvas = FALLBACK_CANVAS_SIZE;
    const double r = std::min(double(canvas.width()) / image.width(), double(canvas.height()) / image.height());
    // A canvas squeezed to nothing still gets a pixel rather than a failed resize.
    const int width = std::max(1, int(image.width() * r));
    const int height = std::max(1, int(image.height() * r));
    return {QSize(width, height), QPoint(canvas.width() / 2, canvas.height() / 2)};
}

} // namespace korvane
