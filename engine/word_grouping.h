#pragma once

#include "engine/word.h"

#include <vector>

namespace korvane {

/// One character of a page as the PDF reader places it, in points (top-left origin).
/// For upright characters the box is the em box: from `top` to `bottom` is the font
/// size as drawn, and x0/x1 span the glyph's advance. Other characters carry the
/// bounding box of their rotated box and the index of the reader's line they came in.
/// A run is a sequence of glyphs drawn one after another in one font, size and direction.
struct PageChar {
    char32_t c = 0;
    double x0 = 0;
    double x1 = 0;
    double top = 0;
    double bottom = 0;
    bool upright = true;
    int line = 0;
    int run = 0;
    /// Follows the glyph before it in the list, of the same run, at a letter-spaced pitch
    /// (see mark_letter_spacing): the two belong to one word whatever their gap.
    bool spaced = false;
    /// Invisible text laid over drawn ink: a viewer's copy gives it, but its advances are
    /// of a font that is not drawn, so its gaps say nothing of how far apart its texts stand.
    bool copied = false;
    /// The width of a space in the glyph's font at its size, in points; 0 when unknown.
    double space = 0;
};

/// A gap of at least this share of the font's space between two glyphs of one run is a
/// word space, as a viewer's copy gives it (TeX leaves no space glyph, only the gap)...
inline constexpr double SPACE_GAP_SHARE = 0.8;
/// ...up to a gap of this share of the glyph's size; a run that jumps further has moved
/// to another place on the page rather than spaced two words (unless both glyphs are
/// copied, whose gaps are not as drawn).
inline constexpr double LARGEST_SPACE_GAP = 1.0;
/// Where the font changes between two glyphs (Latin beside Japanese), their gap is a word
/// space from this share of the larger glyph's size, beyond the quarter em that Japanese
/// typesetting leaves between the two scripts without any space in the text...
inline constexpr double CROSS_FONT_SPACE_GAP = 0.3;
/// ...up to this share: words set apart further are separate texts of the drawing, which
/// join without a blank.
inline constexpr double LARGEST_CROSS_FONT_SPACE_GAP = 0.6;

/// Largest gap from one character's right edge to the next one's left edge within a word.
inline constexpr double WORD_GAP_TOLERANCE = 3;
/// Largest difference of `top` at which characters still lie on one line.
inline constexpr double LINE_TOLERANCE = 2;

/// Groups a page's characters into words. Upright characters are clustered into lines
/// by `top`, each line ordered by `x0` (stable, so ties keep the reader's order) and its
/// words moved up, keeping their height, to the top of its highest character; and a
/// word ends at white space, at a gap as wide as a space of the font between two glyphs
/// of one run (see SPACE_GAP_SHARE) or of two fonts (see CROSS_FONT_SPACE_GAP), or where the gap to the next character
/// exceeds the word gap, unless that character is letter-spaced after it. A word parted from the word before it on its
/// line by such a space gap, by blanks of their own run, or by a blank of any run that stands between the two
/// (exporters draw spaces in a font of their own), is marked `space_before`. Non-upright characters form words among
/// themselves, along their own reader lines, after all upright words. Words hold no white space.
Words group_words(const std::vector<PageChar>& chars);

} // namespace korvane
