#include "engine/word_grouping.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

PageChar upright(char32_t c, double x0, double top, double width = 5, double size = 10)
{
    return PageChar{c, x0, x0 + width, top, top + size, true, 0};
}

std::vector<std::string> texts(const Words& words)
{
    std::vector<std::string> out;
    for (const auto& w : words)
        out.push_back(w.text);
    return out;
}

TEST(GroupWords, ToleranceBoundsAreInclusive)
{
    // A gap of exactly 3 points still joins; a top 2 points lower still shares the line.
    const Words words = group_words({upright('A', 0, 100), upright('B', 8, 100), upright('C', 16.01, 100),
                                     upright('D', 30, 102), upright('E', 30, 104.01)});
    EXPECT_EQ(texts(words), (std::vector<std::string>{"AB", "C", "D", "E"}));
    EXPECT_DOUBLE_EQ(words[0].x0, 0);
    EXPECT_DOUBLE_EQ(words[0].x1, 13);
}

TEST(GroupWords, EqualLeftEdgesKeepTheReadersOrder)
{
    const Words words =
        group_words({upright('S', 0, 100), upright('T', 5, 100), upright('s', 0, 100), upright('t', 5, 100)});
    EXPECT_EQ(texts(words), (std::vector<std::string>{"SsTt"}));
}

TEST(GroupWords, WordBoxSpansItsCharactersAndBlanksSeparate)
{
    const Words words = group_words({upright('A', 0, 100, 5, 10), upright(U'　', 5, 100), upright('B', 10, 99, 5, 14),
                                     upright('C', 15, 100.5, 5, 8)});
    ASSERT_EQ(texts(words), (std::vector<std::string>{"A", "BC"}));
    // The blank is of the same run as both words.
    EXPECT_EQ(words[1], (Word{"BC", 10, 20, 99, 113, true}));
}

TEST(GroupWords, GapsBetweenTwoFontsAreWordSpacesOnlyAtASpacesWidth)
{
    // Japanese (run 1, 18.4 pt) then Latin (run 2, 20 pt) on one baseline: the quarter em
    // that Japanese typesetting leaves between the scripts is no space, a third of an em is,
    // and a text set an em further on joins without one.
    const struct {
        double gap;
        const char* text;
    } cases[] = {{4.98, "面H"}, {6.64, "面 H"}, {12, "面 H"}, {12.4, "面H"}, {20, "面H"}};
    for (const auto& c : cases) {
        const PageChar japanese{U'面', 0, 18.4, 101.6, 120, true, 0, 1};
        const PageChar latin{'H', 18.4 + c.gap, 33.4 + c.gap, 100, 120, true, 0, 2, false, false, 5};
        const Words words = group_words({japanese, latin});
        ASSERT_EQ(words.size(), 2u) << c.gap;
        EXPECT_EQ(words[0].text + (words[1].space_before ? " " : "") + words[1].text, c.text) << c.gap;
    }
}

TEST(GroupWords, CopiedTextsSetFarApartAreSpacedApart)
{
    // Two texts of one font on a line, 15 pt (1.5 em) apart, "LS-101" then "ON": drawn
    // text that far on is another text of the drawing and joins; invisible text laid over
    // a stroke font (KiCad) has another font's advances, and its copy gives a blank.
    const struct {
        bool copied;
        double gap;
        const char* text;
    } cases[] = {{false, 15, "1O"}, {true, 15, "1 O"}, {true, 5, "1 O"}, {true, 2, "1O"}};
    for (const auto& c : cases) {
        PageChar one{'1', 0, 5.56, 100, 110, true, 0, 1, false, c.copied, 2.78};
        PageChar o{'O', 5.56 + c.gap, 13.3 + c.gap, 100, 110, true, 0, 1, false, c.copied, 2.78};
        std::string line;
        for (const Word& w : group_words({one, o}))
            line += (w.space_before ? " " : "") + w.text;
        EXPECT_EQ(line, c.text) << c.copied << ' ' << c.gap;
    }
}

TEST(GroupWords, RotatedCharactersStayApartFromUprightOnes)
{
    PageChar r1{'X', 16, 26, 95, 100, false, 3};
    PageChar r2{'1', 16, 26, 90, 95, false, 3};
    const Words words = group_words({upright('Y', 0, 100), r1, upright('2', 5, 100), r2, upright('0', 10, 100)});
    EXPECT_EQ(texts(words), (std::vector<std::string>{"Y20", "X1"}));
}

} // namespace
} // namespace korvane
