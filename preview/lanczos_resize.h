#pragma once

#include <QImage>
#include <QSize>

namespace korvane {

/// The image resampled to `size` with a Lanczos-3 filter on both axes: when shrinking,
/// the window spans three target pixels each side, so fine print is averaged rather
/// than dropped; when enlarging, it interpolates between source pixels. Edges repeat
/// their outermost pixels. The result has the source's format.
/// Throws std::invalid_argument for a null source or an empty size, std::bad_alloc
/// when the pixels cannot be allocated.
QImage lanczos_resize(const QImage& source, QSize size);

} // namespace korvane
