/*
 * Pins how DevicePattern turns a comma-separated prefix list into one regular expression and which
 * words that accepts. The pieces are trimmed, empty ones dropped, and the rest joined with "|"
 * inside a group that one to seven hex digits must follow. Pieces go in as pattern text, not as
 * literals, so brackets and bars keep their special meaning. A list that cannot be used makes the
 * constructor throw std::invalid_argument.
 */
#include "engine/device_pattern.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace korvane {
namespace {

struct MatchCase {
    const char* prefixes;
    const char* word;
    bool matches;
};

TEST(DevicePattern, MatchesWholeWordsOfPrefixAndOneToSevenHexDigits)
{
    const char* standard = "X, Y, R, M, D, B, L";
    // DEC and BCD match because their first letter is a prefix and the rest are hex digits: D then
    // EC, B then CD. MX10 fails because X is no hex digit after M. A full-width comma does not
    // separate, so "X，Y" is a single prefix.
    const MatchCase cases[] = {
        {standard, "X0", true},
        {standard, "x1f", true},
        {standard, "Y1F", true},
        {standard, "M100", true},
        {standard, "D1234567", true},
        {standard, "D12345678", false},
        {standard, "X", false},
        {standard, "XG", false},
        {standard, "MX10", false},
        {standard, "DEC", true},
        {standard, "BCD", true},
        {standard, "X10a", true},
        {standard, "Z10", false},
        {standard, "X10 ", true},
        {standard, "AX10", false},
        {" , X,,Y , ", "X1", true},
        {" , X,,Y , ", "Y1", true},
        {" , X,,Y , ", "M1", false},
        {"", "100", true},
        {"", "ff", true},
        {"", "BEEF", true},
        {"", "X10", false},
        {"  ,  ", "12", true},
        {"X，Y", "X1", false},
        {"X，Y", "X，Y1", true},
        {"X|Y", "Y7", true},
        {"[XY]", "Y7", true},
        {"[XY]", "Z7", false},
        {"Ｘ", "ｘ1", true},
        {"DX, D", "DX10", true},
        // Whatever ends a word decides before the pattern runs, blanks aside.
        {standard, "X10\t", true},
        {standard, "X1F\r\n", true},
        {standard, "X10 x", false},
        {standard, "X1Ａ", false},
        {standard, "", false},
        {standard, " ", false},
        // A parenthesis can close the group and let a match end anywhere.
        {"X)|(Q", "X!", true},
        {"X)|(Q", "Q1!", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DevicePattern(c.prefixes).matches(c.word), c.matches)
            << "prefixes '" << c.prefixes << "', word '" << c.word << "'";
}

TEST(DevicePattern, BuildsThePatternTextFromTrimmedPieces)
{
    EXPECT_EQ(device_pattern_text(" , X,,Y , "), "^\\s*(X|Y)[0-9A-F]{1,7}\\s*$");
    // With no prefix left the group is empty and matches nothing, which is why bare hex words such
    // as 100 and BEEF are accepted above.
    EXPECT_EQ(device_pattern_text(""), "^\\s*()[0-9A-F]{1,7}\\s*$");
}

TEST(DevicePattern, MalformedPrefixFailsWithThePatternEnginesDescription)
{
    try {
        DevicePattern pattern("X, (Y");
        FAIL() << "an unbalanced parenthesis must not build";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("missing )"), std::string::npos) << e.what();
    }
}

TEST(DevicePattern, FailuresNameThePrefixFieldBeforeTheEnginesReasonAndPrintNothing)
{
    struct Case {
        std::string prefixes;
        std::string message;
    };
    // Each number is the length before it is added (X, Q1, Q5, Q9), so the prefixes all differ.
    // The loop ends at the first length above 10000 bytes, and the expected message quotes that
    // length.
    std::string huge = "X";
    while (huge.size() <= 10000)
        huge += ", Q" + std::to_string(huge.size());
    const Case cases[] = {
        {"X, (Y", "抽出デバイス (カンマ区切り) の指定が正しくありません: missing ): ^\\s*(X|(Y)[0-9A-F]{1,7}\\s*$"},
        {"X{2000}", "抽出デバイス (カンマ区切り) の指定が正しくありません: invalid repetition size: {2000}"},
        {huge, "抽出デバイス (カンマ区切り) の指定が長すぎます (" + std::to_string(huge.size())
                   + " バイト、10000 バイトまで)"},
    };
    for (const auto& c : cases) {
        // GoogleTest allows one stderr capture at a time, so each round must end its own before
        // the next begins. ADD_FAILURE does not return from the test, unlike FAIL, so the capture
        // is still closed.
        testing::internal::CaptureStderr();
        try {
            DevicePattern pattern(c.prefixes);
            ADD_FAILURE() << "built: " << c.prefixes.substr(0, 40);
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
    // The limit is inclusive: exactly 10000 bytes still build.
    EXPECT_NO_THROW(DevicePattern(std::string(10000, 'X')));
}

TEST(DevicePattern, PathologicalPrefixesStayLinear)
{
    // A backtracking engine would take astronomically long on this pair.
    const DevicePattern pattern("(a*)*b, X");
    EXPECT_FALSE(pattern.matches(std::string(5000, 'a') + "!"));
    // The first prefix takes aab and the 1 is the hex digit, so the nested stars still match what
    // they should.
    EXPECT_TRUE(pattern.matches("aab1"));
}

} // namespace
} // namespace korvane
