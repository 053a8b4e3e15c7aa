#pragma once

#include "engine/scan_area.h"
#include "preview/page_marks.h"

#include <QImage>

namespace korvane {

/// Clears a box given in points (left, right, top, bottom) in the darkening layer,
/// replacing its pixels with transparency, over the pixels pixel_box gives.
void punch(QImage& layer, const PageScale& scale, double left, double right, double top, double bottom);

/// The finished spotlight as 8-bit RGB: the painted page under a black layer at 170
/// of 255, with a hole for each area's address and comment boxes (area 1's, then
/// area 2's when present), composited source over. Inside the holes the page stays as
/// painted; everywhere else one third of each value remains. Darkens `painted` in place
/// when it is RGB888 and not shared, so pass it with std::move.
QImage darken_outside_areas(QImage painted, const PageScale& scale, const ScanAreas& areas);

} // namespace korvane
