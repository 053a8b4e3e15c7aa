#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvane {

/// Decodes UTF-8 into code points. Malformed bytes become U+FFFD each, so any byte
/// string can be decoded and the result is never shorter than the valid text.
std::u32string utf8_decode(std::string_view text);

/// The code point that starts at byte `at`, as utf8_decode gives it, moving `at` past it.
char32_t utf8_next(std::string_view text, std::size_t& at);

/// True when every byte belongs to a well-formed sequence of a Unicode scalar value, so
/// that utf8_decode changes nothing: encoding its result gives the text back.
bool is_valid_utf8(std::string_view text);

/// Encodes code points as UTF-8. Values that are not Unicode scalar values become U+FFFD.
std::string utf8_encode(std::u32string_view text);

/// Appends one code point to a UTF-8 string, as utf8_encode does.
void utf8_append(std::string& out, char32_t c);

/// True for the characters that count as white space in typed text and page text
/// (ASCII blanks and controls of the blank kind, no-break and ideographic spaces).
bool is_blank(char32_t c);

/// The text without white space at either end.
std::string_view trim_blanks(std::string_view text);

/// The character a reader gives for a glyph it cannot turn into text.
inline constexpr char32_t UNREADABLE_CHAR = U'\uFFFD';

/// Number of UNREADABLE_CHAR in a UTF-8 text.
std::size_t count_unreadable(std::string_view text);

/// Number of code points in a UTF-8 text (bytes that do not continue a sequence).
std::size_t utf8_length(std::string_view text);

} // namespace korvane
