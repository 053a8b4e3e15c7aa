// The rules that decide which glyphs of a page count and how they join: covering fills,
// duplicates and letter spacing, on glyph lists given in points.

#include "engine/glyph_cover.h"
#include "engine/glyph_runs.h"

#include <gtest/gtest.h>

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
