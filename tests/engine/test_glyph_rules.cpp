// The rules that decide which glyphs of a page count and how they join: covering fills,
// duplicates and letter spacing, on glyph lists given in points.

#include "engine/glyph_cover.h"
#include "engine/glyph_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace korvane {
namespace {

// An upright glyph of size 10 and width 5 whose box starts at (x, 100).
PageChar glyph(char32_t c, double x, int run = 1, double top = 100)
{
    return PageChar{c, x, x + 5, top, top + 10, true, 0, run};
}

FilledArea polygon(std::vector<PagePoint> points, bool even_odd = false)
{
    return FilledArea{{std::move(points)}, even_odd};
}

TEST(CoversGlyph, OnlyAShapeThatHoldsTheWholeBox)
{
    const PageChar g = glyph('A', 10);
    const FilledArea square = polygon({{0, 90}, {30, 90}, {30, 120}, {0, 120}});
    const FilledArea exact = polygon({{10, 100}, {15, 100}, {15, 110}, {10, 110}});
    const FilledArea half = polygon({{0, 90}, {12, 90}, {12, 120}, {0, 120}});
    // An L whose corners hold all four of the box's corners, with its notch cutting the box.
    const FilledArea notched =
        polygon({{0, 90}, {30, 90}, {30, 120}, {14, 120}, {14, 105}, {12, 105}, {12, 120}, {0, 120}});
    FilledArea ring{{{{0, 90}, {30, 90}, {30, 120}, {0, 120}}, {{5, 95}, {25, 95}, {25, 115}, {5, 115}}}, true};

    EXPECT_TRUE(covers_glyph(square, g));
    EXPECT_TRUE(covers_glyph(exact, g));
    EXPECT_FALSE(covers_glyph(half, g));
    EXPECT_FALSE(covers_glyph(notched, g));
    EXPECT_FALSE(covers_glyph(ring, g)) << "the glyph shows through the hole";
    ring.even_odd = false;
    EXPECT_TRUE(covers_glyph(ring, g)) << "the inner contour winds the same way: non-zero fills the hole";
}

std::string text(const std::vector<PageChar>& chars)
{
    std::string out;
    for (const PageChar& c : chars)
        out += static_cast<char>(c.c);
    return out;
}

TEST(DropDuplicateGlyphs, KeepsTheFirstOfOneCharacterAtOnePlace)
{
    std::vector<PageChar> chars = {
        glyph('B', 10),   glyph('0', 15), glyph('0', 20), glyph('B', 10), glyph('0', 15.2, 1, 100.2),
        glyph('0', 21.6), glyph('X', 10)};
    drop_duplicate_glyphs(chars);
    // The second B and the 0 moved by 0.2 points go; the 0 1.6 points on is another glyph.
    EXPECT_EQ(text(chars), "B000X");
    EXPECT_DOUBLE_EQ(chars[3].x0, 21.6);
}

// Copies a point apart, each within reach of the next (size 10: 1.5 points) but the outer
// ones not of each other: which survive depends on the order the pass meets them in, and a
// faster pass must keep the same ones.
TEST(DropDuplicateGlyphs, KeepsTheSameGlyphsOfAChain)
{
    struct Case {
        const char* what;
        std::vector<double> lefts; // in drawing order
        std::vector<double> kept;
    };
    const Case cases[] = {
        {"drawn moving right", {8, 9, 10}, {8, 10}}, {"drawn moving left", {10, 9, 8}, {10}},
        {"drawn from the middle", {9, 8, 10}, {9}},  {"four moving right", {8, 9, 10, 11}, {8, 10}},
        {"four moving left", {11, 10, 9, 8}, {11}},
    };
    for (const Case& c : cases) {
        std::vector<PageChar> chars;
        for (const double left : c.lefts)
            chars.push_back(glyph('A', left));
        drop_duplicate_glyphs(chars);
        std::vector<double> kept;
        for (const PageChar& ch : chars)
            kept.push_back(ch.x0);
        EXPECT_EQ(kept, c.kept) << c.what;
    }
}

// The rule itself, pair by pair: a glyph goes when an earlier glyph that stays shows the
// same character with every edge within DUPLICATE_DISTANCE of the larger one's size.
std::string kept_by_the_rule(const std::vector<PageChar>& chars)
{
    const auto size = [](const PageChar& g) {
        return g.upright ? g.bottom - g.top : std::max(g.bottom - g.top, g.x1 - g.x0);
    };
    std::vector<PageChar> kept;
    std::string out;
    for (const PageChar& g : chars) {
        const bool again = std::any_of(kept.begin(), kept.end(), [&](const PageChar& k) {
            const double tolerance = DUPLICATE_DISTANCE * std::max(size(g), size(k));
            return k.c == g.c && std::abs(k.x0 - g.x0) <= tolerance && std::abs(k.x1 - g.x1) <= tolerance
                   && std::abs(k.top - g.top) <= tolerance && std::abs(k.bottom - g.bottom) <= tolerance;
        });
        if (!again) {
            kept.push_back(g);
            out += std::to_string(&g - chars.data()) + " ";
        }
    }
    return out;
}

// Glyphs near one another in size and place, across the powers of two and the cell
// borders of any grid, upright and turned: the same glyphs go as by the rule pair by pair.
TEST(DropDuplicateGlyphs, FindsEveryPairTheRuleJoins)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<PageChar> chars;
    for (int base = 0; base < 300; ++base) {
        const double size = std::ldexp(0.75 + 0.5 * unit(random), static_cast<int>(unit(random) * 6)); // 0.75 to 40
        const double x = unit(random) * 40;
        const double top = unit(random) * 40;
        const bool upright = unit(random) < 0.7;
        const char32_t c = unit(random) < 0.5 ? U'X' : U'.';
        for (int copy = 0; copy < 4; ++copy) {
            const auto near = [&](double at) { return at + (unit(random) - 0.5) * 0.45 * size; };
            const double x0 = near(x);
            const double y0 = near(top);
            const double width = size * (upright ? 0.6 : 0.6 + 0.8 * unit(random)) * (0.85 + 0.3 * unit(random));
            chars.push_back(PageChar{c, x0, x0 + width, y0, y0 + size * (0.85 + 0.3 * unit(random)), upright, 0, 1});
        }
    }
    std::vector<PageChar> dropped = chars;
    drop_duplicate_glyphs(dropped);
    std::string left;
    for (const PageChar& g : dropped)
        for (std::size_t i = 0; i < chars.size(); ++i)
            if (chars[i].x0 == g.x0 && chars[i].top == g.top && chars[i].c == g.c)
                left += std::to_string(i) + " ";
    EXPECT_EQ(left, kept_by_the_rule(chars));
    EXPECT_LT(dropped.size(), chars.size() * 3 / 4) << "the cases hold duplicates";
    EXPECT_GT(dropped.size(), chars.size() / 4) << "and glyphs that are not";
}

// A page's glyphs of every kind of character, left of the origin and right of it, drawn in
// no order and each a few times within a tenth of its size: the pass sorts them by
// character and left edge, and must still keep exactly the first of each.
TEST(DropDuplicateGlyphs, KeepsTheFirstWhateverTheCharacterAndSide)
{
    const char32_t characters[] = {U'0', U'X', U'\u3042', U'\u6F22', U'\uFF21', U'\U0001F600', U'\U0010FFFD'};
    std::mt19937 random(11);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<PageChar> chars;
    for (int base = 0; base < 400; ++base) {
        const char32_t c = characters[base % std::size(characters)];
        const double x = (unit(random) - 0.5) * 2000;
        const double top = unit(random) * 1000;
        const int copies = 1 + base % 3;
        for (int copy = 0; copy < copies; ++copy) {
            const auto near = [&](double at) { return at + (unit(random) - 0.5) * 0.1 * 10; };
            chars.push_back(glyph(c, near(x), 1, near(top)));
        }
    }
    chars.push_back(glyph(U'0', -0.0));
    chars.push_back(glyph(U'0', 0.0)); // the same place as the one before
    std::shuffle(chars.begin(), chars.end(), random);
    ASSERT_LT(chars.size(), 2048u) << "one page's worth, sorted as one";
    // An upright glyph's line number plays no part in the pass: here it names the glyph.
    for (std::size_t i = 0; i < chars.size(); ++i)
        chars[i].line = static_cast<int>(i);
    std::vector<PageChar> dropped = chars;
    drop_duplicate_glyphs(dropped);
    std::string left;
    for (const PageChar& g : dropped)
        left += std::to_string(g.line) + " ";
    EXPECT_EQ(left, kept_by_the_rule(chars));
    EXPECT_EQ(dropped.size(), 401u);
}

std::vector<bool> spaced(std::vector<PageChar> chars)
{
    mark_letter_spacing(chars);
    std::vector<bool> marks;
    for (const PageChar& c : chars)
        marks.push_back(c.spaced);
    return marks;
}

TEST(MarkLetterSpacing, JoinsARegularPitchButNotAJumpOrAnotherRun)
{
    // Half-width glyphs on a 10-point pitch: gaps of 5 points.
    EXPECT_EQ(spaced({glyph('B', 0), glyph('1', 10), glyph('8', 20), glyph('0', 30)}),
              (std::vector<bool>{false, true, true, true}));
    // The same pitch, then a jump of 8 points to the next column, spaced in its turn.
    EXPECT_EQ(spaced({glyph('Y', 0), glyph('0', 10), glyph('2', 20), glyph('V', 33), glyph('A', 43), glyph('L', 53)}),
              (std::vector<bool>{false, true, true, false, true, true}));
    // A second run, or a gap wider than the glyph's size, is never letter spacing.
    EXPECT_EQ(spaced({glyph('X', 0), glyph('1', 10, 2)}), (std::vector<bool>{false, false}));
    EXPECT_EQ(spaced({glyph('X', 0), glyph('1', 16)}), (std::vector<bool>{false, false}));
    // Two glyphs alone in their run have no pitch to compare with.
    EXPECT_EQ(spaced({glyph('X', 0), glyph('1', 9)}), (std::vector<bool>{false, true}));
}

} // namespace
} // namespace korvane
