#pragma once

#include <string_view>

namespace korvane {

/// True for a character that reads as text: not white space, not U+FFFD, not a
/// private-use code point, and none of the arrows, shapes, symbols and dingbats that
/// fonts mapped to ZapfDingbats (what a PostScript round trip leaves of a drawing's
/// text) turn into.
bool is_readable_char(char32_t c);

/// True when a word's UTF-8 text holds at least one readable character.
bool is_readable_text(std::string_view text);

} // namespace korvane
