#pragma once

#include "engine/glyph_lines.h"
#include "engine/glyph_shapes.h"
#include "engine/ocr_reader.h"
#include "engine/ocr_request.h"
#include "engine/pdf_document.h"
#include "engine/word.h"

#include <string>
#include <string_view>
#include <vector>

namespace korvane {

/// Reads the lines of `glyphs` (the glyph-sized paths of one address column, `height`
/// points tall) of a 0-based page by OCR: each line alone, whatever else crosses it
/// whitened, with only the prefixes' characters and hexadecimal digits, in several views
/// until one reading is sure or two agree on an address of the pattern with as many
/// characters as glyphs drawn. With `shapes`, a line whose glyphs the document's book
/// knows, all of them, is read by their shapes instead when that gives an address of the
/// pattern, with the confidence of its least sure shape; a line OCR read surely teaches
/// the book its shapes. Adds every line to `report`, kept or dropped, and returns the
/// kept addresses in page points, top down. Tells `line_read` before each line how many
/// are read, and throws on what it throws. Throws PdfError when the page cannot be drawn
/// and std::runtime_error when Tesseract cannot start.
Words read_address_lines(const PdfDocument& document, int index, const OcrRequest& request,
                         const std::vector<PageRect>& glyphs, double height, OcrReader& reader, OcrReport& report,
                         const PiecesDone& line_read = {}, ColumnShapes* shapes = nullptr);

/// The characters an address may hold: the letters and digits of the prefix text as
/// typed, the hexadecimal digits in upper case, and the letter O, which a zero after the
/// prefix is read back from.
std::string address_whitelist(std::string_view prefixes);

} // namespace korvane
