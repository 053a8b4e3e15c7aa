#pragma once

#include "engine/ocr_reader.h"

#include <utility>
#include <vector>

namespace korvane {

/// Standing slanted glyphs upright sharpens their columns by this much as a rule.
inline constexpr double SLANT_SHARPENING = 1.15;

/// A horizontal shear that stands slanted glyphs upright: a row `d` pixels above the
/// image's middle row moves `slant * d` pixels to the left, and the image is widened by
/// `shift` pixels on its left so that nothing leaves it.
struct Shear {
    double slant = 0;
    double middle = 0;
    int shift = 0;

    /// The column in the original image of column `x` of the sheared one, on row `y`.
    double original_x(double x, double y) const { return x - shift + slant * (middle - y); }

    /// Moves the boxes of words read in the sheared image back onto the original, each
    /// by its middle row.
    void map_back(std::vector<OcrWord>& words) const;
};

/// The slant of the strokes of the glyphs in `image` (dark on white), as the shear that
/// makes the columns of its ink the sharpest: italic and oblique text, as CAD sets it,
/// leans about 0.25 (15 degrees). 0 for upright glyphs, and whenever standing them
/// upright sharpens the columns less than `min_sharpening` times.
double stroke_slant(const GrayImage& image, double min_sharpening = SLANT_SHARPENING);

/// The image sheared by `slant` (see Shear), white where no pixel of it moved, and the
/// shear to map its columns back.
std::pair<GrayImage, Shear> sheared(const GrayImage& image, double slant);

} // namespace korvane
