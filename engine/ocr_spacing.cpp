#include "engine/ocr_spacing.h"

#include "engine/glyph_lines.h"
#include "engine/utf8.h"

#include <algorithm>
#include <optional>
#include <string>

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

// An underscore's top lies below the foot of the line's other glyphs, or above it by no
// more than this share of the tallest of them (Japanese glyphs reach below the baseline).
constexpr double UNDERSCORE_RISE = 0.15;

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

bool flat(const PageRect& r)
{
    return r.x1 - r.x0 >= FLAT_GLYPH_RATIO * r.height();
}

// Which of the cells are underscores that OCR dropped, matching the others to the
// characters read in turn; none when they do not match. An underscore is a flat glyph
// whose top lies at the foot of the line's other glyphs; a hyphen, as flat, lies higher.
std::optional<std::vector<bool>> dropped_underscores(const std::u32string& chars, const std::vector<PageRect>& cells)
{
    double foot = 0;
    double tallest = 0;
    for (const PageRect& c : cells)
        if (!flat(c)) {
            foot = std::max(foot, c.bottom);
            tallest = std::max(tallest, c.height());
        }
    std::vector<bool> dropped(cells.size(), false);
    std::size_t k = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (k < chars.size() && chars[k] != U'_' && flat(cells[i])
            && cells[i].top >= foot - UNDERSCORE_RISE * tallest) {
            dropped[i] = true;
            continue;
        }
        if (k == chars.size())
            return std::nullopt;
        ++k;
    }
    if (k != chars.size())
        return std::nullopt;
    return dropped;
}

} // namespace

bool is_cjk(char32_t c)
{
    return (c >= 0x3000 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF)
           || (c >= 0x20000 && c <= 0x3FFFF);
}

void space_by_glyphs(std::span<Word> line, const std::vector<PageRect>& glyphs)
{
    if (line.empty())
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
        if (span.top <= y && y <= span.bottom + reach / 2 && span.x0 - reach <= middle(g)
            && middle(g) <= span.x1 + reach)
            under.glyphs.push_back(g);
    }
    const std::vector<PageRect> cells = glyph_column_boxes(under);
    const std::optional<std::vector<bool>> dropped = dropped_underscores(chars, cells);
    if (!dropped)
        return;
    // The cells of the characters read, in order.
    std::vector<PageRect> read;
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (!(*dropped)[i])
            read.push_back(cells[i]);
    double tallest = 0;
    for (std::size_t i = 0; i < chars.size(); ++i)
        if (is_cjk(chars[i]))
            tallest = std::max(tallest, read[i].height());
    if (tallest <= 0)
        return;
    const double em = tallest / CJK_INK_SHARE;
    for (std::size_t j = 1; j < line.size(); ++j) {
        const std::size_t b = starts[j];
        if (b == 0 || b >= chars.size() || starts[j - 1] == b)
            continue;
        line[j].space_before = space_between(chars[b - 1], read[b - 1], chars[b], read[b], em);
    }
    // Each underscore dropped goes back before the character whose cell follows it.
    std::vector<bool> before(chars.size() + 1, false);
    for (std::size_t i = 0, k = 0; i < cells.size(); ++i) {
        if ((*dropped)[i])
            before[k] = true;
        else
            ++k;
    }
    for (std::size_t j = 0; j < line.size(); ++j) {
        const std::size_t end = j + 1 < line.size() ? starts[j + 1] : chars.size();
        std::u32string text;
        for (std::size_t k = starts[j]; k < end; ++k) {
            if (before[k] && k > 0) {
                text += U'_';
                if (k == starts[j])
                    line[j].space_before = false;
            }
            text += chars[k];
        }
        line[j].text = utf8_encode(text);
    }
}

} // namespace korvane
