/*
 * Checks that whole_number_text cuts a double toward zero and prints plain digits, and that
 * infinities and NaN give no text.
 */
#include "calibration/form_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace korvane {
namespace {

TEST(WholeNumberText, DropsTheFractionTowardZero)
{
    struct Case {
        double value;
        const char* expected;
    };
    // Values between -1 and 0, and negative zero, must print without a minus sign; 1e20 is beyond
    // a 64-bit integer, so the digits cannot come from one.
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
