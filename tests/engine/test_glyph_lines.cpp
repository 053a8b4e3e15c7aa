#include "engine/glyph_lines.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

const PageRect COLUMN{50, 40, 150, 560};

TEST(GlyphBoxes, KeepsGlyphSizedPathsStartingInTheColumn)
{
    const std::vector<PageRect> drawn = {
        {60, 70, 66, 80}, // a glyph
        {50, 60, 470, 60.5}, // a row's rule
        {50, 60, 50.5, 540}, // the column's frame
        {160, 70, 166, 80}, // a glyph of the comments
        {145, 70, 152, 80}, // a glyph running out of the column on the right
    };
    const std::vector<PageRect> boxes = glyph_boxes(drawn, COLUMN);
    EXPECT_EQ(boxes, (std::vector<PageRect>{drawn[0], drawn[4]}));
    EXPECT_DOUBLE_EQ(median_height(boxes), 10);
    EXPECT_DOUBLE_EQ(median_height({}), 0);
}

TEST(GlyphLines, GroupsGlyphsByTheirHeightAndOrdersTheLinesTopDown)
{
    // Two rows given bottom row first; the lower one has a glyph with a descender and a
    // short one (a hyphen-like stroke) in its middle.
    const std::vector<PageRect> glyphs = {
        {60, 100, 66, 110}, {68, 100, 74, 112.5}, {76, 104, 80, 106}, {60, 70, 66, 80}, {68, 70, 74, 80},
    };
    const std::vector<GlyphLine> lines = glyph_lines(glyphs);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].box, (PageRect{60, 70, 74, 80}));
    EXPECT_EQ(lines[0].glyphs.size(), 2u);
    EXPECT_EQ(lines[1].box, (PageRect{60, 100, 80, 112.5}));
    EXPECT_EQ(lines[1].glyphs.size(), 3u);
}

struct ColumnCase {
    const char* name;
    std::vector<PageRect> glyphs;
    std::size_t columns;
};

class GlyphColumns : public testing::TestWithParam<ColumnCase> { };

TEST_P(GlyphColumns, CountsTheGlyphsSideBySide)
{
    EXPECT_EQ(glyph_columns({{}, GetParam().glyphs}), GetParam().columns);
}

INSTANTIATE_TEST_SUITE_P(Lines, GlyphColumns,
                         testing::Values(ColumnCase{"Apart", {{60, 70, 66, 80}, {68, 70, 74, 80}, {76, 70, 82, 80}}, 3},
                                         ColumnCase{"Touching", {{60, 70, 66, 80}, {66, 70, 72, 80}}, 2},
                                         // A slanted 4 reaching over the A beside it.
                                         ColumnCase{"Kerned", {{60, 70, 67, 80}, {66, 70, 72, 80}}, 2},
                                         // A glyph drawn as a stem and a bar across it, and one drawn as two halves.
                                         ColumnCase{
                                             "StrokesOfOneGlyph",
                                             {{62, 70, 63, 80}, {60, 74, 66, 75}, {70, 70, 74, 80}, {71, 70, 75, 80}},
                                             2},
                                         ColumnCase{"GivenOutOfOrder", {{76, 70, 82, 80}, {60, 70, 66, 80}}, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeepOnlyGlyphs, WhitensWhatNoGlyphCovers)
{
    // At 72 dpi a pixel is a point: a black 20 x 10 clip from (100, 200) with one glyph.
    GrayImage image{20, 10, std::vector<std::uint8_t>(200, 0)};
    keep_only_glyphs(image, {100, 200, 120, 210}, 72, {{105, 202, 110, 207}});
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // The glyph keeps a pixel of room on every side.
            const bool kept = x >= 4 && x < 11 && y >= 1 && y < 8;
            EXPECT_EQ(image.pixels[static_cast<std::size_t>(y * image.width + x)], kept ? 0 : 255) << x << "," << y;
        }
}

TEST(ThickenStrokes, GrowsAStrokeByAPixelOnEverySideAndKeepsItsShade)
{
    // A grey one-pixel stroke down column 2 of a 5 x 4 white image, and a dark dot.
    GrayImage image{5, 4, std::vector<std::uint8_t>(20, 255)};
    for (int y = 0; y < 4; ++y)
        image.pixels[static_cast<std::size_t>(y * 5 + 2)] = 100;
    image.pixels[0] = 0;
    thicken_strokes(image);
    const std::vector<std::uint8_t> expected = {
        0,   0,   100, 100, 255, //
        0,   0,   100, 100, 255, //
        255, 100, 100, 100, 255, //
        255, 100, 100, 100, 255, //
    };
    EXPECT_EQ(image.pixels, expected);
}

} // namespace
} // namespace korvane
