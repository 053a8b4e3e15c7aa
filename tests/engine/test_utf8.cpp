// Encoding and decoding UTF-8, one code point at a time and whole texts.

#include "engine/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace korvane {
namespace {

// Every length of sequence at both of its ends, and the values that are no scalar value.
TEST(Utf8Append, EncodesEachLengthAndReplacesWhatIsNoCharacter)
{
    struct Case {
        char32_t c;
        const char* bytes;
    };
    const Case cases[] = {
        {U'\0', "\0"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0x3042, "\xE3\x81\x82"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0xD800, "\xEF\xBF\xBD"},
        {0xDFFF, "\xEF\xBF\xBD"},
        {0x110000, "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        const std::string expected = c.c == 0 ? std::string(1, '\0') : std::string(c.bytes);
        std::string out = "a";
        utf8_append(out, c.c);
        EXPECT_EQ(out, "a" + expected) << "U+" << std::hex << static_cast<unsigned>(c.c);
        if (c.c <= 0x10FFFF && (c.c < 0xD800 || c.c > 0xDFFF)) {
            EXPECT_EQ(utf8_decode(expected), std::u32string(1, c.c)) << "U+" << std::hex << static_cast<unsigned>(c.c);
        }
    }
    EXPECT_EQ(utf8_encode(U"X\u3042\U0001F600"), "X\xE3\x81\x82\xF0\x9F\x98\x80");
}

} // namespace
} // namespace korvane
