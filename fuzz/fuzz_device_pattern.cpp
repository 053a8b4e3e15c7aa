// DevicePattern built from any prefix text and matched against any words. Building may
// fail only with std::invalid_argument. When every prefix is plain letters and digits,
// matching is checked against a direct reading of the rule: optional blanks, one prefix
// in either case, one to seven hexadecimal digits, optional blanks, nothing else.

#include "engine/device_pattern.h"
#include "fuzz/check.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using korvane::fuzz::require;

bool is_ascii_alnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The pattern's \s: the ASCII blanks the pattern engine counts as white space.
bool is_pattern_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool is_hex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view trim_ascii(std::string_view text, bool (*blank)(char))
{
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool is_typed_blank(char c)
{
    return is_pattern_blank(c) || c == '\v';
}

// The prefixes when all are plain; nothing when any holds other characters.
std::optional<std::vector<std::string>> plain_prefixes(std::string_view text)
{
    std::vector<std::string> prefixes;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos)
            comma = text.size();
        const std::string_view piece = trim_ascii(text.substr(start, comma - start), is_typed_blank);
        if (!std::all_of(piece.begin(), piece.end(), is_ascii_alnum))
            return std::nullopt;
        if (!piece.empty())
            prefixes.emplace_back(piece);
        start = comma + 1;
    }
    // With no prefix at all the group is empty: hexadecimal digits alone match.
    if (prefixes.empty())
        prefixes.emplace_back();
    return prefixes;
}

// Case folding of the pattern engine also pairs 'k' with the Kelvin sign and 's' with
// the long s; a word holding either is left to the pattern engine.
bool has_folded_letter(std::string_view word)
{
    return word.find("\xE2\x84\xAA") != std::string_view::npos || word.find("\xC5\xBF") != std::string_view::npos;
}

bool expected_match(const std::vector<std::string>& prefixes, std::string_view word)
{
    const std::string_view core = trim_ascii(word, is_pattern_blank);
    for (const std::string& prefix : prefixes) {
        if (core.size() <= prefix.size() || core.size() > prefix.size() + 7)
            continue;
        bool same = true;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            same = same && lower(core[i]) == lower(prefix[i]);
        const std::string_view digits = core.substr(prefix.size());
        if (same && std::all_of(digits.begin(), digits.end(), is_hex))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::string prefix_text = input.ConsumeRandomLengthString(256);
    std::vector<std::string> words;
    while (input.remaining_bytes() > 0 && words.size() < 64)
        words.push_back(input.ConsumeRandomLengthString(32));

    std::optional<korvane::DevicePattern> pattern;
    try {
        pattern.emplace(prefix_text);
    } catch (const std::invalid_argument&) {
        return 0; // a malformed pattern is reported, not matched
    }
    const auto prefixes = plain_prefixes(prefix_text);
    for (const std::string& word : words) {
        const bool matched = pattern->matches(word);
        if (prefixes && !has_folded_letter(word))
            require(matched == expected_match(*prefixes, word),
                    "plain prefixes match exactly the addresses the rule describes");
    }
    return 0;
}
