#pragma once

#include "engine/word.h"

#include <span>
#include <vector>

namespace korvane {

/// Kana, ideographs and full-width forms: the scripts whose characters stand apart, each
/// in an em-wide cell.
bool is_cjk(char32_t c);

/// Sets the blanks between the OCR words of one text line (left to right, in page points)
/// from the drawn glyphs under them (`glyphs`: boxes of the column's glyphs, a line's and
/// others'), since Tesseract's boxes of Japanese words are too loose to tell a space from
/// the room around a narrow kana. When the line's words hold as many characters as glyphs
/// stand side by side under them, each character is its glyph: a blank parts two words
/// where the gap between their glyphs, measured from the em-wide cell of a Japanese glyph
/// and from the ink of any other, is as wide as a space. A flat glyph at the line's foot
/// that no character was read for is an underscore that OCR dropped, and goes back into
/// the text. Otherwise, and on lines without Japanese, the words stay as they are.
void space_by_glyphs(std::span<Word> line, const std::vector<PageRect>& glyphs);

} // namespace korvane
