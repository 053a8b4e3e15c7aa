/*
 * Pins how CommentMap merges comments under exact address keys: the comment with more code points
 * wins, a tie keeps the stored one, and an address keeps the place of its first insertion. The
 * order tests read entries(), partly through keys(), while the merge tests look an address up with
 * find() after offering it several comments.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/comment_map.h"

namespace korvane {
namespace {

std::vector<std::string> keys(const CommentMap& map)
{
    std::vector<std::string> out;
    for (const auto& [address, comment] : map.entries())
        out.push_back(address);
    return out;
}

TEST(CommentMapOrder, ReplacingKeepsTheFirstInsertionPlace)
{
    CommentMap map;
    map.merge("X10", "A");
    map.merge("Y1", "B");
    // An empty comment already claims a place: M5 stays third although its text comes with the
    // last merge.
    map.merge("M5", "");
    map.merge("X10", "ABC");
    map.merge("M5", "C");

    EXPECT_EQ(keys(map), (std::vector<std::string>{"X10", "Y1", "M5"}));
    EXPECT_EQ(map.entries()[0].second, "ABC");
    EXPECT_EQ(map.entries()[2].second, "C");
    EXPECT_EQ(map.size(), 3u);
}

TEST(CommentMapOrder, KeysCompareExactly)
{
    CommentMap map;
    map.merge("X10", "a");
    map.merge("x10", "b");
    map.merge("X010", "c");
    map.merge("X10 ", "d");

    // Four separate keys, so merge neither folds case nor strips zeros or blanks.
    EXPECT_EQ(keys(map), (std::vector<std::string>{"X10", "x10", "X010", "X10 "}));
    ASSERT_NE(map.find("x10"), nullptr);
    EXPECT_EQ(*map.find("x10"), "b");
    // X1 is the beginning of a stored key, which must not count as a match.
    EXPECT_EQ(map.find("X1"), nullptr);
}

struct MergeCase {
    // Becomes the end of the test's name, so it must be unique and made of ASCII letters and
    // digits.
    const char* name;
    std::string stored;
    std::string offered;
    std::string kept;
};

// GoogleTest finds this by argument type; without it a failure would show the case as raw bytes.
void PrintTo(const MergeCase& c, std::ostream* out)
{
    *out << c.name;
}

class CommentMapMerge : public testing::TestWithParam<MergeCase> { };

TEST_P(CommentMapMerge, KeepsTheLongerCommentInCodePoints)
{
    const MergeCase& c = GetParam();
    CommentMap map;
    map.merge("X1", c.stored);
    map.merge("X1", c.offered);

    // find gives a pointer, so a null one has to end the test before it is dereferenced.
    ASSERT_NE(map.find("X1"), nullptr);
    EXPECT_EQ(*map.find("X1"), c.kept);
    EXPECT_EQ(map.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, CommentMapMerge,
                         testing::Values(MergeCase{"LongerReplaces", "ポンプ", "ポンプ運転", "ポンプ運転"},
                                         MergeCase{"EqualLengthStays", "ポンプ運転", "停止ボタン", "ポンプ運転"},
                                         MergeCase{"ShorterStays", "ポンプ運転", "ABCD", "ポンプ運転"},
                                         // More bytes but fewer code points: must not replace.
                                         MergeCase{"MoreBytesFewerCodePoints", "ABCDEF", "ポンプ", "ABCDEF"},
                                         // Fewer bytes but more code points: must replace.
                                         MergeCase{"FewerBytesMoreCodePoints", "ポ", "AB", "AB"},
                                         MergeCase{"FourByteCharacterCountsOnce", "AB", "😀", "AB"},
                                         MergeCase{"EmptyReplacedByAnyText", "", "A", "A"},
                                         MergeCase{"EmptyDoesNotReplace", "A", "", "A"},
                                         MergeCase{"EqualAsciiKeepsFirst", "AB", "CD", "AB"}),
                         [](const testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.name); });

TEST(CommentMapMerge, EmptyCommentIsStoredThenReplaced)
{
    CommentMap map;
    map.merge("Y20", "");
    ASSERT_NE(map.find("Y20"), nullptr);
    EXPECT_EQ(*map.find("Y20"), "");

    // Any text beats the empty comment, then the second word ties at two code points and loses to
    // the first.
    map.merge("Y20", "起動");
    map.merge("Y20", "停止");
    EXPECT_EQ(*map.find("Y20"), "起動");
}

} // namespace
} // namespace korvane
