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

/// A run of rows: the first and how many.
struct RowSpan {
    int first = 0;
    int count = 0;
};

/// The rows of a `source_height` image that rows `target` of its resize to
/// `target_height` rows draw on (clipped to the image).
RowSpan lanczos_source_rows(int source_height, int target_height, RowSpan target);

/// Rows `target` of lanczos_resize(whole, size), pixel for pixel, computed from `part`:
/// rows `source` of `whole`, an image of `whole_size`. The source rows must cover
/// lanczos_source_rows() of the target rows, so that bands of one image can be
/// resampled apart, on threads of their own. Throws std::invalid_argument when they do
/// not, or as lanczos_resize does.
QImage lanczos_resize_rows(const QImage& part, RowSpan source, QSize whole_size, QSize size, RowSpan target);

} // namespace korvane
