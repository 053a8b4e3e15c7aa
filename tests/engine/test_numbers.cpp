/*
 * Checks how numbers are read from text: safe_float gives a fallback for whatever is not a plain
 * decimal, while parse_page_number gives no value and accepts whole numbers only. Both take
 * full-width digits and ignore surrounding blanks. The table-driven tests print the text that
 * failed.
 */
#include "engine/numbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace korvane {
namespace {

struct FloatCase {
    const char* text;
    double expected; // with the default 7
};

TEST(SafeFloat, ReadsDecimalNumbersAndFallsBackOtherwise)
{
    // No text here reads as 7, so a 7 can only be the fallback, and "0" giving 0 shows that a real
    // zero does not trigger it. Full-width digits count but the full-width point does not: ３４０
    // gives 340, １２．５ gives 7.
    const FloatCase cases[] = {
        {" 12.5 ", 12.5}, {"1e2", 100}, {"３４０", 340}, {"", 7},   {"abc", 7}, {"12,5", 7},    {"12px", 7},
        {"-3", -3},       {"+4", 4},    {".5", 0.5},     {"5.", 5}, {"0", 0},   {"\t85\n", 85}, {"　10　", 10},
        {"1E-1", 0.1},    {"-", 7},     {".", 7},        {"e5", 7}, {"1e", 7},  {"1 2", 7},     {"１２．５", 7},
        {"0x10", 7},      {"inf", 7},   {"nan", 7},      {"٣", 7},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(safe_float(c.text, 7), c.expected) << "text: '" << c.text << "'";
}

TEST(SafeFloat, DefaultFallbackIsZeroAndHugeValuesOverflowToInfinity)
{
    EXPECT_EQ(safe_float("x"), 0);
    EXPECT_TRUE(std::isinf(safe_float("1e999")));
    EXPECT_EQ(safe_float("1e-999"), 0);
}

TEST(ParsePageNumber, WholeNumbersOnlyAndHugeOnesBeyondEveryPage)
{
    struct Case {
        const char* text;
        std::optional<long long> expected;
    };
    // Beyond the int range the result is the nearest value outside it: 99999999999 becomes
    // 2147483648. The cast to long long comes before the + 1, which would overflow an int.
    const Case cases[] = {
        {"3", 3},
        {" 12 ", 12},
        {"-1", -1},
        {"+2", 2},
        {"０７", 7},
        {"", std::nullopt},
        {"1.0", std::nullopt},
        {"1e2", std::nullopt},
        {"a", std::nullopt},
        {"+", std::nullopt},
        {"1 2", std::nullopt},
        {"0", 0},
        {"2.0", std::nullopt},
        {"１．０", std::nullopt},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"99999999999", static_cast<long long>(INT_MAX) + 1},
        {"-99999999999", static_cast<long long>(INT_MIN) - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_page_number(c.text), c.expected) << "text: '" << c.text << "'";
}

} // namespace
} // namespace korvane
