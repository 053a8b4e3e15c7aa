#pragma once

#include <QSize>

class QWidget;

namespace korvane {

/// Gives a top-level window `wanted` pixels where that fits, with its frame, on the
/// screen it opens on (its parent's screen, or its own); otherwise it takes that
/// screen's available geometry less the frame and is placed fully on it. Call before
/// the window is first shown. The frame is the window's own once shown, else its
/// parent's, else none; when the window system reports a different frame for the
/// shown window, the fit is made once more with it.
void fit_to_screen(QWidget& window, QSize wanted);

} // namespace korvane
