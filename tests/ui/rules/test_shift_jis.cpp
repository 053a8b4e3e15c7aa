// Dropped names in Shift_JIS, decoded the same way on Linux (Qt's decoder) and on
// Windows (code page 932, since that Qt has no Shift_JIS of its own).

#include "ui/shift_jis.h"

#include <gtest/gtest.h>

#include <optional>

namespace korvane {
namespace {

struct ShiftJisCase {
    const char* what;
    QByteArray bytes;
    std::optional<QString> expected;
};

void PrintTo(const ShiftJisCase& c, std::ostream* out)
{
    *out << c.what;
}

class DecodeShiftJis : public testing::TestWithParam<ShiftJisCase> { };

TEST_P(DecodeShiftJis, GivesTheNameOrNothing)
{
    const auto& c = GetParam();
    const std::optional<QString> decoded = decode_shift_jis(c.bytes);
    ASSERT_EQ(decoded.has_value(), c.expected.has_value()) << (decoded ? decoded->toStdString() : "nothing");
    if (c.expected) {
        EXPECT_EQ(decoded->toStdString(), c.expected->toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, DecodeShiftJis,
    testing::Values(ShiftJisCase{"a Windows path",
                                 QByteArray("C:\\\x90}\x96\xca\\\x94\xd5"
                                            "A.pdf"),
                                 QStringLiteral("C:\\図面\\盤A.pdf")},
                    // ソ and 表 end in the byte of a backslash, which must not split them.
                    ShiftJisCase{"trail bytes 0x5C", QByteArray("\x83\x5c\x95\x5c.pdf"), QStringLiteral("ソ表.pdf")},
                    ShiftJisCase{"half-width katakana", QByteArray("\xba\xdd\xc4\xdb-\xd7.pdf"),
                                 QStringLiteral("ｺﾝﾄﾛ-ﾗ.pdf")},
                    ShiftJisCase{"nothing", QByteArray(), QString()},
                    ShiftJisCase{"no such trail byte", QByteArray("\x90\xa7\xff.pdf"), std::nullopt},
                    ShiftJisCase{"cut short", QByteArray("a.pdf\x90"), std::nullopt},
                    ShiftJisCase{"a byte that starts nothing", QByteArray("\xa0.pdf"), std::nullopt}));

} // namespace
} // namespace korvane
