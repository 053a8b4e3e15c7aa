#pragma once

#include "engine/glyph_lines.h"
#include "engine/glyph_shapes.h"
#include "engine/ocr_reader.h"
#include "engine/ocr_request.h"
#include "engine/pdf_document.h"
#include "engine/word.h"

#include <optional>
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

/// One reading of an address line in one view.
struct AddressLineReading {
    std::string text; // as read, its words joined
    int confidence = 0; // the least of its words'
    std::optional<std::string> address; // when it reads as one address of as many glyphs as drawn
    Word word;
    bool slanted = false; // read stood upright
};

/// The address of a line read in the views `readings` so far, when the last is sure of it
/// or enough of them agree on it, with the confidence of the surest agreeing one. Of
/// glyphs stood upright, Tesseract is sure of misreadings too (Y5B as Y58 at 77 %), and
/// two unsure readings agree on one (Y8B1 as Y8B4, both at 0 %): of a slanted line two
/// readings must agree, one of them fairly sure, or three, however unsure (D8B8 at 0, 0
/// and 28 %).
std::optional<AddressLineReading> sure_address_reading(const std::vector<AddressLineReading>& readings);

/// The characters an address may hold: the letters and digits of the prefix text as
/// typed, the hexadecimal digits in upper case, and the letter O, which a zero after the
/// prefix is read back from.
std::string address_whitelist(std::string_view prefixes);

} // namespace korvane
