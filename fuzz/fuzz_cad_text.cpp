// clean_cad_double_text on any bytes. Checked against what the rule itself says: the
// result is the text unchanged, or the text reduced by the first count of 4, 3 and 2
// that fits, whole-text repetition tried before character repetition; a text holding an
// unreadable character stays as it is.

#include "engine/cad_text.h"
#include "engine/utf8.h"
#include "fuzz/check.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace {

using korvane::fuzz::require;

std::u32string repeated(const std::u32string& part, std::size_t count)
{
    std::u32string out;
    for (std::size_t i = 0; i < count; ++i)
        out += part;
    return out;
}

std::u32string stretched(const std::u32string& chars, std::size_t count)
{
    std::u32string out;
    for (const char32_t c : chars)
        out.append(count, c);
    return out;
}

// Built by writing each candidate out again and comparing, not by index arithmetic as
// the code under test does.
std::optional<std::u32string> reduction(const std::u32string& s)
{
    if (s.size() < 2 || s.find(korvane::UNREADABLE_CHAR) != std::u32string::npos)
        return std::nullopt;
    for (const std::size_t count : {4u, 3u, 2u}) {
        if (s.size() % count != 0)
            continue;
        const std::u32string part = s.substr(0, s.size() / count);
        if (repeated(part, count) == s)
            return part;
    }
    for (const std::size_t count : {4u, 3u, 2u}) {
        if (s.size() % count != 0)
            continue;
        std::u32string chars;
        for (std::size_t i = 0; i < s.size(); i += count)
            chars += s[i];
        if (stretched(chars, count) == s)
            return chars;
    }
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string cleaned = korvane::clean_cad_double_text(text);
    const std::u32string decoded = korvane::utf8_decode(text);
    const std::optional<std::u32string> expected = reduction(decoded);
    if (!expected) {
        require(cleaned == text, "a text without repetition comes back byte for byte");
        return 0;
    }
    const std::u32string result = korvane::utf8_decode(cleaned);
    require(result == *expected, "the first fitting count is applied, once");
    const std::size_t count = decoded.size() / result.size();
    require(decoded.size() % result.size() == 0 && count >= 2 && count <= 4,
            "the reduction is by a count of 4, 3 or 2");
    require(repeated(result, count) == decoded || stretched(result, count) == decoded,
            "the input is the result written count times, or each character count times");
    return 0;
}
