#include "widgets/screen_fit.h"

#include <algorithm>

namespace korvane {

WindowPlacement place_on_screen(QSize wanted, const QRect& available, const QMargins& frame)
{
    const QSize room = available.size().shrunkBy(frame);
    if (wanted.width() <= room.width() && wanted.height() <= room.height())
        return {wanted, std::nullopt};
    const QSize size(std::max(1, std::min(room.width(), wanted.width())),
                     std::max(1, std::min(room.height(), wanted.height())));
    const QSize framed = size.grownBy(frame);
    const QPoint offset((available.width() - framed.width()) / 2, (available.height() - framed.height()) / 2);
    return {size, available.topLeft() + offset};
}

} // namespace korvane
