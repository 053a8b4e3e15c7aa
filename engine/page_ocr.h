#pragma once

#include "engine/ocr_reader.h"
#include "engine/ocr_request.h"
#include "engine/word.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

class PdfDocument;

/// Whether a page is read by OCR under the request: always in OcrMode::always; in
/// OcrMode::automatic when the address and comment columns of the scan areas hold no
/// text (readable characters, at least as many as those that read as none, such as
/// dingbats) and a drawn path lies in one of them.
bool page_needs_ocr(const OcrRequest& request, const Words& words, const std::vector<PageRect>& drawn);

/// What OCR read on a page: words in page points and what it reports.
struct OcrPage {
    Words words;
    OcrReport report;
};

/// A page's words, some of them perhaps read by OCR, and what OCR did on it.
struct PageText {
    Words words;
    OcrReport ocr;
    /// Why the page could not be read at all (see read_pages), or empty.
    std::string unread;
};

/// The words of a 0-based page as PdfDocument::page_words reads them; when the request
/// asks for OCR on this page, the words in the address and comment columns are those
/// read by OCR instead (the rest stay). A text page is read once and no path of it is
/// looked at. Where a picture lies over an area whose address column holds no drawn glyph
/// (a scanned page), the marks of the area's rendering stand for drawn glyphs, and the page
/// is read without the request's shape table. `reader` is made on the first page that
/// needs it. Throws as PdfDocument::page_words and read_page_by_ocr do.
PageText read_page_text(const PdfDocument& document, int index, const OcrRequest& request,
                        std::unique_ptr<OcrReader>& reader);

/// Reads a 0-based page's scan areas by OCR: renders each line of glyph-sized paths in an
/// address column alone, at a resolution made for their height, and reads it with only
/// the prefixes' characters and hexadecimal digits, in several views until one reading
/// is sure or two agree on an address of the pattern with as many characters as glyphs
/// drawn; a line no reading settles is reported as dropped. Then renders and reads only
/// the comment windows of the addresses kept, as Japanese and Latin text. With the
/// request's shape table, a line whose glyph shapes the run's earlier pages taught it is
/// read by them instead (ColumnShapes), and what this page reads surely is told to the
/// table. Returns the
/// words in page points: the addresses in top-down order, then the comments. Throws
/// PdfError when the page cannot be drawn and std::runtime_error when Tesseract cannot
/// start.
OcrPage read_page_by_ocr(const PdfDocument& document, int index, const OcrRequest& request,
                         const std::vector<PageRect>& drawn, OcrReader& reader);

} // namespace korvane
