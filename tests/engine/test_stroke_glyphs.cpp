#include "engine/stroke_glyphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace korvane {
namespace {

// How far a hairline's ink reaches beyond its lines, as MuPDF bounds it (LibreCAD's at
// its page scale), and a stroke of half a point.
constexpr double HAIRLINE = 0.06;
constexpr double WIDE = 0.25;

struct JoinCase {
    const char* name;
    std::vector<PageRect> pieces; // the paths' own boxes
    std::vector<PageRect> glyphs;
    double half_line = HAIRLINE; // how far the ink reaches beyond the lines
};

std::vector<PageRect> sorted(std::vector<PageRect> boxes)
{
    std::sort(boxes.begin(), boxes.end(), [](const PageRect& a, const PageRect& b) {
        return std::tie(a.x0, a.top, a.x1, a.bottom) < std::tie(b.x0, b.top, b.x1, b.bottom);
    });
    return boxes;
}

PageRect inked(const PageRect& r, double half_line)
{
    return {r.x0 - half_line, r.top - half_line, r.x1 + half_line, r.bottom + half_line};
}

class JoinStrokes : public testing::TestWithParam<JoinCase> { };

TEST_P(JoinStrokes, JoinsTheTouchingPiecesOfEachGlyph)
{
    std::vector<StrokedPath> pieces;
    for (const PageRect& p : GetParam().pieces)
        pieces.push_back({p, inked(p, GetParam().half_line)});
    std::vector<PageRect> glyphs;
    for (const PageRect& g : GetParam().glyphs)
        glyphs.push_back(inked(g, GetParam().half_line));
    EXPECT_EQ(sorted(join_strokes(pieces)), sorted(glyphs));
}

// A "D" as a CAD program strokes it: the stem, the top and foot bars (no height) and the
// bowl; the bars alone link the stem to the bowl.
const PageRect STEM{60, 70, 60, 77};
const PageRect TOP_BAR{60, 70, 62, 70};
const PageRect FOOT_BAR{60, 77, 62, 77};
const PageRect BOWL{62, 70, 64, 77};
const PageRect D{60, 70, 64, 77};

INSTANTIATE_TEST_SUITE_P(
    Cases, JoinStrokes,
    testing::Values(
        JoinCase{"nothing", {}, {}}, JoinCase{"pieces sharing end points", {BOWL, STEM, FOOT_BAR, TOP_BAR}, {D}},
        JoinCase{
            "two glyphs a gap apart", {STEM, TOP_BAR, FOOT_BAR, BOWL, {65.5, 70, 69.5, 77}}, {D, {65.5, 70, 69.5, 77}}},
        // An outline font drawn in hairlines: the inner contour touches nothing but lies
        // inside; and strokes of a Japanese glyph that nearly meet.
        JoinCase{"a contour inside another", {{60, 70, 64, 77}, {61, 71, 63, 76}}, {{60, 70, 64, 77}}},
        JoinCase{"hairlines that nearly meet", {{60, 70, 60, 77}, {60.1, 73, 64, 73}}, {{60, 70, 64, 77}}},
        // Glyphs each stroked as one path of a real width, kerned so that their boxes
        // overlap, stay apart; so do two such strokes that only nearly meet.
        JoinCase{"kerned glyphs", {{60, 70, 64, 77}, {63.5, 70, 67, 77}}, {{60, 70, 64, 77}, {63.5, 70, 67, 77}}, WIDE},
        JoinCase{"wide strokes that nearly meet",
                 {{60, 70, 60, 77}, {60.1, 73, 64, 73}},
                 {{60, 70, 60, 77}, {60.1, 73, 64, 73}},
                 WIDE},
        JoinCase{"wide strokes that meet", {{60, 70, 60, 77}, {60, 73, 64, 73}}, {{60, 70, 64, 77}}, WIDE},
        // A crossbar through a stem, as in a "4" or a "+".
        JoinCase{"a line crossing another", {{62, 70, 62, 77}, {60, 74, 64, 74}}, {{60, 70, 64, 77}}},
        // The third piece touches only the box that the first two make together.
        JoinCase{"a piece reaching the joined box",
                 {{60, 70, 61, 71}, {61, 71, 64, 72}, {62.5, 68, 63.5, 70}},
                 {{60, 68, 64, 72}}},
        // A rule under the row touches the glyph's foot but is no part of it.
        JoinCase{"a rule under the row", {STEM, TOP_BAR, FOOT_BAR, BOWL, {40, 77, 560, 77}}, {D, {40, 77, 560, 77}}},
        JoinCase{"a frame's side", {STEM, {60, 40, 60, 800}}, {STEM, {60, 40, 60, 800}}}),
    [](const testing::TestParamInfo<JoinCase>& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        std::replace(name.begin(), name.end(), '\'', '_');
        return name;
    });

} // namespace
} // namespace korvane
