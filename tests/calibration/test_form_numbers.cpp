#include "calibration/form_numbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace korvane {
namespace {

TEST(ReadPageField, WholeNumbersOnlyAndHugeOnesBeyondEveryPage)
{
    struct Case {
        const char* text;
        std::optional<long long> expected;
    };
    const Case cases[] = {
        {"1", 1},
        {" 7 ", 7},
        {"-3", -3},
        {"0", 0},
        {"２", 2},
        {"+4", 4},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"2.5", std::nullopt},
        {"2.0", std::nullopt},
        {"1e2", std::nullopt},
        {"１．０", std::nullopt},
        {"99999999999", static_cast<long long>(INT_MAX) + 1},
        {"-99999999999", static_cast<long long>(INT_MIN) - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_page_field(c.text), c.expected) << "text: '" << c.text << "'";
}

TEST(WholeNumberText, DropsTheFractionTowardZero)
{
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {12.9, "12"}, {-1.8, "-1"}, {100.9, "100"},
        {-0.5, "0"},  {-0.0, "0"},  {0, "0"},
        {340, "340"}, {-7, "-7"},   {1e20, "100000000000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(whole_number_text(c.value), c.expected) << "value: " << c.value;
    EXPECT_FALSE(whole_number_text(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(whole_number_text(-std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(whole_number_text(std::nan("")));
}

} // namespace
} // namespace korvane
