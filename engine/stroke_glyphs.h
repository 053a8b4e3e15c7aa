#pragma once

#include "engine/word.h"

#include <vector>

namespace korvane {

/// A stroked path's box in page points: of its lines themselves, and of the ink its
/// stroke lays along them.
struct StrokedPath {
    PageRect path;
    PageRect ink;
};

/// The glyphs that separately stroked pieces make, as boxes of their ink in page points.
/// CAD programs stroke each piece of a stroke font's glyph (a line, an arc) as a path of
/// its own, so pieces whose paths touch (their boxes share an edge or a corner, or one is
/// a line that meets the other) are joined into one box, and joined boxes again, until
/// none touch. Boxes that overlap over an area (kerned glyphs, a contour inside another)
/// stay apart. A piece wider or taller than a glyph can be (MAX_GLYPH_HEIGHT: rules,
/// frames) joins nothing. Order is not kept.
std::vector<PageRect> join_strokes(const std::vector<StrokedPath>& pieces);

} // namespace korvane
