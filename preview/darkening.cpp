#include "preview/darkening.h"

#include <QPainter>

#include <utility>

namespace korvane {

namespace {

void punch_area(QImage& layer, const PageScale& scale, const ScanArea& area)
{
    for (const PageRect& column : {address_column(area), comment_column(area)})
        punch(layer, scale, column.x0, column.x1, column.top, column.bottom);
}

} // namespace

void punch(QImage& layer, const PageScale& scale, double left, double right, double top, double bottom)
{
    QPainter painter(&layer);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(pixel_box(scale, left, right, top, bottom), Qt::transparent);
}

QImage darken_outside_areas(QImage painted, const PageScale& scale, const ScanAreas& areas)
{
    // The layer is black throughout, so its alpha is all it needs: a quarter of the
    // memory of a full RGBA layer, which a page-sized image pays for in page faults.
    QImage layer(painted.size(), QImage::Format_Alpha8);
    layer.fill(QColor::fromRgba(DARKENING));
    punch_area(layer, scale, areas.area1);
    if (areas.area2)
        punch_area(layer, scale, *areas.area2);

    // The page is opaque: compositing over it as RGBA gives the same as over RGB.
    QImage result = std::move(painted).convertToFormat(QImage::Format_RGB888);
    QPainter(&result).drawImage(0, 0, layer);
    return result;
}

} // namespace korvane
