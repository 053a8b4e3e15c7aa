/*
 * Keeps one pixmap and its centre, and draws them when Qt asks for a repaint. Changing the image
 * only stores it and calls update(), so a delete_all() followed directly by place_image() is
 * normally painted once, without a blank frame between.
 */
#include "preview/preview_canvas.h"

#include "widgets/look.h"

#include <QPainter>
#include <QPalette>

namespace korvane {

PreviewCanvas::PreviewCanvas(QWidget* parent)
    : QWidget(parent)
{
    setObjectName("preview_canvas");
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(COLOR_CARD));
    setPalette(palette);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PreviewCanvas::delete_all()
{
    image_ = QPixmap();
    update();
}

void PreviewCanvas::place_image(const QPixmap& image, QPoint centre)
{
    image_ = image;
    centre_ = centre;
    update();
}

void PreviewCanvas::paintEvent(QPaintEvent*)
{
    if (image_.isNull())
        return;
    // The same rounding as a canvas placing an image by its centre: half the size, down.
    const QPoint top_left = centre_ - QPoint(image_.width() / 2, image_.height() / 2);
    // A 5 x 5 image centred at (10, 10) starts at (8, 8).
    QPainter(this).drawPixmap(top_left, image_);
}

} // namespace korvane
