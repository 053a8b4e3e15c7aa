/*
 * Converts between page points, 72 to the inch, and the pixels of an image drawn for OCR.
 */
#include "engine/ocr_scale.h"

#include <algorithm>

namespace korvane {

namespace {

constexpr double MIN_DPI = 100;
constexpr double MAX_DPI = 600;
// A regular font's stroke, as a share of its glyphs' height.
constexpr double STROKE_SHARE = 0.08;

} // namespace

double ocr_dpi(double glyph_height, double pixels)
{
    // Glyphs 9 points tall wanted at 36 pixels give 288 dpi; at 3 points the 864 is cut to 600,
    // leaving them 25 pixels tall.
    return std::clamp(72 * pixels / glyph_height, MIN_DPI, MAX_DPI);
}

double ocr_min_line_pixels(double glyph_height, double dpi)
{
    return STROKE_SHARE * glyph_height * dpi / 72;
}

Word ocr_word_to_page(const OcrWord& w, const PageRect& clip, double dpi)
{
    const double scale = 72 / dpi;
    Word word;
    word.text = w.text;
    word.x0 = clip.x0 + w.x0 * scale;
    word.x1 = clip.x0 + w.x1 * scale;
    word.top = clip.top + w.top * scale;
    word.bottom = clip.top + w.bottom * scale;
    return word;
}

} // namespace korvane
