#include "engine/glyph_runs.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace korvane {

namespace {

double glyph_size(const PageChar& ch)
{
    const double height = ch.bottom - ch.top;
    return ch.upright ? height : std::max(height, ch.x1 - ch.x0);
}

// What telling two glyphs at one place looks at.
struct Place {
    double x0, top, x1, bottom, size;
};

Place place_of(const PageChar& ch)
{
    return {ch.x0, ch.top, ch.x1, ch.bottom, glyph_size(ch)};
}

bool same_place(const Place& a, const Place& b)
{
    const double tolerance = DUPLICATE_DISTANCE * std::max(a.size, b.size);
    return std::abs(a.x0 - b.x0) <= tolerance && std::abs(a.top - b.top) <= tolerance
           && std::abs(a.x1 - b.x1) <= tolerance && std::abs(a.bottom - b.bottom) <= tolerance;
}

bool same_place(const PageChar& a, const PageChar& b)
{
    return same_place(place_of(a), place_of(b));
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

// A place on the grid of drop_duplicate_glyphs: a character, a size class and a cell.
struct Cell {
    char32_t c;
    int size_class;
    std::int64_t x;
    std::int64_t y;
    bool operator==(const Cell&) const = default;
};

// The kept glyphs of each cell, as the first one of a list: an open-addressing table,
// one probe for most cells, which a page of a million glyphs asks a dozen million times.
class CellTable final {
public:
    static constexpr std::uint32_t NONE = UINT32_MAX;

    /// Room for `count` cells without growing.
    void reserve(std::size_t count)
    {
        std::size_t slots = 1024;
        while (slots < 2 * count)
            slots *= 2;
        if (slots > slots_.size()) {
            slots_.assign(slots, Slot{});
            marks_.assign(slots * MARKS_PER_SLOT / 64, 0);
            used_ = 0;
        }
    }

    /// The first kept glyph of the cell, or NONE.
    std::uint32_t first(const Cell& cell) const
    {
        if (slots_.empty())
            return NONE;
        const std::size_t h = hash(cell);
        if (!marked(h))
            return NONE;
        for (std::size_t i = h & mask(); slots_[i].first != NONE; i = (i + 1) & mask())
            if (slots_[i].cell == cell)
                return slots_[i].first;
        return NONE;
    }

    /// Makes `glyph` the cell's first and returns the one it follows, or NONE.
    std::uint32_t push(const Cell& cell, std::uint32_t glyph)
    {
        if (2 * (used_ + 1) > slots_.size())
            grow();
        const std::size_t h = hash(cell);
        mark(h);
        std::size_t i = h & mask();
        while (slots_[i].first != NONE && !(slots_[i].cell == cell))
            i = (i + 1) & mask();
        const std::uint32_t before = slots_[i].first;
        used_ += before == NONE ? 1 : 0;
        slots_[i] = {cell, glyph};
        return before;
    }

private:
    struct Slot {
        Cell cell{};
        std::uint32_t first = NONE;
    };

    // splitmix64's mixing, part by part.
    static std::uint64_t mixed(std::uint64_t z)
    {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    static std::size_t hash(const Cell& cell)
    {
        std::uint64_t h = mixed((std::uint64_t{cell.c} << 32) ^ static_cast<std::uint32_t>(cell.size_class));
        h = mixed(h ^ static_cast<std::uint64_t>(cell.x));
        return static_cast<std::size_t>(mixed(h ^ static_cast<std::uint64_t>(cell.y)));
    }
    std::size_t mask() const { return slots_.size() - 1; }
    // Most cells asked for hold nothing; a bit each, a few bits a slot, answers that from
    // the cache instead of from the table.
    std::size_t mark_of(std::size_t h) const { return (h >> 32) & (marks_.size() * 64 - 1); }
    bool marked(std::size_t h) const { return (marks_[mark_of(h) / 64] >> (mark_of(h) % 64)) & 1; }
    void mark(std::size_t h) { marks_[mark_of(h) / 64] |= std::uint64_t{1} << (mark_of(h) % 64); }
    void grow()
    {
        std::vector<Slot> old =
            std::exchange(slots_, std::vector<Slot>(std::max<std::size_t>(1024, 2 * slots_.size())));
        marks_.assign(slots_.size() * MARKS_PER_SLOT / 64, 0);
        for (const Slot& slot : old) {
            if (slot.first == NONE)
                continue;
            mark(hash(slot.cell));
            std::size_t i = hash(slot.cell) & mask();
            while (slots_[i].first != NONE)
                i = (i + 1) & mask();
            slots_[i] = slot;
        }
    }

    static constexpr std::size_t MARKS_PER_SLOT = 4;
    std::vector<Slot> slots_;
    std::vector<std::uint64_t> marks_;
    std::size_t used_ = 0;
};

// Time in proportion to the glyphs, however many stand in one column or at one place.
void drop_duplicates_on_grid(std::vector<PageChar>& chars)
{
    // Glyphs at one place have their edges within DUPLICATE_DISTANCE of the larger one's
    // size of each other, so their extents, max(width, height), differ by at most twice
    // that: less than a factor of two. Each kept glyph goes on a grid of its character and
    // size class (a power of two) whose cells are twice as wide as that distance can be,
    // and each glyph looks for kept ones only in the two by two cells around its corner in
    // its own class and the neighbouring one its size may share: time in proportion to the
    // glyphs, however many stand in one column or at one place, and memory in proportion to
    // those kept.
    constexpr int TABLED_CLASSES = 64;
    constexpr double CELL_PER_CLASS = DUPLICATE_DISTANCE * 2 / (1 - 2 * DUPLICATE_DISTANCE);
    constexpr double NEAREST_RATIO = (1 - 2 * DUPLICATE_DISTANCE) / 1.001; // a little slack for rounding
    const auto extent = [](const PageChar& ch) { return std::max(ch.x1 - ch.x0, ch.bottom - ch.top); };
    // frexp's exponent, read from the number's bits where it is a normal one.
    const auto size_class = [&](const PageChar& ch) {
        const double e = extent(ch);
        const auto biased = static_cast<int>((std::bit_cast<std::uint64_t>(e) >> 52) & 0x7FF);
        if (biased != 0 && biased != 0x7FF)
            return biased - 1022;
        int exponent = 0;
        std::frexp(e, &exponent);
        return exponent;
    };
    // 2 to the power of a class; glyphs of a page fall in a few classes, and the C library's
    // ldexp would take most of the time of a page of text.
    const auto power = [](int k) {
        static const auto POWERS = [] {
            std::array<double, 2 * TABLED_CLASSES + 1> powers{};
            for (int i = 0; i < static_cast<int>(powers.size()); ++i)
                powers[static_cast<std::size_t>(i)] = std::ldexp(1.0, i - TABLED_CLASSES);
            return powers;
        }();
        return k >= -TABLED_CLASSES && k <= TABLED_CLASSES ? POWERS[static_cast<std::size_t>(k + TABLED_CLASSES)]
                                                           : std::ldexp(1.0, k);
    };
    // The number of the cell of a class that holds a coordinate.
    const auto number = [&](double at, int in_class) {
        constexpr double FAR = 1e15; // beyond any page, and within std::int64_t
        const double cell = std::floor(at / (CELL_PER_CLASS * power(in_class)));
        return static_cast<std::int64_t>(std::isnan(cell) ? 0 : std::clamp(cell, -FAR, FAR));
    };

    // The kept glyphs of a cell as a list: its first one, then each one's next.
    CellTable first_kept;
    first_kept.reserve(chars.size());
    std::vector<std::uint32_t> next_kept;
    std::size_t kept = 0;
    // In drawing order, so the first of a set is the one kept.
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const PageChar ch = chars[i];
        const int own_class = size_class(ch);
        // A neighbouring class only where a glyph of it can be near enough in size.
        const int lowest = extent(ch) * NEAREST_RATIO < power(own_class - 1) ? own_class - 1 : own_class;
        const int highest = extent(ch) / NEAREST_RATIO >= power(own_class) ? own_class + 1 : own_class;
        bool again = false;
        for (int k = lowest; k <= highest && !again; ++k) {
            // How far a glyph of the class may stand: at most half a cell, often less.
            const double reach =
                std::min(CELL_PER_CLASS / 2 * power(k), DUPLICATE_DISTANCE * std::max(extent(ch), power(k)));
            for (std::int64_t y = number(ch.top - reach, k); y <= number(ch.top + reach, k) && !again; ++y) {
                for (std::int64_t x = number(ch.x0 - reach, k); x <= number(ch.x0 + reach, k) && !again; ++x) {
                    const std::uint32_t first = first_kept.first(Cell{ch.c, k, x, y});
                    for (std::uint32_t earlier = first; earlier != CellTable::NONE && !again;
                         earlier = next_kept[earlier])
                        again = same_place(chars[earlier], ch);
                }
            }
        }
        if (again)
            continue;
        const Cell own{ch.c, own_class, number(ch.x0, own_class), number(ch.top, own_class)};
        next_kept.push_back(first_kept.push(own, static_cast<std::uint32_t>(kept)));
        chars[kept++] = ch;
    }
    chars.resize(kept);
}

// Sorts keys by their bits from LOW up, a byte at a time from the least significant,
// skipping the bytes all keys share. Each pass keeps the order of equal bytes, so keys
// that differ only below LOW keep the order they come in. On a page's worth of keys it
// is a few times quicker than comparing them, whose outcome the processor cannot foresee.
template <int LOW>
void radix_sort(std::vector<std::uint64_t>& keys)
{
    constexpr int DIGITS = (64 - LOW + 7) / 8;
    std::array<std::array<std::uint32_t, 256>, DIGITS> counts{};
    const auto digit = [](std::uint64_t key, int d) { return (key >> (LOW + 8 * d)) & 0xFF; };
    for (const std::uint64_t key : keys)
        for (int d = 0; d < DIGITS; ++d)
            ++counts[static_cast<std::size_t>(d)][digit(key, d)];
    std::vector<std::uint64_t> other(keys.size());
    for (int d = 0; d < DIGITS; ++d) {
        std::array<std::uint32_t, 256>& count = counts[static_cast<std::size_t>(d)];
        if (count[digit(keys.front(), d)] == keys.size())
            continue;
        std::uint32_t start = 0;
        for (std::uint32_t& c : count)
            start += std::exchange(c, start);
        for (const std::uint64_t key : keys)
            other[count[digit(key, d)]++] = key;
        keys.swap(other);
    }
}

// The glyphs' numbers by character, then left edge as a float, then number.
std::vector<std::uint32_t> by_character_and_left_edge(const std::vector<PageChar>& chars)
{
    const auto key = [&](std::size_t i) {
        const auto bits = std::bit_cast<std::uint32_t>(static_cast<float>(chars[i].x0));
        const std::uint32_t sortable = bits & 0x80000000u ? ~bits : bits | 0x80000000u;
        return (std::uint64_t{chars[i].c} << 32) | sortable;
    };
    std::vector<std::uint32_t> order;
    order.reserve(chars.size());
    // A page's worth of glyphs has its number packed into the key's bits that a Unicode
    // character leaves free, so the sort compares and moves one word.
    constexpr int NUMBER_BITS = 11;
    constexpr int CHARACTER_BITS = 64 - 32 - NUMBER_BITS;
    if (chars.size() <= (std::size_t{1} << NUMBER_BITS)
        && std::all_of(chars.begin(), chars.end(), [](const PageChar& ch) { return ch.c < (1u << CHARACTER_BITS); })) {
        std::vector<std::uint64_t> packed;
        packed.reserve(chars.size());
        for (std::size_t i = 0; i < chars.size(); ++i)
            packed.push_back(key(i) << NUMBER_BITS | i);
        // In number order already: the number's bits need no pass.
        if (!packed.empty())
            radix_sort<NUMBER_BITS>(packed);
        for (const std::uint64_t k : packed)
            order.push_back(static_cast<std::uint32_t>(k & ((1u << NUMBER_BITS) - 1)));
        return order;
    }
    struct Key {
        std::uint64_t key;
        std::uint32_t index;
        bool operator<(const Key& other) const { return key != other.key ? key < other.key : index < other.index; }
    };
    std::vector<Key> keys;
    keys.reserve(chars.size());
    for (std::uint32_t i = 0; i < chars.size(); ++i)
        keys.push_back({key(i), i});
    std::sort(keys.begin(), keys.end());
    for (const Key& k : keys)
        order.push_back(k.index);
    return order;
}

// Sorted by character, then left edge, each glyph compared with the next ones of its
// character within reach: the quickest on pages as drawings are, but a column of one
// character at one left edge would compare every pair. Gives up, changing nothing, once
// the comparisons pass a few per glyph.
bool drop_duplicates_sorted(std::vector<PageChar>& chars)
{
    constexpr std::size_t COMPARISONS_PER_GLYPH = 16;
    const std::vector<std::uint32_t> order = by_character_and_left_edge(chars);
    // The glyphs in that order, with what the comparisons read, side by side in memory.
    struct Sorted {
        char32_t c;
        std::uint32_t index;
        Place place;
    };
    std::vector<Sorted> sorted;
    sorted.reserve(order.size());
    for (const std::uint32_t i : order)
        sorted.push_back({chars[i].c, i, place_of(chars[i])});
    std::vector<std::uint8_t> dropped(chars.size(), 0);
    std::size_t budget = COMPARISONS_PER_GLYPH * chars.size();
    for (std::size_t a = 0; a < sorted.size(); ++a) {
        const Sorted& first = sorted[a];
        if (dropped[first.index])
            continue;
        const double reach = DUPLICATE_DISTANCE * first.place.size * 2;
        for (std::size_t b = a + 1; b < sorted.size(); ++b) {
            const Sorted& next = sorted[b];
            if (next.c != first.c || next.place.x0 - first.place.x0 > reach)
                break;
            if (budget-- == 0)
                return false;
            if (!dropped[next.index] && same_place(first.place, next.place)) {
                dropped[std::max(first.index, next.index)] = 1;
                if (next.index < first.index)
                    break; // the first one went, and compares no further
            }
        }
    }
    const auto first_dropped = std::find(dropped.begin(), dropped.end(), 1);
    std::size_t kept = static_cast<std::size_t>(first_dropped - dropped.begin());
    for (std::size_t i = kept; i < chars.size(); ++i)
        if (!dropped[i])
            chars[kept++] = chars[i];
    chars.resize(kept);
    return true;
}

} // namespace

void drop_duplicate_glyphs(std::vector<PageChar>& chars)
{
    if (!drop_duplicates_sorted(chars))
        drop_duplicates_on_grid(chars);
}

void mark_letter_spacing(std::vector<PageChar>& chars)
{
    // Each step is looked at from the glyph before it, from its own and from the one
    // after: it is worked out once and passed along.
    std::optional<Step> before;
    std::optional<Step> step;
    std::optional<Step> after = step_to(chars, 0);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        before = std::exchange(step, std::exchange(after, step_to(chars, i + 1)));
        PageChar& ch = chars[i];
        ch.spaced = false;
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
