#pragma once

#include "engine/word_grouping.h"

#include <vector>

namespace korvane {

/// A glyph drawn again within this share of its size from an earlier one with the same
/// character is the same glyph (fake bold, fill plus stroke, a duplicated entity).
inline constexpr double DUPLICATE_DISTANCE = 0.15;
/// Letter-spaced glyphs of one run stand at most this share of their size apart.
inline constexpr double LARGEST_LETTER_SPACING = 1.0;

/// Keeps the first of every set of glyphs that show one character at one place, in
/// drawing order.
void drop_duplicate_glyphs(std::vector<PageChar>& chars);

/// Sets `spaced` on each upright glyph that follows the glyph before it in its run at a
/// letter-spaced pitch: on the same line, at most LARGEST_LETTER_SPACING of its size
/// after it, and at the same gap or pitch as a neighbouring pair of the run (when the
/// run has one), so a regular pitch joins while a jump to another column does not. A gap
/// as wide as the font's space next to a glyph set close is a word space instead.
void mark_letter_spacing(std::vector<PageChar>& chars);

} // namespace korvane
