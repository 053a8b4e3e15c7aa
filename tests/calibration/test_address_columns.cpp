/*
 * Checks how address words are grouped into columns by their left edges, and which of those
 * columns count. Each case lists plain left edges; words_at() turns them into words and
 * column_lefts() turns the resulting columns back into numbers, so input and expectation read
 * alike. Clustering and qualifying are tested apart, the second on hand-made columns.
 */
#include "calibration/address_columns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvane {
namespace {

// Word i is named X<i>, is 15 wide and sits 20 below the one before, so words with equal left
// edges still differ.
Words words_at(const std::vector<double>& lefts)
{
    Words words;
    for (std::size_t i = 0; i < lefts.size(); ++i)
        words.push_back({"X" + std::to_string(i), lefts[i], lefts[i] + 15, 100.0 + 20 * i, 110.0 + 20 * i});
    return words;
}

std::vector<std::vector<double>> column_lefts(const std::vector<Words>& columns)
{
    std::vector<std::vector<double>> lefts;
    for (const auto& column : columns) {
        lefts.emplace_back();
        for (const auto& w : column)
            lefts.back().push_back(w.x0);
    }
    return lefts;
}

struct ClusterCase {
    const char* name;
    std::vector<double> lefts;
    std::vector<std::vector<double>> expected;
};

TEST(ClusterColumns, StepsOfUpToFortyFromThePreviousWordStayInOneColumn)
{
    // In {100, 141, 181} the step of 41 opens a new column, while 181 - 141 = 40 keeps the last
    // two together. Steps of 30 reach 60 and 90 from the first word and still do not split.
    const ClusterCase cases[] = {
        {"steps of 30 spanning 90", {100, 130, 160, 190}, {{100, 130, 160, 190}}},
        {"a step of exactly 40", {100, 140}, {{100, 140}}},
        {"a step of 40.5", {100, 140.5}, {{100}, {140.5}}},
        {"steps of 40 spanning 120", {100, 140, 180, 220}, {{100, 140, 180, 220}}},
        {"the gap counts from the previous word", {100, 141, 181}, {{100}, {141, 181}}},
        {"unsorted input", {500, 100, 510, 105}, {{100, 105}, {500, 510}}},
        {"one word", {42}, {{42}}},
        {"no words", {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(column_lefts(cluster_columns(words_at(c.lefts))), c.expected) << c.name;
}

TEST(ClusterColumns, WordsWithEqualLeftEdgesKeepThePageOrder)
{
    // Only the names and heights differ here, so comparing whole words reveals a reordering that
    // left edges could not show.
    const Words words = words_at({100, 100, 100});
    const auto columns = cluster_columns(words);
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(columns[0], words);
}

TEST(QualifyingColumns, ColumnsOfThreeOrMoreWordsUnlessNoneHasThree)
{
    struct Case {
        const char* name;
        std::vector<std::vector<double>> columns;
        std::vector<std::vector<double>> expected;
    };
    // A lone word or a pair is dropped as soon as another column has three words. With {1} and
    // {100, 101} none has three, so both stay.
    const Case cases[] = {
        {"strays beside a column", {{1, 2, 3, 4}, {100}, {200}}, {{1, 2, 3, 4}}},
        {"two and three words", {{1, 2}, {100, 101, 102}}, {{100, 101, 102}}},
        {"no column of three: all qualify", {{1}, {100, 101}}, {{1}, {100, 101}}},
        {"three columns keep their order",
         {{1, 2, 3}, {50}, {100, 101, 102}, {200, 201, 202}},
         {{1, 2, 3}, {100, 101, 102}, {200, 201, 202}}},
        {"nothing", {}, {}},
    };
    for (const auto& c : cases) {
        std::vector<Words> columns;
        for (const auto& lefts : c.columns)
            columns.push_back(words_at(lefts));
        EXPECT_EQ(column_lefts(qualifying_columns(columns)), c.expected) << c.name;
    }
}

} // namespace
} // namespace korvane
