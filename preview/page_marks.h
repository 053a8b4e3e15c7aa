#pragma once

#include "preview/spotlight_palette.h"

#include <QRect>

class QImage;
class QPainter;

namespace korvane {

/// Pixels per point of a page image: its pixel size over the page's size in points.
struct PageScale {
    double sx = 1;
    double sy = 1;
};

/// The pixels of a box given in points: from (int(left·sx), int(top·sy)) up to, not
/// including, (int(right·sx), int(bottom·sy)), the fractions dropped toward zero.
/// Bounds typed the wrong way round give the same box as the right way round.
QRect pixel_box(const PageScale& scale, double left, double right, double top, double bottom);

/// Fills the box with the style's fill (blending) and draws its outline inside the box.
void draw_box(QPainter& painter, const QRect& box, const BoxStyle& style);

} // namespace korvane
