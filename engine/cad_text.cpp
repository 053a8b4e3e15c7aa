/*
 * Reduces text whose characters or whole content repeat to a single copy. It compares code points,
 * not bytes, so a doubled multi-byte character counts as one unit. Text that fits no repetition is
 * returned from its original bytes, not re-encoded.
 */
#include "engine/cad_text.h"

#include "engine/utf8.h"

#include <array>

namespace korvane {

namespace {

// Largest first, because only one reduction is applied: "AAAA" becomes "A", where trying 2 first
// would leave "AA".
constexpr std::array<std::size_t, 3> COUNTS = {4, 3, 2};

// Needs a length divisible by count. Comparing with the character one part earlier ties every part
// to the first: for "ABAB" and 2, index 2 is checked against 0 and 3 against 1.
bool is_repeated_whole(std::u32string_view s, std::size_t count)
{
    const std::size_t part = s.size() / count;
    for (std::size_t i = part; i < s.size(); ++i)
        if (s[i] != s[i - part])
            return false;
    return true;
}

bool is_repeated_chars(std::u32string_view s, std::size_t count)
{
    // i - i % count is the start of the group that i lies in: with count 3, indexes 4 and 5 are
    // both compared with 3.
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] != s[i - i % count])
            return false;
    return true;
}

} // namespace

std::string clean_cad_double_text(std::string_view text)
{
    const std::u32string s = utf8_decode(text);
    // Unreadable characters that repeat are not a doubling: each stands for a glyph.
    if (s.size() < 2 || s.find(UNREADABLE_CHAR) != std::u32string::npos)
        return std::string(text);

    for (std::size_t count : COUNTS)
        if (s.size() % count == 0 && is_repeated_whole(s, count))
            return utf8_encode(s.substr(0, s.size() / count));

    for (std::size_t count : COUNTS) {
        if (s.size() % count == 0 && is_repeated_chars(s, count)) {
            std::u32string out;
            for (std::size_t i = 0; i < s.size(); i += count)
                out.push_back(s[i]);
            return utf8_encode(out);
        }
    }
    return std::string(text);
}

} // namespace korvane
