/*
 * Sorts code points into readable and unusable by fixed ranges, and maps radicals to ideographs
 * through a table indexed by code point.
 */
#include "engine/readable_text.h"

#include "engine/utf8.h"

#include <iterator>

namespace korvane {

bool is_unusable_char(char32_t c)
{
    const auto within = [c](char32_t first, char32_t last) { return first <= c && c <= last; };
    // Control characters that count as blank, below 0x20, are not unusable.
    return c == UNREADABLE_CHAR || (c < 0x20 && !is_blank(c)) || within(0x7F, 0x9F) || within(0xE000, 0xF8FF)
           || within(0xF0000, 0x10FFFF);
}

bool is_readable_char(char32_t c)
{
    const auto within = [c](char32_t first, char32_t last) { return first <= c && c <= last; };
    if (is_blank(c) || is_unusable_char(c))
        return false;
    // Arrows, then geometric shapes, miscellaneous symbols and dingbats.
    return !within(0x2190, 0x21FF) && !within(0x25A0, 0x27BF);
}

char32_t unified_ideograph(char32_t c)
{
    static constexpr char32_t FIRST = 0x2E80;
    static constexpr char32_t IDEOGRAPHS[] = {
#include "engine/cjk_radicals.inc"
    };
    // The lower bound is tested first because the unsigned subtraction would wrap. U+2F83 gives
    // index 0x103, or 259.
    if (c < FIRST || c - FIRST >= std::size(IDEOGRAPHS))
        return c;
    const char32_t ideograph = IDEOGRAPHS[c - FIRST];
    // A zero entry means the table has no ideograph for this character.
    return ideograph != 0 ? ideograph : c;
}

bool is_readable_text(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();)
        if (is_readable_char(utf8_next(text, at)))
            return true;
    return false;
}

} // namespace korvane
