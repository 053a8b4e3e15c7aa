/*
 * Feeds clean_cad_double_text pairs of drawn text and expected text, to pin which repeats it takes
 * out and which texts it leaves alone.
 */
#include "engine/cad_text.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

struct CleanCase {
    const char* input;
    const char* expected;
};

class CleanCadDoubleText : public testing::TestWithParam<CleanCase> { };

TEST_P(CleanCadDoubleText, UndoesOneDoubling)
{
    EXPECT_EQ(clean_cad_double_text(GetParam().input), GetParam().expected);
}

// One call makes one reduction, by the highest repeat count that fits: eight X are four parts of
// XX and give XX, which is not reduced again to X, though "11" alone gives "1". Six X are three
// parts of XX. Five A and AABC fit no pattern and stay.
INSTANTIATE_TEST_SUITE_P(Cases, CleanCadDoubleText,
                         testing::Values(CleanCase{"STARTSTART", "START"}, CleanCase{"ポンプポンプ", "ポンプ"},
                                         CleanCase{"SSTTAARRTT", "START"}, CleanCase{"AAABBBCCC", "ABC"},
                                         CleanCase{"ABABABAB", "AB"}, CleanCase{"XXXXXXXX", "XX"},
                                         CleanCase{"XXXXXX", "XX"}, CleanCase{"AAAABBBB", "AB"}, CleanCase{"11", "1"},
                                         CleanCase{"AAAAA", "AAAAA"}, CleanCase{"AABC", "AABC"}, CleanCase{"", ""},
                                         CleanCase{"A", "A"}, CleanCase{"非", "非"},
                                         // Counted in code points: six bytes, two characters.
                                         CleanCase{"非常", "非常"}, CleanCase{"非非常常", "非常"},
                                         CleanCase{"非常停止非常停止非常停止", "非常停止"},
                                         CleanCase{"ＳＳＷＷ", "ＳＷ"}));

} // namespace
} // namespace korvane
