#include "preview/page_marks.h"

#include <QColor>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

// Typed coordinates may be huge or infinite; keep them where int holds them.
int to_pixel(double value)
{
    constexpr double LIMIT = 1 << 24;
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(value, -LIMIT, LIMIT));
}

QColor rgba(QRgb value)
{
    return QColor::fromRgba(value);
}

} // namespace

QRect pixel_box(const PageScale& scale, double left, double right, double top, double bottom)
{
    const int x0 = to_pixel(left * scale.sx);
    const int x1 = to_pixel(right * scale.sx);
    const int y0 = to_pixel(top * scale.sy);
    const int y1 = to_pixel(bottom * scale.sy);
    return QRect(QPoint(std::min(x0, x1), std::min(y0, y1)), QSize(std::abs(x1 - x0), std::abs(y1 - y0)));
}

void draw_box(QPainter& painter, const QRect& box, const BoxStyle& style)
{
    if (box.isEmpty())
        return;
    if (qAlpha(style.fill) > 0)
        painter.fillRect(box, rgba(style.fill));
    // Four bands inside the box, so the outline never reaches outside what was typed.
    const int w = std::min({style.outline_width, box.width(), box.height()});
    const QColor outline = rgba(style.outline);
    painter.fillRect(QRect(box.left(), box.top(), box.width(), w), outline);
    painter.fillRect(QRect(box.left(), box.bottom() - w + 1, box.width(), w), outline);
    painter.fillRect(QRect(box.left(), box.top(), w, box.height()), outline);
    painter.fillRect(QRect(box.right() - w + 1, box.top(), w, box.height()), outline);
}

} // namespace korvane
