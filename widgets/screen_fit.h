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

} // namespace korvane
