#pragma once

#include "engine/ocr_reader.h"
#include "engine/word.h"

#include <vector>

namespace korvane {

/// Drawn paths of this height (points) may be glyphs; rules and frames are not.
inline constexpr double MIN_GLYPH_HEIGHT = 1.5;
inline constexpr double MAX_GLYPH_HEIGHT = 40;
/// A glyph at least this many times as wide as it is tall is flat: a hyphen, a dash, an
/// underscore.
inline constexpr double FLAT_GLYPH_RATIO = 3;

/// One text line of drawn glyphs: their boxes and the box around them all.
struct GlyphLine {
    PageRect box;
    std::vector<PageRect> glyphs;
};

/// The boxes of the drawn paths whose top-left corner lies inside `column` and whose
/// height may be a glyph's.
std::vector<PageRect> glyph_boxes(const std::vector<PageRect>& drawn, const PageRect& column);

/// The boxes of the drawn paths whose top-left corner lies inside `column` and that are
/// flat glyphs too low to count by height (FLAT_GLYPH_RATIO, at least MIN_GLYPH_HEIGHT
/// wide and no wider than MAX_GLYPH_HEIGHT): hyphens, dashes and underscores.
std::vector<PageRect> flat_glyph_boxes(const std::vector<PageRect>& drawn, const PageRect& column);

/// The median height of the boxes; 0 for none.
double median_height(std::vector<PageRect> boxes);

/// The boxes grouped into text lines, top down: a box whose vertical middle lies within
/// a line's height, or whose height holds the line's middle, belongs to that line.
std::vector<GlyphLine> glyph_lines(std::vector<PageRect> glyphs);

/// The glyphs side by side in the line, left to right: runs of boxes whose horizontal
/// extents mostly overlap are one, as the strokes of one glyph are, and give the box
/// around them.
std::vector<PageRect> glyph_column_boxes(const GlyphLine& line);

/// The number of glyph_column_boxes of the line.
std::size_t glyph_columns(const GlyphLine& line);

/// Whitens every pixel of `image`, drawn from `clip` at `dpi`, that none of the glyph
/// boxes covers, so that rules and frames crossing the clip do not reach OCR.
void keep_only_glyphs(GrayImage& image, const PageRect& clip, double dpi, const std::vector<PageRect>& glyphs);

/// Whitens every pixel of `image`, drawn from `clip` at `dpi`, that one of the boxes
/// covers (with a pixel's room for anti-aliased edges).
void whiten_glyphs(GrayImage& image, const PageRect& clip, double dpi, const std::vector<PageRect>& glyphs);

/// Thickens dark strokes by a pixel on every side: each pixel takes the darkest value of
/// its 3 x 3 neighbourhood.
void thicken_strokes(GrayImage& image);

} // namespace korvane
