#include "engine/ocr_spacing.h"

#include "engine/glyph_lines.h"
#include "engine/utf8.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <optional>
#include <string>

namespace korvane {

namespace {

// The ink of a Japanese glyph is about this share of its em; the tallest of a line's
// Japanese glyphs gives the em.
constexpr double CJK_INK_SHARE = 0.92;
// The tallest of a line of Latin glyphs is about this share of its em.
constexpr double LATIN_INK_SHARE = 0.95;
// A space is at least this share of an em wider than the gap that glyphs set solid leave:
// the narrowest spaces of Japanese fonts are about a quarter em.
constexpr double SPACE_EM = 0.12;
// Between two other glyphs (Latin, digits, punctuation), whose side bearings are small,
// the gap of ink that is a space.
constexpr double INK_SPACE_EM = 0.2;

// Half the cell that a letter-spaced font may centre a narrow bracket or slash in, and
// the widest such glyph, as shares of the em.
constexpr double CENTRED_PUNCT_EM = 0.25;

// A Japanese glyph whose ink is narrower than this share of the em is narrow, and this
// share of the room beside its ink may lie on the side it seems not to.
constexpr double NARROW_INK_SHARE = 0.8;
constexpr double NARROW_LEEWAY = 0.4;
// A cell taller than this many times the line's glyphs is no glyph's ink.
constexpr double MAX_GLYPH_GROWTH = 1.6;
// Latin glyphs set this far apart (a share of the em) and more, as a rule, are letter-spaced:
// type sets them within about a tenth of an em, KiCad's stroke font a sixth, LibreCAD's
// fonts a quarter and more.
constexpr double LETTER_SPACED_EM = 0.12;
// A font may draw its Japanese glyphs wider than tall (KiCad's, by a sixth): their pieces
// then lie side by side over more than the em that the line's height tells.
constexpr double WIDE_GLYPH_EM = 1.3;

// An underscore's top lies below the foot of the line's other glyphs, or above it by no
// more than this share of the tallest of them (Japanese glyphs reach below the baseline).
constexpr double UNDERSCORE_RISE = 0.15;

double middle(const PageRect& r)
{
    return (r.x0 + r.x1) / 2;
}

// Whether glyph `b` stands a space after glyph `a`, for characters `ca` and `cb`, in a
// font set as `setting` tells.
bool space_between(char32_t ca, const PageRect& a, char32_t cb, const PageRect& b, double em,
                   const ColumnSetting& setting)
{
    const double spacing = setting.spacing;
    const bool wide_a = is_cjk(ca);
    const bool wide_b = is_cjk(cb);
    // A letter-spaced font may draw a bracket or a slash in the middle of a cell of half
    // an em, far from the glyph beside it: its gap counts from that cell.
    const auto centred = [&](char32_t c, const PageRect& g) {
        return spacing > 0 && c < 0x80 && std::ispunct(static_cast<int>(c)) && g.x1 - g.x0 < CENTRED_PUNCT_EM * em;
    };
    // A Japanese glyph's cell is at least as wide as its ink.
    const double a_end = wide_a           ? std::max(middle(a) + em / 2, a.x1)
                         : centred(ca, a) ? middle(a) + CENTRED_PUNCT_EM * em
                                          : a.x1;
    const double b_start = wide_b           ? std::min(middle(b) - em / 2, b.x0)
                           : centred(cb, b) ? middle(b) - CENTRED_PUNCT_EM * em
                                            : b.x0;
    if (!wide_a && !wide_b)
        return b_start - a_end >= (INK_SPACE_EM + spacing) * em;
    // A narrow kana's ink (ト, ッ) need not stand in the middle of its cell: between two
    // Japanese glyphs, part of the room around it may lie on either side.
    // Slanted, a glyph's ink box widens to where its top and its foot reach, and its
    // middle moves off its cell's by up to half the slant of an em.
    double leeway = 0;
    if (wide_a && wide_b) {
        for (const PageRect* g : {&a, &b})
            if (g->x1 - g->x0 < NARROW_INK_SHARE * em)
                leeway += NARROW_LEEWAY * (em - (g->x1 - g->x0)) / 2;
        leeway += std::abs(setting.slant) * em / 2;
    }
    return b_start - a_end - leeway >= (SPACE_EM + spacing) * em;
}

bool flat(const PageRect& r)
{
    return r.x1 - r.x0 >= FLAT_GLYPH_RATIO * r.height();
}

// The glyphs of a line matched to the characters read: each character's ink (the box
// around one glyph, or the pieces of one that stand apart, as a stroke font draws ル or
// 加 in strokes side by side), and the glyphs that no character was read for but that
// are known: an underscore that OCR dropped, or a glyph whose text the copy gives.
struct Restored {
    std::size_t before; // the character read that follows it; the count of them at the end
    std::u32string text;
    PageRect ink;
};
struct CellMatch {
    std::vector<PageRect> ink; // a box a character
    std::vector<Restored> restored; // left to right
    std::vector<std::size_t> underscores; // characters read for an underscore's glyph ("." for "_")
};

// The character that the copy gives for each cell: a word of `copied` whose characters
// are as many as the cells whose middles it holds gives them in turn; 0 for none.
std::vector<char32_t> copied_chars(const std::vector<PageRect>& cells, const Words& copied)
{
    std::vector<char32_t> known(cells.size(), 0);
    for (const Word& w : copied) {
        const std::u32string chars = utf8_decode(w.text);
        std::vector<std::size_t> held;
        for (std::size_t j = 0; j < cells.size(); ++j) {
            const double x = middle(cells[j]);
            const double y = (cells[j].top + cells[j].bottom) / 2;
            if (w.x0 <= x && x <= w.x1 && w.top <= y && y <= w.bottom)
                held.push_back(j);
        }
        if (held.size() == chars.size())
            for (std::size_t i = 0; i < held.size(); ++i)
                known[held[i]] = chars[i];
    }
    return known;
}

// Matches the cells to the characters read, in turn; none when they do not match. A
// character takes one cell, or several side by side within `widest` ems, joined where they lie
// nearest; of the ways to match, the one whose joined pieces leave the least room between
// them. An underscore is a flat glyph whose top lies at the foot of the line's other
// glyphs (a hyphen, as flat, lies higher); no character read for it, it was dropped. So
// was a glyph of `copied` that OCR read no character for.
std::optional<CellMatch> match_cells(const std::u32string& chars, const std::vector<PageRect>& drawn,
                                     const Words& copied, double widest, double slant)
{
    // The line's typical height by its taller glyphs, not its tallest: a cell may be far
    // taller than any glyph (the box of a blank drawn as a glyph of its own, which has no
    // ink), and many far lower (the pieces of a glyph, a scan's dots and strokes).
    std::vector<double> heights;
    for (const PageRect& c : drawn)
        if (!flat(c))
            heights.push_back(c.height());
    if (heights.empty())
        return std::nullopt;
    const auto upper = heights.begin() + static_cast<long>(3 * (heights.size() - 1) / 4);
    std::nth_element(heights.begin(), upper, heights.end());
    const double typical = *upper;
    std::vector<PageRect> cells;
    std::copy_if(drawn.begin(), drawn.end(), std::back_inserter(cells),
                 [&](const PageRect& c) { return c.height() <= MAX_GLYPH_GROWTH * typical; });
    double foot = 0;
    double tallest = 0;
    for (const PageRect& c : cells)
        if (!flat(c)) {
            foot = std::max(foot, c.bottom);
            tallest = std::max(tallest, c.height());
        }
    const std::size_t n = chars.size();
    const std::size_t m = cells.size();
    if (n == 0 || m < n)
        return std::nullopt;
    const double em = typical / CJK_INK_SHARE;
    // A slanted glyph's ink is wider than upright by its lean over its height.
    const double widest_ink = widest * em + std::abs(slant) * typical;
    const std::vector<char32_t> known = copied_chars(cells, copied);
    // A glyph of the copy was dropped only when OCR read fewer of its character than the
    // copy gives.
    const auto fewer_read = [&](char32_t c) {
        return std::count(chars.begin(), chars.end(), c) < std::count(known.begin(), known.end(), c);
    };
    const auto dropped_here = [&](std::size_t j, std::size_t k) {
        if (known[j] != 0)
            return (k == n || chars[k] != known[j]) && fewer_read(known[j]);
        return k < n && chars[k] != U'_' && flat(cells[j]) && cells[j].top >= foot - UNDERSCORE_RISE * tallest;
    };
    // ways[k][j]: the least room inside joined pieces matching k characters to j cells;
    // a join costs a little, so that a dropped underscore comes before joining.
    constexpr double JOIN_COST = 1e-3;
    constexpr double NONE = std::numeric_limits<double>::infinity();
    enum class Step : std::uint8_t { none, dropped, taken };
    struct Way {
        double cost = NONE;
        Step step = Step::none;
        std::size_t pieces = 0;
    };
    std::vector<std::vector<Way>> ways(n + 1, std::vector<Way>(m + 1));
    ways[0][0].cost = 0;
    for (std::size_t j = 0; j < m; ++j)
        for (std::size_t k = 0; k <= n; ++k) {
            const double here = ways[k][j].cost;
            if (here == NONE)
                continue;
            if (dropped_here(j, k) && here < ways[k][j + 1].cost)
                ways[k][j + 1] = {here, Step::dropped, 0};
            if (k == n)
                continue;
            double room = 0;
            for (std::size_t t = 1; j + t <= m; ++t) {
                // A glyph the copy gives is its character's alone.
                const char32_t copy = known[j + t - 1];
                if (copy != 0 && (t > 1 || chars[k] != copy))
                    break;
                const PageRect& last = cells[j + t - 1];
                // An underscore read is a flat glyph.
                if (chars[k] == U'_' && !flat(last))
                    break;
                if (t > 1) {
                    // Latin letters and digits are drawn whole; two such cells are two
                    // glyphs, or a glyph and a blank drawn as a glyph of its own.
                    if (!is_cjk(chars[k]) || flat(last) || last.x1 - cells[j].x0 > widest_ink)
                        break;
                    room += std::max(0.0, last.x0 - cells[j + t - 2].x1) / em + JOIN_COST;
                }
                if (here + room < ways[k + 1][j + t].cost)
                    ways[k + 1][j + t] = {here + room, Step::taken, t};
            }
        }
    if (ways[n][m].cost == NONE)
        return std::nullopt;
    CellMatch match{std::vector<PageRect>(n), {}, {}};
    for (std::size_t k = n, j = m; j > 0;) {
        const Way& way = ways[k][j];
        if (way.step == Step::dropped) {
            --j;
            // An underscore before the first character is a rule, not text.
            if (known[j] != 0 || k > 0)
                match.restored.push_back({k, std::u32string(1, known[j] != 0 ? known[j] : U'_'), cells[j]});
            continue;
        }
        PageRect box = cells[j - way.pieces];
        for (std::size_t i = j - way.pieces; i < j; ++i)
            box = around(box, cells[i]);
        match.ink[--k] = box;
        j -= way.pieces;
    }
    std::reverse(match.restored.begin(), match.restored.end());
    for (std::size_t k = 0; k < n; ++k)
        if (chars[k] != U'_' && !is_cjk(chars[k]) && flat(match.ink[k])
            && match.ink[k].top >= foot - UNDERSCORE_RISE * tallest)
            match.underscores.push_back(k);
    return match;
}

} // namespace

bool is_cjk(char32_t c)
{
    return (c >= 0x3000 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF)
           || (c >= 0x20000 && c <= 0x3FFFF);
}

namespace {

// One OCR text line with the glyphs under it matched to its characters.
struct MatchedLine {
    std::u32string chars;
    std::vector<std::size_t> starts; // each word's first character
    CellMatch match;
    double em = 0; // by its tallest Japanese glyph, else its tallest other

    // Where word `j`'s characters end, and what they are.
    std::size_t end(std::size_t j) const { return j + 1 < starts.size() ? starts[j + 1] : chars.size(); }
    std::u32string word(std::size_t j) const { return chars.substr(starts[j], end(j) - starts[j]); }
};

// `over`: from and to where the glyphs under the line lie, when wider than its words.
std::optional<MatchedLine> match_line(std::span<const Word> line, const std::vector<PageRect>& glyphs,
                                      const Words& copied = {}, double slant = 0, double widest = 1.0,
                                      std::pair<double, double> over = {})
{
    if (line.empty())
        return std::nullopt;
    MatchedLine out;
    GlyphLine under;
    PageRect span = {line.front().x0, line.front().top, line.front().x1, line.front().bottom};
    for (const Word& w : line) {
        out.starts.push_back(out.chars.size());
        out.chars += utf8_decode(w.text);
        span = around(span, {w.x0, w.top, w.x1, w.bottom});
    }
    // OCR's boxes may stop short of the glyphs at either end.
    const double reach = span.height();
    const double from = std::min(span.x0, over.first < over.second ? over.first : span.x0) - reach;
    const double to = std::max(span.x1, over.second) + reach;
    for (const PageRect& g : glyphs) {
        const double y = (g.top + g.bottom) / 2;
        if (span.top <= y && y <= span.bottom + reach / 2 && from <= middle(g) && middle(g) <= to)
            under.glyphs.push_back(g);
    }
    std::optional<CellMatch> match = match_cells(out.chars, glyph_column_boxes(under), copied, widest, slant);
    if (!match)
        return std::nullopt;
    out.match = std::move(*match);
    // By the tallest Japanese glyph; on a line without, by the tallest other, which
    // reaches from an ascender to a descender or is a capital.
    double tallest = 0;
    double tallest_other = 0;
    for (std::size_t i = 0; i < out.chars.size(); ++i) {
        double& of_kind = is_cjk(out.chars[i]) ? tallest : tallest_other;
        of_kind = std::max(of_kind, out.match.ink[i].height());
    }
    out.em = tallest > 0 ? tallest / CJK_INK_SHARE : tallest_other / LATIN_INK_SHARE;
    return out;
}

// The line matched with each Japanese glyph's pieces joined within an em, or, where they
// do not match so, within WIDE_GLYPH_EM: for spacing, not for telling readings apart
// (matches_glyphs, vote_by_glyphs), where pieces joined wider let a reading that dropped
// a character match.
std::optional<MatchedLine> match_line_of_any_width(std::span<const Word> line, const std::vector<PageRect>& glyphs,
                                                   const Words& copied = {}, double slant = 0)
{
    std::optional<MatchedLine> matched = match_line(line, glyphs, copied, slant);
    return matched ? matched : match_line(line, glyphs, copied, slant, WIDE_GLYPH_EM);
}

} // namespace

bool matches_glyphs(std::span<const Word> line, const std::vector<PageRect>& glyphs, const Words& copied,
                    std::pair<double, double> over, double slant)
{
    return match_line(line, glyphs, copied, slant, 1.0, over).has_value();
}

std::vector<PageRect> character_glyphs(std::span<const Word> line, const std::vector<PageRect>& glyphs,
                                       const Words& copied, double slant)
{
    std::optional<MatchedLine> matched = match_line(line, glyphs, copied, slant);
    return matched ? std::move(matched->match.ink) : std::vector<PageRect>{};
}

void vote_by_glyphs(std::span<Word> line, std::span<const int> confidences, const std::vector<LineReading>& others,
                    const std::vector<PageRect>& glyphs, const Words& copied, double slant)
{
    const std::optional<MatchedLine> matched = match_line(line, glyphs, copied, slant);
    if (!matched || others.empty())
        return;
    const std::u32string& chars = matched->chars;
    // Each glyph's readings: a character as sure as its word, and how many read it so.
    // Two views alike misread a glyph alike, so the surest reading counts before the most.
    struct Reading {
        char32_t c;
        int surest;
        int count;
    };
    std::vector<std::vector<Reading>> readings(chars.size());
    const auto count = [&](const MatchedLine& m, std::span<const int> sure) {
        for (std::size_t j = 0; j < m.starts.size(); ++j) {
            for (std::size_t k = m.starts[j]; k < m.end(j); ++k) {
                std::vector<Reading>& of = readings[k];
                const auto at = std::find_if(of.begin(), of.end(), [&](const Reading& r) { return r.c == m.chars[k]; });
                if (at == of.end())
                    of.push_back({m.chars[k], sure[j], 1});
                else
                    *at = {at->c, std::max(at->surest, sure[j]), at->count + 1};
            }
        }
    };
    count(*matched, confidences);
    for (const LineReading& other : others) {
        // A reading counts only where it parts the line into the same glyphs: one that
        // read a character more or less joined other pieces, and its characters stand
        // for other glyphs.
        const std::optional<MatchedLine> m = match_line(other.words, glyphs, copied, slant);
        if (m && m->match.ink == matched->match.ink)
            count(*m, other.confidences);
    }
    MatchedLine voted = *matched;
    for (std::size_t k = 0; k < chars.size(); ++k) {
        // The line's own reading comes first, so that it stays where no other is better.
        const Reading* best = &readings[k].front();
        for (const Reading& r : readings[k])
            if (r.surest > best->surest || (r.surest == best->surest && r.count > best->count))
                best = &r;
        voted.chars[k] = best->c;
    }
    if (voted.chars == chars)
        return;
    for (std::size_t j = 0; j < line.size(); ++j)
        line[j].text = utf8_encode(voted.word(j));
}

std::vector<std::size_t> join_split_lines(Words& words, std::vector<int>& lines)
{
    std::vector<int> ids; // in the order of their first words
    std::vector<PageRect> extents;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const Word& w = words[i];
        const auto at = std::find(ids.begin(), ids.end(), lines[i]);
        if (at == ids.end()) {
            ids.push_back(lines[i]);
            extents.push_back({w.x0, w.top, w.x1, w.bottom});
            continue;
        }
        PageRect& e = extents[static_cast<std::size_t>(at - ids.begin())];
        e = around(e, {w.x0, w.top, w.x1, w.bottom});
    }
    // Each line joins the first line before it that it shares half its height with.
    std::vector<std::size_t> joined(ids.size());
    bool any = false;
    for (std::size_t b = 0; b < ids.size(); ++b) {
        joined[b] = b;
        for (std::size_t a = 0; a < b && joined[b] == b; ++a) {
            const double shared =
                std::min(extents[a].bottom, extents[b].bottom) - std::max(extents[a].top, extents[b].top);
            if (shared >= 0.5 * std::min(extents[a].height(), extents[b].height())) {
                joined[b] = joined[a];
                any = true;
            }
        }
    }
    std::vector<std::size_t> order(words.size());
    std::iota(order.begin(), order.end(), 0);
    if (!any)
        return order;
    std::vector<PageRect> spans = extents; // of each joined line, at its first line's place
    for (std::size_t b = 0; b < ids.size(); ++b) {
        PageRect& span = spans[joined[b]];
        span = around(span, extents[b]);
    }
    std::vector<std::size_t> of(words.size()); // each word's joined line
    for (std::size_t i = 0; i < words.size(); ++i)
        of[i] = joined[static_cast<std::size_t>(std::find(ids.begin(), ids.end(), lines[i]) - ids.begin())];
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return of[a] != of[b] ? of[a] < of[b] : words[a].x0 < words[b].x0;
    });
    Words kept;
    std::vector<int> kept_lines;
    std::vector<std::size_t> was;
    for (const std::size_t i : order) {
        const Word& w = words[i];
        const bool piece = std::any_of(order.begin(), order.end(), [&](std::size_t j) {
            const Word& o = words[j];
            return lines[j] != lines[i] && of[j] == of[i] && o.x0 <= w.x0 && w.x1 <= o.x1 && o.x1 - o.x0 > w.x1 - w.x0;
        });
        if (piece)
            continue;
        kept.push_back(w);
        kept.back().top = spans[of[i]].top;
        kept.back().bottom = spans[of[i]].bottom;
        kept_lines.push_back(ids[of[i]]);
        was.push_back(i);
    }
    words = std::move(kept);
    lines = std::move(kept_lines);
    return was;
}

double letter_spacing(std::span<const std::span<const Word>> lines, const std::vector<PageRect>& glyphs)
{
    std::vector<double> least; // of each line's gaps between Latin glyphs
    for (const std::span<const Word> words : lines) {
        const std::optional<MatchedLine> line = match_line_of_any_width(words, glyphs);
        if (!line || line->em <= 0)
            continue;
        std::vector<double> gaps;
        const std::vector<PageRect>& ink = line->match.ink;
        for (std::size_t k = 1; k < line->chars.size(); ++k)
            if (!is_cjk(line->chars[k - 1]) && !is_cjk(line->chars[k]))
                gaps.push_back((ink[k].x0 - ink[k - 1].x1) / line->em);
        if (gaps.size() >= 2)
            least.push_back(*std::min_element(gaps.begin(), gaps.end()));
    }
    if (least.empty())
        return 0;
    std::nth_element(least.begin(), least.begin() + static_cast<long>(least.size() / 2), least.end());
    const double spacing = least[least.size() / 2];
    return spacing >= LETTER_SPACED_EM ? spacing : 0;
}

void space_by_glyphs(std::span<Word> line, const std::vector<PageRect>& glyphs, const ColumnSetting& setting,
                     const Words& copied)
{
    const std::optional<MatchedLine> matched = match_line_of_any_width(line, glyphs, copied, setting.slant);
    if (!matched)
        return;
    const std::u32string& chars = matched->chars;
    const std::vector<std::size_t>& starts = matched->starts;
    const std::vector<PageRect>& read = matched->match.ink; // the cell of each character read
    const double em = matched->em;
    if (em <= 0)
        return;
    // The glyphs put back, joined where they stand before the same character.
    std::vector<Restored> restored;
    for (const Restored& r : matched->match.restored) {
        if (!restored.empty() && restored.back().before == r.before) {
            Restored& last = restored.back();
            last.text += r.text;
            last.ink = around(last.ink, r.ink);
        } else {
            restored.push_back(r);
        }
    }
    std::vector<std::u32string> texts;
    for (std::size_t j = 0; j < line.size(); ++j)
        texts.push_back(matched->word(j));
    // The word that holds character k; words read empty hold none.
    const auto word_of = [&](std::size_t k) {
        return static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), k) - starts.begin()) - 1;
    };
    // A character read for an underscore's glyph ("." at the line's foot, flat) is one.
    for (const std::size_t k : matched->match.underscores)
        texts[word_of(k)][k - starts[word_of(k)]] = U'_';
    for (std::size_t j = 1; j < line.size(); ++j) {
        const std::size_t b = starts[j];
        if (b == 0 || b >= chars.size() || starts[j - 1] == b)
            continue;
        line[j].space_before = space_between(chars[b - 1], read[b - 1], chars[b], read[b], em, setting);
    }
    // Each glyph put back goes into the word it stands in, or between two words into the
    // nearer, the blank to the other told across it. Right to left, so that the places
    // of the characters before stay.
    for (auto r = restored.rbegin(); r != restored.rend(); ++r) {
        const std::size_t k = r->before;
        const char32_t first = r->text.front();
        const char32_t last = r->text.back();
        if (k == 0) {
            texts[0].insert(0, r->text);
            continue;
        }
        const std::size_t a = word_of(k - 1);
        if (k == chars.size()) {
            texts[a] += r->text;
            continue;
        }
        const std::size_t b = word_of(k);
        if (a == b) {
            texts[a].insert(k - starts[a], r->text);
            continue;
        }
        const double after = r->ink.x0 - read[k - 1].x1;
        const double before = read[k].x0 - r->ink.x1;
        if (after <= before) {
            texts[a] += r->text;
            line[b].space_before = space_between(last, r->ink, chars[k], read[k], em, setting);
        } else {
            texts[b].insert(0, r->text);
            line[b].space_before = space_between(chars[k - 1], read[k - 1], first, r->ink, em, setting);
        }
    }
    for (std::size_t j = 0; j < line.size(); ++j)
        line[j].text = utf8_encode(texts[j]);
}

} // namespace korvane
