#pragma once

#include "engine/device_pattern.h"
#include "engine/scan_area.h"
#include "engine/word.h"
#include "preview/page_marks.h"

class QImage;

namespace korvane {

/// Paints one scan area's pass onto the page image `im` (any format QPainter draws on):
/// the address and comment frames (red and blue, or magenta and cyan when `is_area2`),
/// then every word in the page's word order by its role under the extraction's own
/// tests: a device address lime, followed at once by the words of its comment window
/// in orange; a device address shorter than the noise ratio allows gray; in area 1's
/// pass every word outside the address column gray too. Words in the address column
/// that are no address stay untouched. Only paints; builds no comment text.
void draw_and_extract_area(QImage& im, const PageScale& scale, const Words& words, const DevicePattern& device_re,
                           const ScanArea& area, double noise_ratio, bool is_area2 = false);

} // namespace korvane
