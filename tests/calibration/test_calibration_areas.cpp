/*
 * Checks the arithmetic from address words to scan areas and on to the texts written into the
 * form. areas_of() chains clustering, qualifying and computing, so the first tests cover the three
 * steps together, with words placed by hand. The later tests cover dropping fractions and the list
 * of field writes, including bounds that cannot become whole numbers.
 */
#include "calibration/address_columns.h"
#include "calibration/calibration_areas.h"
#include "calibration/field_write.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace korvane {
namespace {

constexpr double PAGE_WIDTH = 1190.55;

// The text is fixed because only the positions matter here.
Word word(double x0, double x1, double top, double bottom)
{
    return {"X1", x0, x1, top, bottom};
}

ScanAreas areas_of(const Words& words)
{
    return compute_areas(qualifying_columns(cluster_columns(words)), PAGE_WIDTH);
}

TEST(ComputeAreas, OneColumnWithStraysTakesItsBoxWidenedByTheMargins)
{
    Words words;
    // The remainders jitter the edges: lefts run from 3.2 to 5.2 and rights from 21.5 to 24.5, so
    // the box must use the smallest left and the largest right. The last row, i = 19, sets the
    // bottom.
    for (int i = 0; i < 20; ++i)
        words.push_back(word(3.2 + (i % 3), 21.5 + (i % 4), 100.4 + 24 * i, 110.6 + 24 * i));
    words.push_back(word(900, 915, 50, 60)); // strays far right, each alone
    words.push_back(word(1100, 1115, 700, 710));

    const ScanAreas areas = areas_of(words);
    EXPECT_DOUBLE_EQ(areas.area1.addr_min, 3.2 - 5);
    EXPECT_DOUBLE_EQ(areas.area1.addr_max, 24.5 + 5);
    EXPECT_DOUBLE_EQ(areas.area1.comm_min, 24.5 + 15);
    EXPECT_DOUBLE_EQ(areas.area1.comm_max, PAGE_WIDTH - 20);
    EXPECT_DOUBLE_EQ(areas.area1.y_min, 100.4 - 10);
    EXPECT_DOUBLE_EQ(areas.area1.y_max, 110.6 + 24 * 19 + 10);
    EXPECT_FALSE(areas.area2);
}

TEST(ComputeAreas, TwoColumnsShareThePageAndAThirdIsIgnored)
{
    // Area 1 ends its comments 20 before the leftmost word of the second column: 500.5 - 20 =
    // 480.5.
    const Words two = {word(100, 115, 50, 60),   word(102, 120, 80, 90), word(101, 116, 110, 120),
                       word(500.5, 515, 40, 50), word(505, 530, 70, 80), word(503, 518, 300, 310)};
    const ScanAreas areas = areas_of(two);
    EXPECT_EQ(areas.area1, (ScanArea{95, 125, 135, 480.5, 40, 130}));
    ASSERT_TRUE(areas.area2);
    EXPECT_EQ(*areas.area2, (ScanArea{495.5, 535, 545, PAGE_WIDTH - 20, 30, 320}));

    // Area 2's comments still run to the page edge, over the third column.
    Words three = two;
    for (double top : {60, 90, 120})
        three.push_back(word(700, 715, top, top + 10));
    EXPECT_EQ(areas_of(three), areas);
}

TEST(ComputeAreas, TwoLoneWordsBothQualify)
{
    // Given right to left, yet area 1 must be the left word; its comments end at 200 - 20 = 180.
    const ScanAreas areas = areas_of({word(200, 215, 50, 60), word(100, 115, 80, 90)});
    EXPECT_EQ(areas.area1, (ScanArea{95, 120, 130, 180, 70, 100}));
    ASSERT_TRUE(areas.area2);
    EXPECT_EQ(*areas.area2, (ScanArea{195, 220, 230, PAGE_WIDTH - 20, 40, 70}));
}

TEST(Truncated, DropsFractionsTowardZero)
{
    // Rounding down would turn -1.8 into -2; dropping the fraction gives -1.
    const ScanArea t = truncated({-1.8, 12.9, -0.5, 0.2, -7, 754.999});
    EXPECT_EQ(t, (ScanArea{-1, 12, 0, 0, -7, 754}));
    // Negative zero equals zero, so the comparison above cannot tell them apart.
    EXPECT_FALSE(std::signbit(t.comm_min)) << "-0.5 must become 0, not -0";
}

TEST(AreaFieldWrites, WritesTheSixFieldsOfOneAreaInTheFormsOrder)
{
    const ScanArea bounds{-1.8, 12.9, -0.5, 100, 85.2, 755};
    EXPECT_EQ(area_field_writes(1, bounds), (FieldWrites{{"a1_addr_min", "-1"},
                                                         {"a1_addr_max", "12"},
                                                         {"a1_comm_min", "0"},
                                                         {"a1_comm_max", "100"},
                                                         {"a1_y_min", "85"},
                                                         {"a1_y_max", "755"}}));
    const auto area2 = area_field_writes(2, bounds);
    // Fatal, because front() and back() need a list that is not empty.
    ASSERT_EQ(area2.size(), 6u);
    EXPECT_EQ(area2.front(), (FieldWrite{"a2_addr_min", "-1"}));
    EXPECT_EQ(area2.back(), (FieldWrite{"a2_y_max", "755"}));
    EXPECT_THROW(area_field_writes(3, bounds), std::invalid_argument);
}

TEST(AreaFieldWrites, LeavesOutValuesThatHaveNoWholeNumber)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Infinity and not-a-number drop only their own field; the finite bounds keep their names and
    // order.
    const auto writes = area_field_writes(1, {1, inf, 2, 3, -inf, std::nan("")});
    EXPECT_EQ(writes, (FieldWrites{{"a1_addr_min", "1"}, {"a1_comm_min", "2"}, {"a1_comm_max", "3"}}));
}

} // namespace
} // namespace korvane
