#pragma once

#include "engine/glyph_cover.h"

#include <mupdf/fitz.h>

namespace korvane {

/// The area a fill of `path` drawn at `ctm` paints, as closed contours in page points;
/// curves become short chords. Throws std::bad_alloc when memory runs out.
FilledArea path_area(fz_context* ctx, const fz_path* path, fz_matrix ctm, bool even_odd);

} // namespace korvane
