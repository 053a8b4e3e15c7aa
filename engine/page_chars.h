#pragma once

#include "engine/word_grouping.h"

#include <vector>

struct fz_context;
struct fz_document;

namespace korvane {

/// The characters of a 0-based page as MuPDF's structured text yields them, with real
/// white space kept and no invented spaces, in em-box geometry (see PageChar).
/// Throws PdfError when the page cannot be read.
std::vector<PageChar> read_page_chars(fz_context* ctx, fz_document* doc, int index);

} // namespace korvane
