#pragma once

#include "engine/ocr_reader.h"
#include "engine/ocr_request.h"
#include "engine/page_turn.h"
#include "engine/scan_area.h"
#include "engine/word.h"

#include <vector>

namespace korvane {

class ColumnShapes;
class PdfDocument;

/// The comment windows of the addresses (the comment column over each address's comment
/// tops, clipped to the area), joined where they overlap, top down.
std::vector<PageRect> comment_bands(const ScanArea& area, const Words& addresses);

/// Reads the comment windows of the addresses by OCR, the page drawn turned by `turn`, into
/// `out`, telling `window_read` before each; returns the lowest confidence of the words
/// kept (100 for none). `glyphs` are the boxes of the column's glyphs, so far as they are
/// known; `ink` those of their ink, one a glyph and none for a blank, by whose gaps the
/// words are spaced once every window is read; `copied` the words a copy gives among
/// them, whose glyphs OCR dropped go back with their text. A window is read in each view
/// until one is sure, the surest reading kept, one whose characters match the line's
/// glyphs before one that does not; in a window of one line, each glyph is the character
/// that the views read surest. Japanese and Latin glyphs that lean apart from the column's
/// first window are read once more stood upright. With `shapes`, a window of one line of glyphs
/// that the document's book knows, all of them, is read by their shapes instead, and a
/// window of one line that OCR read as many characters as glyphs teaches the book its
/// shapes.
int read_comments(const PdfDocument& document, int index, PageTurn turn, const ScanArea& area, const Words& addresses,
                  double height, const std::vector<PageRect>& glyphs, const std::vector<PageRect>& ink,
                  const Words& copied, OcrReader& reader, Words& out, const PiecesDone& window_read = {},
                  ColumnShapes* shapes = nullptr);

} // namespace korvane
