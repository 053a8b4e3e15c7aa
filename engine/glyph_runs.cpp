#include "engine/glyph_runs.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

namespace korvane {

namespace {

double glyph_size(const PageChar& ch)
{
    const double height = ch.bottom - ch.top;
    return ch.upright ? height : std::max(height, ch.x1 - ch.x0);
}

bool same_place(const PageChar& a, const PageChar& b)
{
    const double tolerance = DUPLICATE_DISTANCE * std::max(glyph_size(a), glyph_size(b));
    return std::abs(a.x0 - b.x0) <= tolerance && std::abs(a.top - b.top) <= tolerance
           && std::abs(a.x1 - b.x1) <= tolerance && std::abs(a.bottom - b.bottom) <= tolerance;
}

struct Step {
    double gap;
    double pitch;
};

// How the glyph at `i` follows the one before it, when both are upright glyphs of one run
// on one line.
std::optional<Step> step_to(const std::vector<PageChar>& chars, std::size_t i)
{
    if (i == 0 || i >= chars.size())
        return std::nullopt;
    const PageChar& previous = chars[i - 1];
    const PageChar& ch = chars[i];
    if (!ch.upright || !previous.upright || ch.run != previous.run || std::abs(ch.top - previous.top) > LINE_TOLERANCE)
        return std::nullopt;
    return Step{ch.x0 - previous.x1, ch.x0 - previous.x0};
}

} // namespace

void drop_duplicate_glyphs(std::vector<PageChar>& chars)
{
    // Sorted by character, then left edge, on keys packed into one word: a page's
    // glyphs are sorted once for every reader, so the comparison stays cheap.
    struct Key {
        std::uint64_t key;
        std::uint32_t index;
        bool operator<(const Key& other) const { return key != other.key ? key < other.key : index < other.index; }
    };
    std::vector<Key> order;
    order.reserve(chars.size());
    for (std::uint32_t i = 0; i < chars.size(); ++i) {
        const auto bits = std::bit_cast<std::uint32_t>(static_cast<float>(chars[i].x0));
        const std::uint32_t sortable = bits & 0x80000000u ? ~bits : bits | 0x80000000u;
        order.push_back({(std::uint64_t{chars[i].c} << 32) | sortable, i});
    }
    std::sort(order.begin(), order.end());
    std::vector<bool> dropped(chars.size(), false);
    for (std::size_t a = 0; a < order.size(); ++a) {
        const std::uint32_t i = order[a].index;
        const double reach = DUPLICATE_DISTANCE * glyph_size(chars[i]) * 2;
        for (std::size_t b = a + 1; b < order.size() && !dropped[i]; ++b) {
            const std::uint32_t j = order[b].index;
            if (chars[j].c != chars[i].c || chars[j].x0 - chars[i].x0 > reach)
                break;
            if (!dropped[j] && same_place(chars[i], chars[j]))
                dropped[std::max(i, j)] = true;
        }
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < chars.size(); ++i)
        if (!dropped[i])
            chars[kept++] = chars[i];
    chars.resize(kept);
}

void mark_letter_spacing(std::vector<PageChar>& chars)
{
    for (std::size_t i = 0; i < chars.size(); ++i) {
        PageChar& ch = chars[i];
        ch.spaced = false;
        const std::optional<Step> step = step_to(chars, i);
        const double size = ch.bottom - ch.top;
        if (!step || step->pitch <= 0 || step->gap > LARGEST_LETTER_SPACING * size)
            continue;
        // Positions come from single-precision matrices.
        const double slack = 0.01 * size;
        const auto same_gap = [&](const std::optional<Step>& other) {
            return other && std::abs(other->gap - step->gap) <= slack;
        };
        const auto same_pitch = [&](const std::optional<Step>& other) {
            return other && std::abs(other->pitch - step->pitch) <= slack;
        };
        const std::optional<Step> before = step_to(chars, i - 1);
        const std::optional<Step> after = step_to(chars, i + 1);
        // Gaps as wide as a space beside glyphs set close, off any regular pitch, are word
        // spaces around a word of one letter ("Door 1 OPEN"), even when the two are equal.
        const auto word_space = [&](const std::optional<Step>& s) {
            return s && ch.space > 0 && s->gap >= SPACE_GAP_SHARE * ch.space;
        };
        if (word_space(step) && ((before && !word_space(before)) || (after && !word_space(after)))
            && !same_pitch(before) && !same_pitch(after))
            continue;
        ch.spaced =
            (!before && !after) || same_gap(before) || same_gap(after) || same_pitch(before) || same_pitch(after);
    }
}

} // namespace korvane
