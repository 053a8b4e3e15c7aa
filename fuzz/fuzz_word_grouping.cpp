// group_words on any list of characters. Every character that is not white space ends
// up in exactly one word, no word holds white space, upright words come before the
// others and neither kind affects the other, and moving the whole page does not change
// which words form.

#include "engine/utf8.h"
#include "engine/word_grouping.h"
#include "fuzz/check.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using korvane::PageChar;
using korvane::Words;
using korvane::fuzz::require;

// Mostly characters that matter to grouping: blanks of several kinds, Latin, kana.
char32_t next_char(FuzzedDataProvider& input)
{
    static constexpr char32_t COMMON[] = {U' ', U'\t', U'\u3000', U'\u00A0', U'X',  U'1',
                                          U'F', U'*',  U'\u8D77', U'\u30DD', U'\n', U'A'};
    if (input.ConsumeBool())
        return COMMON[input.ConsumeIntegralInRange<std::size_t>(0, std::size(COMMON) - 1)];
    return input.ConsumeIntegralInRange<char32_t>(0, 0x10FFFF + 0x100); // some beyond Unicode
}

// Positions on a grid of quarter points, so equal values and gaps of exactly the
// tolerances come up often, with now and then a value anywhere in the finite range.
double next_position(FuzzedDataProvider& input)
{
    if (input.ConsumeIntegralInRange<int>(0, 15) == 0) {
        const double any = input.ConsumeFloatingPoint<double>();
        return std::isfinite(any) ? any : 0;
    }
    return input.ConsumeIntegralInRange<int>(-4000, 4000) / 4.0;
}

std::vector<PageChar> next_chars(FuzzedDataProvider& input)
{
    std::vector<PageChar> chars;
    while (input.remaining_bytes() > 0 && chars.size() < 4000) {
        PageChar ch;
        ch.c = next_char(input);
        ch.x0 = next_position(input);
        ch.x1 = ch.x0 + input.ConsumeIntegralInRange<int>(0, 60) / 4.0;
        ch.top = next_position(input);
        ch.bottom = ch.top + input.ConsumeIntegralInRange<int>(0, 80) / 4.0;
        ch.upright = input.ConsumeIntegralInRange<int>(0, 3) != 0;
        ch.line = input.ConsumeIntegralInRange<int>(0, 5);
        chars.push_back(ch);
    }
    return chars;
}

// The code points a character list contributes, as a word stores them.
std::u32string sorted_text(const std::vector<PageChar>& chars)
{
    std::string text;
    for (const PageChar& ch : chars)
        if (!korvane::is_blank(ch.c))
            korvane::utf8_append(text, ch.c);
    std::u32string decoded = korvane::utf8_decode(text);
    std::sort(decoded.begin(), decoded.end());
    return decoded;
}

std::u32string sorted_text(const Words& words)
{
    std::u32string all;
    for (const auto& word : words)
        all += korvane::utf8_decode(word.text);
    std::sort(all.begin(), all.end());
    return all;
}

void check_words(const Words& words)
{
    for (const auto& word : words) {
        const std::u32string text = korvane::utf8_decode(word.text);
        require(!text.empty(), "no word is empty");
        require(std::none_of(text.begin(), text.end(), korvane::is_blank), "no word holds white space");
        require(word.x0 <= word.x1 && word.top <= word.bottom, "a word's box is not inverted");
    }
}

std::vector<PageChar> only(const std::vector<PageChar>& chars, bool upright)
{
    std::vector<PageChar> kept;
    std::copy_if(chars.begin(), chars.end(), std::back_inserter(kept),
                 [&](const PageChar& ch) { return ch.upright == upright; });
    return kept;
}

bool on_grid(double value)
{
    return std::abs(value) <= 1000 && value * 4 == std::floor(value * 4);
}

bool on_grid(const std::vector<PageChar>& chars)
{
    return std::all_of(chars.begin(), chars.end(),
                       [](const PageChar& ch) { return on_grid(ch.x0) && on_grid(ch.top); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::vector<PageChar> chars = next_chars(input);
    const Words words = korvane::group_words(chars);
    check_words(words);
    require(sorted_text(words) == sorted_text(chars), "every character but white space is in exactly one word");

    Words apart = korvane::group_words(only(chars, true));
    const Words rotated = korvane::group_words(only(chars, false));
    apart.insert(apart.end(), rotated.begin(), rotated.end());
    require(apart == words, "upright words come first; the two kinds do not meet");

    // A shift by a power of two keeps every difference exact on the quarter-point grid.
    if (on_grid(chars)) {
        std::vector<PageChar> moved = chars;
        for (PageChar& ch : moved) {
            ch.x0 += 1024, ch.x1 += 1024;
            ch.top += 512, ch.bottom += 512;
        }
        const Words moved_words = korvane::group_words(moved);
        require(moved_words.size() == words.size(), "moving the page keeps the words");
        for (std::size_t i = 0; i < words.size(); ++i)
            require(moved_words[i].text == words[i].text && moved_words[i].x0 == words[i].x0 + 1024
                        && moved_words[i].top == words[i].top + 512,
                    "moving the page moves each word alike");
    }
    return 0;
}
