#pragma once

#include <QPoint>
#include <QSize>

namespace korvane {

/// The canvas size used while the canvas is not laid out yet (narrower than 10 pixels).
inline constexpr QSize FALLBACK_CANVAS_SIZE{1060, 730};

/// Where an image goes on the canvas.
struct CanvasFit {
    QSize size; ///< the image's shown size
    QPoint centre; ///< where its centre goes
};

/// Scales an image of `image` pixels by r = min(cw / W, ch / H), up or down, keeping
/// its proportions; the shown size drops fractions, and is never below one pixel. The
/// centre is (cw div 2, ch div 2). A canvas narrower than 10 pixels counts as
/// FALLBACK_CANVAS_SIZE. `image` must not be empty.
CanvasFit fit_to_canvas(QSize image, QSize canvas);

} // namespace korvane
