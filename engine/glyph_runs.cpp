#include "engine/glyph_runs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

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
    // Glyphs at one place have their edges within DUPLICATE_DISTANCE of the larger one's
    // size of each other, so their extents, max(width, height), differ by at most twice
    // that: less than a factor of two. Each kept glyph goes on a grid of its character and
    // size class (a power of two) whose cells are no smaller than that distance, and each
    // glyph looks for kept ones only in the nine cells around its corner in its own and the
    // two neighbouring classes: time in proportion to the glyphs, however many stand in one
    // column or at one place, and memory in proportion to the glyphs kept.
    struct Cell {
        char32_t c;
        int size_class;
        std::int64_t x;
        std::int64_t y;
        bool operator==(const Cell&) const = default;
    };
    struct CellHash {
        std::size_t operator()(const Cell& cell) const
        {
            std::uint64_t h = (std::uint64_t{cell.c} << 8) ^ static_cast<std::uint32_t>(cell.size_class);
            for (const std::int64_t part : {cell.x, cell.y})
                h = (h ^ static_cast<std::uint64_t>(part)) * 0x9E3779B97F4A7C15u;
            return static_cast<std::size_t>(h ^ (h >> 29));
        }
    };
    constexpr double CELL_PER_CLASS = DUPLICATE_DISTANCE * 2 / (1 - 2 * DUPLICATE_DISTANCE);
    const auto size_class = [](const PageChar& ch) {
        int exponent = 0;
        std::frexp(std::max(ch.x1 - ch.x0, ch.bottom - ch.top), &exponent);
        return exponent;
    };
    const auto cell_at = [](const PageChar& ch, int size_class, int dx, int dy) {
        const double side = std::ldexp(CELL_PER_CLASS, size_class);
        constexpr double FAR = 1e15; // beyond any page, and within std::int64_t
        const auto number = [&](double at) {
            const double cell = std::floor(at / side);
            return static_cast<std::int64_t>(std::isnan(cell) ? 0 : std::clamp(cell, -FAR, FAR));
        };
        return Cell{ch.c, size_class, number(ch.x0) + dx, number(ch.top) + dy};
    };

    // In drawing order, so the first of a set is the one kept.
    std::unordered_map<Cell, std::vector<std::uint32_t>, CellHash> kept_at;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const PageChar ch = chars[i];
        const int own_class = size_class(ch);
        bool again = false;
        for (int k = own_class - 1; k <= own_class + 1 && !again; ++k) {
            for (int d = 0; d < 9 && !again; ++d) {
                const auto found = kept_at.find(cell_at(ch, k, d % 3 - 1, d / 3 - 1));
                if (found != kept_at.end())
                    again = std::any_of(found->second.begin(), found->second.end(),
                                        [&](std::uint32_t earlier) { return same_place(chars[earlier], ch); });
            }
        }
        if (again)
            continue;
        kept_at[cell_at(ch, own_class, 0, 0)].push_back(static_cast<std::uint32_t>(kept));
        chars[kept++] = ch;
    }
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
        const auto regular = [&](const std::optional<Step>& other) {
            return other
                   && (std::abs(other->gap - step->gap) <= slack || std::abs(other->pitch - step->pitch) <= slack);
        };
        const std::optional<Step> before = step_to(chars, i - 1);
        const std::optional<Step> after = step_to(chars, i + 1);
        ch.spaced = (!before && !after) || regular(before) || regular(after);
    }
}

} // namespace korvane
