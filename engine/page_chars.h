#pragma once

#include "engine/word_grouping.h"

#include <vector>

struct fz_context;
struct fz_document;

namespace korvane {

/// The glyphs of a 0-based page that a viewer shows, in drawing order, with the text a
/// viewer's copy gives for them and their em-box geometry (see PageChar). The page is
/// run as rendering runs it, annotations and form fields included (hidden ones are not
/// drawn). A glyph is left out when it lies wholly outside the clip or the page, when an
/// opaque fill drawn after it covers it wholly, when it is drawn invisibly (as clip only
/// with nothing painted through it, or in render mode 3), or when it belongs to a mask or
/// a tiling pattern. A glyph drawn again at its own place is kept once. Glyphs the PDF
/// maps to no character take their text from the embedded font's own character map where
/// it has one, and stay U+FFFD where nothing can be recovered. Real white space is kept,
/// none is invented, and each glyph carries its run and letter-spacing mark.
/// When `drawn` is given, it receives the box of every path the page strokes or fills
/// (within the clip) and of the shape of every non-blank glyph it shows (with its em box;
/// a flat glyph's, an underscore's, alone), for telling
/// drawings whose text is only lines and for reading marks by OCR. Stroked paths that
/// touch are given as one box (join_strokes), as the pieces of a CAD stroke glyph.
/// When `fills` is given, it receives the box of every path the page fills (within the
/// clip), which may be glyphs drawn as pictures among the text.
/// When `images` is given, it receives the box of every image the page shows (within the
/// clip), whose glyphs, as a scanned page has them, only its rendering holds.
/// Throws PdfError when the page cannot be read.
std::vector<PageChar> read_page_chars(fz_context* ctx, fz_document* doc, int index,
                                      std::vector<PageRect>* drawn = nullptr, std::vector<PageRect>* fills = nullptr,
                                      std::vector<PageRect>* images = nullptr);

} // namespace korvane
