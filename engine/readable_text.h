#pragma once

#include <string_view>

namespace korvane {

/// True for a character that reads as text: not white space, not a control character,
/// not U+FFFD, not a private-use code point, and none of the arrows, shapes, symbols and dingbats that
/// fonts mapped to ZapfDingbats (what a PostScript round trip leaves of a drawing's
/// text) turn into.
bool is_readable_char(char32_t c);

/// The unified ideograph that a character of the Kangxi Radicals or CJK Radicals
/// Supplement blocks stands for (U+2F83 gives 自), which some fonts' maps give in place of
/// the ideograph, so a search for the word misses it; any other character unchanged.
char32_t unified_ideograph(char32_t c);

/// True for a character that no copy reads: U+FFFD, a private-use code point or a control
/// character. Unlike arrows and dingbats, these are never the text of a drawing.
bool is_unusable_char(char32_t c);

/// True when a word's UTF-8 text holds at least one readable character.
bool is_readable_text(std::string_view text);

} // namespace korvane
