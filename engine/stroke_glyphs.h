#pragma once

#include "engine/word.h"

#include <vector>

namespace korvane {

/// The glyphs that separately stroked pieces make, as boxes in page points. CAD programs
/// stroke each piece of a stroke font's glyph (a line, an arc) as a path of its own, so
/// pieces whose boxes touch or overlap are joined into one box, and joined boxes again,
/// until none touch. A piece wider or taller than a glyph can be (MAX_GLYPH_HEIGHT: rules,
/// frames) joins nothing and is returned as it is. Order is not kept.
std::vector<PageRect> join_strokes(std::vector<PageRect> pieces);

} // namespace korvane
