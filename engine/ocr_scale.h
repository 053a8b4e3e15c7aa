#pragma once

#include "engine/ocr_reader.h"
#include "engine/word.h"

namespace korvane {

/// The resolution at which glyphs `glyph_height` points tall are `pixels` pixels tall,
/// kept within what Tesseract reads well and a page can be drawn at.
double ocr_dpi(double glyph_height, double pixels);

/// The thinnest stroke, in pixels, that glyphs `glyph_height` points tall are drawn with
/// for OCR at `dpi`: about a regular font's stroke, since Tesseract loses the hairlines
/// that CAD stroke fonts are drawn with.
double ocr_min_line_pixels(double glyph_height, double dpi);

/// A word OCR read in an image drawn from `clip` (page points) at `dpi`, in page points.
Word ocr_word_to_page(const OcrWord& w, const PageRect& clip, double dpi);

} // namespace korvane
