#include "preview/darkening.h"

#include <QPainter>

namespace korvane {

namespace {

void punch_area(QImage& layer, const PageScale& scale, const ScanArea& area)
{
    punch(layer, scale, area.addr_min, area.addr_max, area.y_min, area.y_max);
    punch(layer, scale, area.comm_min, area.comm_max, area.y_min, area.y_max);
}

} // namespace

void punch(QImage& layer, const PageScale& scale, double left, double right, double top, double bottom)
{
    QPainter painter(&layer);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(pixel_box(scale, left, right, top, bottom), Qt::transparent);
}

QImage darken_outside_areas(const QImage& painted, const PageScale& scale, const ScanAreas& areas)
{
    QImage base = painted.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage layer(base.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(QColor::fromRgba(DARKENING));
    punch_area(layer, scale, areas.area1);
    if (areas.area2)
        punch_area(layer, scale, *areas.area2);
    QPainter(&base).drawImage(0, 0, layer);
    return base.convertToFormat(QImage::Format_RGB888);
}

} // namespace korvane
