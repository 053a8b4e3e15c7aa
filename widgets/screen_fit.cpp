/*
 * Computes window sizes and positions from plain rectangles, without touching a window or a
 * screen.
 */
#include "widgets/screen_fit.h"

#include <algorithm>

namespace korvane {

WindowPlacement place_on_screen(QSize wanted, const QRect& available, const QMargins& frame)
{
    const QSize room = available.size().shrunkBy(frame);
    if (wanted.width() <= room.width() && wanted.height() <= room.height())
        return {wanted, std::nullopt};
    // A wanted 1200x700 on an available 1000x800 with margins of 30 at the top and 8 elsewhere has
    // room for 984x762: the size becomes 984x700, and its 1000x738 frame is offset by (0, 31).
    const QSize size(std::max(1, std::min(room.width(), wanted.width())),
                     std::max(1, std::min(room.height(), wanted.height())));
    const QSize framed = size.grownBy(frame);
    const QPoint offset((available.width() - framed.width()) / 2, (available.height() - framed.height()) / 2);
    return {size, available.topLeft() + offset};
}

QPoint place_beside(const QRect& neighbour, QSize framed, const QRect& available, int clear_top)
{
    // QRect::right() is the last column inside, so the difference counts the free columns and
    // right() + 1 is the first one outside.
    const int right_room = available.right() - neighbour.right();
    const int left_room = neighbour.left() - available.left();
    int x = neighbour.right() + 1;
    int y = neighbour.top();
    if (framed.width() > right_room) {
        if (framed.width() <= left_room) {
            x = neighbour.left() - framed.width();
        } else {
            x = right_room >= left_room ? available.right() + 1 - framed.width() : available.left();
            y += clear_top;
        }
    }
    // The outer max wins when the window is larger than the available area, which keeps its
    // top-left corner in view.
    x = std::max(available.left(), std::min(x, available.right() + 1 - framed.width()));
    y = std::max(available.top(), std::min(y, available.bottom() + 1 - framed.height()));
    return {x, y};
}

} // namespace korvane
