#include "platform/console_output.h"

#include <gtest/gtest.h>

#include <string>

namespace korvane {
namespace {

// What a console is given at a flush that ends where the text ends: never half a
// character, which it would show as garbage and lose the rest of.
TEST(CompleteUtf8Length, StopsBeforeASequenceThatTheNextWriteCompletes)
{
    const std::string error = "エラー"; // three bytes a character
    const std::string emoji = "📐"; // four bytes
    struct Case {
        std::string text;
        std::size_t complete;
    } cases[] = {
        {"", 0},
        {"ページ 1\n", std::string("ページ 1\n").size()},
        {error, error.size()},
        {error.substr(0, 4), 3},
        {error.substr(0, 5), 3},
        {"a" + emoji, 5},
        {"a" + emoji.substr(0, 1), 1},
        {"a" + emoji.substr(0, 2), 1},
        {"a" + emoji.substr(0, 3), 1},
        {"\xC3", 0},
        {"\xC3\xA9", 2},
        // Bytes that start or continue no sequence go out as they are.
        {"x\xFF", 2},
        {"\x80\x80\x80\x80\x80", 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(complete_utf8_length(c.text), c.complete) << testing::PrintToString(c.text);
}

} // namespace
} // namespace korvane
