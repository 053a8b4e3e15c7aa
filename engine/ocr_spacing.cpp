#include "engine/ocr_spacing.h"

#include "engine/glyph_lines.h"
#include "engine/utf8.h"

#include <algorithm>

namespace korvane {

namespace {

// The ink of a Japanese glyph is about this share of its em; the tallest of a line's
// Japanese glyphs gives the em.
constexpr double CJK_INK_SHARE = 0.92;
// A space is at least this share of an em wider than the gap that glyphs set solid leave:
// the narrowest spaces of Japanese fonts are about a quarter em.
constexpr double SPACE_EM = 0.12;
// Between two other glyphs (Latin, digits, punctuation), whose side bearings are small,
// the gap of ink that is a space.
constexpr double INK_SPACE_EM = 0.2;

double middle(const PageRect& r)
{
    return (r.x0 + r.x1) / 2;
}

// Whether glyph `b` stands a space after glyph `a`, for characters `ca` and `cb`.
bool space_between(char32_t ca, const PageRect& a, char32_t cb, const PageRect& b, double em)
{
    const bool wide_a = is_cjk(ca);
    const bool wide_b = is_cjk(cb);
    if (!wide_a && !wide_b)
        return b.x0 - a.x1 >= INK_SPACE_EM * em;
    const double a_end = wide_a ? middle(a) + em / 2 : a.x1;
    const double b_start = wide_b ? middle(b) - em / 2 : b.x0;
    return b_start - a_end >= SPACE_EM * em;
}

} // namespace

bool is_cjk(char32_t c)
{
    return (c >= 0x3000 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF)
           || (c >= 0x20000 && c <= 0x3FFFF);
}

void space_by_glyphs(std::span<Word> line, const std::vector<PageRect>& glyphs)
{
    if (line.size() < 2)
        return;
    std::u32string chars;
    std::vector<std::size_t> starts; // each word's first character
    GlyphLine under;
    PageRect span = {line.front().x0, line.front().top, line.front().x1, line.front().bottom};
    for (const Word& w : line) {
        starts.push_back(chars.size());
        chars += utf8_decode(w.text);
        span = {std::min(span.x0, w.x0), std::min(span.top, w.top), std::max(span.x1, w.x1),
                std::max(span.bottom, w.bottom)};
    }
    // OCR's boxes may stop short of the glyphs at either end.
    const double reach = span.height();
    for (const PageRect& g : glyphs) {
        const double y = (g.top + g.bottom) / 2;
        if (span.top <= y && y <= span.bottom && span.x0 - reach <= middle(g) && middle(g) <= span.x1 + reach)
            under.glyphs.push_back(g);
    }
    const std::vector<PageRect> cells = glyph_column_boxes(under);
    if (cells.size() != chars.size())
        return;
    double tallest = 0;
    for (std::size_t i = 0; i < chars.size(); ++i)
        if (is_cjk(chars[i]))
            tallest = std::max(tallest, cells[i].height());
    if (tallest <= 0)
        return;
    const double em = tallest / CJK_INK_SHARE;
    for (std::size_t j = 1; j < line.size(); ++j) {
        const std::size_t b = starts[j];
        if (b == 0 || b >= chars.size() || starts[j - 1] == b)
            continue;
        line[j].space_before = space_between(chars[b - 1], cells[b - 1], chars[b], cells[b], em);
    }
}

} // namespace korvane
