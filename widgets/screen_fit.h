#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace korvane {

/// Where a window goes on its screen.
struct WindowPlacement {
    QSize size; ///< the window's own area, without its frame
    /// Where the frame's top-left corner goes; none while the window fits, so that the
    /// window system (or the dialog's parent) places it as usual.
    std::optional<QPoint> frame_position;

    bool operator==(const WindowPlacement&) const = default;
};

/// Fits a window that wants `wanted` pixels inside a frame of `frame` margins onto a
/// screen whose available geometry is `available`. Where the framed window fits, it
/// keeps `wanted` and no position. Otherwise each direction that does not fit takes
/// the available length less the frame (never below 1), and the framed window is
/// centred on the available geometry, so it lies fully on it.
WindowPlacement place_on_screen(QSize wanted, const QRect& available, const QMargins& frame);

/// Where the frame of a window `framed` pixels large goes beside the framed window
/// `neighbour` on the available geometry `available`: to the neighbour's right where it
/// fits, else to its left, at the neighbour's top. Where it fits on neither side it goes
/// to the side with more room, at the available geometry's edge, and no higher than
/// `clear_top` pixels below the neighbour's top, so that the neighbour's controls there
/// stay uncovered. It is kept on the available geometry as far as its size allows.
QPoint place_beside(const QRect& neighbour, QSize framed, const QRect& available, int clear_top);

} // namespace korvane
