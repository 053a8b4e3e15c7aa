/*
 * Pins down three parts of the address engine: splitting an address into a text and a hexadecimal
 * number, ordering rows by that pair, and flagging the entries of a column that break its order.
 * The tests are tables: a case struct holds input and expected result, a parameterized test makes
 * the comparison, and a PrintTo overload names the case when it fails. Row tests fill a CommentMap
 * in a chosen order and read it back through ordered_rows, so insertion order is part of the input
 * and decides between equal keys.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/address_order.h"

namespace korvane {
namespace {

struct KeyCase {
    std::string address;
    std::string text;
    std::uint64_t number;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of KeyCase. The quotes keep an empty address and the trailing blank of "X1 " visible in a
// failure.
void PrintTo(const KeyCase& c, std::ostream* out)
{
    *out << "'" << c.address << "'";
}

class SortKeyTable : public testing::TestWithParam<KeyCase> { };

TEST_P(SortKeyTable, SplitsLettersAndHexDigits)
{
    const KeyCase& c = GetParam();
    const SortKey key = sort_key(c.address);
    EXPECT_EQ(key.text, c.text);
    // Comparing digit strings also checks the normal form: "X01" must give the same digits as the
    // number 1, and "X" without digits the same as "X0".
    EXPECT_EQ(key.number.digits, HexNumber(c.number).digits);
}

// The leading run of capitals is the text and the hex digits after it the number: "X1A" gives "X"
// and 0x1A = 26. If no digit follows the run, it gives letters back until one reads as a digit:
// "XAF" gives "XA" and 15, not "X" and 0xAF. An address that does not fit, such as "Xa1" or "100",
// is text as a whole with number 0.
INSTANTIATE_TEST_SUITE_P(DocumentedKeys, SortKeyTable,
                         testing::Values(KeyCase{"X0", "X", 0}, KeyCase{"X9", "X", 9}, KeyCase{"X10", "X", 16},
                                         KeyCase{"X1A", "X", 26}, KeyCase{"X1", "X", 1}, KeyCase{"X01", "X", 1},
                                         KeyCase{"XA", "X", 10}, KeyCase{"XF", "X", 15}, KeyCase{"XA0", "XA", 0},
                                         KeyCase{"XAF", "XA", 15}, KeyCase{"XFF", "XF", 15}, KeyCase{"DEC", "DE", 12},
                                         KeyCase{"DFF00", "DFF", 0}, KeyCase{"X1a", "X", 1}, KeyCase{"Xa1", "Xa1", 0},
                                         KeyCase{"x10", "x10", 0}, KeyCase{"100", "100", 0}));

// What follows the number is left out of the key: "X1-2" is "X" and 1, and "XBG" gives back G,
// then B, leaving "X" and 0xB. A full-width letter does not count as a capital, so that address
// stays whole.
INSTANTIATE_TEST_SUITE_P(MoreKeys, SortKeyTable,
                         testing::Values(KeyCase{"M100", "M", 0x100}, KeyCase{"D7FFFFFF", "D", 0x7FFFFFF},
                                         // Letters are given back only up to the last one in A-F.
                                         KeyCase{"XBG", "X", 0xB}, KeyCase{"XG1", "XG", 1}, KeyCase{"XYZ", "XYZ", 0},
                                         KeyCase{"X", "X", 0}, KeyCase{"", "", 0}, KeyCase{"X1-2", "X", 1},
                                         KeyCase{"X1 ", "X", 1}, KeyCase{"X0000000F", "X", 15},
                                         KeyCase{"ＸA1", "ＸA1", 0}));

TEST(HexNumber, ComparesByValueAtAnyLength)
{
    const struct {
        const char* a;
        const char* b;
        std::strong_ordering order;
    } cases[] = {
        {"", "0", std::strong_ordering::equal},
        {"00F", "F", std::strong_ordering::equal},
        {"9", "A", std::strong_ordering::less},
        {"F", "10", std::strong_ordering::less},
        {"FFFFFFFFFFFFFFFF", "10000000000000000", std::strong_ordering::less},
        {"123456789ABCDEF01", "123456789ABCDEF00", std::strong_ordering::greater},
        {"0000000000000000000001", "2", std::strong_ordering::less},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(HexNumber::from_digits(c.a) <=> HexNumber::from_digits(c.b), c.order);
        // 0 <=> order mirrors an ordering, turning less into greater, so this checks that swapping
        // the operands swaps the answer.
        EXPECT_EQ(HexNumber::from_digits(c.b) <=> HexNumber::from_digits(c.a),
                  0 <=> (HexNumber::from_digits(c.a) <=> HexNumber::from_digits(c.b)));
    }
    // Both ways of making a number must meet in the same form, here at the largest value that 64
    // bits hold.
    EXPECT_EQ(HexNumber(0xFFFFFFFFFFFFFFFFu), HexNumber::from_digits("FFFFFFFFFFFFFFFF"));
    EXPECT_EQ(HexNumber(0), HexNumber::from_digits("000"));
}

// Returns the addresses in row order after merging them, in the given order, with empty comments.
std::vector<std::string> sorted_addresses(const std::vector<std::string>& inserted)
{
    CommentMap map;
    for (const auto& address : inserted)
        map.merge(address, "");
    const std::vector<ResultRow> rows = ordered_rows(map);
    // The map handed over gives the same rows as the map read in place.
    EXPECT_EQ(ordered_rows(CommentMap(map)), rows);
    std::vector<std::string> out;
    for (const auto& row : rows)
        out.push_back(row.Address);
    return out;
}

struct OrderCase {
    // Becomes part of the GoogleTest test name unchanged, so it must be unique and hold nothing
    // but ASCII letters and digits.
    const char* name;
    std::vector<std::string> inserted;
    std::vector<std::string> expected;
};

void PrintTo(const OrderCase& c, std::ostream* out)
{
    *out << c.name;
}

class RowOrder : public testing::TestWithParam<OrderCase> { };

TEST_P(RowOrder, SortsByKeyKeepingMapOrderOnTies)
{
    EXPECT_EQ(sorted_addresses(GetParam().inserted), GetParam().expected);
}

// Expected orders follow from the split keys, not from the whole strings. "ABCDEFGHIJKLMN" gives
// letters back as far as F, so its key is "ABCDE" and 15, which puts it before "ABCDEFGHIJKL1"
// with its longer text. "X1a" ties with "X1" because its tail is not in the key. The string with a
// zero byte needs its explicit length, or it would end after "A".
INSTANTIATE_TEST_SUITE_P(
    Cases, RowOrder,
    testing::Values(OrderCase{"LettersThenHexValue", {"X10", "M100", "X2", "B1"}, {"B1", "M100", "X2", "X10"}},
                    OrderCase{"HexNotDecimal", {"X10", "X9", "XF", "X1A", "XA"}, {"X9", "XA", "XF", "X10", "X1A"}},
                    OrderCase{"TieKeepsInsertionX1First", {"X1", "X01"}, {"X1", "X01"}},
                    OrderCase{"TieKeepsInsertionX01First", {"X01", "X1"}, {"X01", "X1"}},
                    OrderCase{"TieWithLowerCaseTail", {"X1a", "X0", "X1"}, {"X0", "X1a", "X1"}},
                    OrderCase{"LongerLetterRunsFollow",
                              {"XB0", "XAF", "X7FF", "XA0", "XF", "XA", "X0"},
                              {"X0", "XA", "XF", "X7FF", "XA0", "XAF", "XB0"}},
                    OrderCase{"LowerCaseAfterUpperCase", {"x10", "Y7"}, {"Y7", "x10"}},
                    OrderCase{"LowerCaseAfterLetterRuns",
                              {"Y0", "Xa1", "XZ1", "XFF", "XA0", "X7"},
                              {"X7", "XA0", "XFF", "XZ1", "Xa1", "Y0"}},
                    OrderCase{"DigitsFirst", {"B1", "100", "0X", "A0"}, {"0X", "100", "A0", "B1"}},
                    // Bytes of UTF-8 compare unsigned, so non-ASCII text follows all ASCII.
                    OrderCase{"NonAsciiLast", {"ポンプ1", "x10", "Y0", "Ｘ1"}, {"Y0", "x10", "ポンプ1", "Ｘ1"}},
                    // A zero byte in the text must still sort after the shorter text.
                    OrderCase{"ZeroByteInText", {std::string("A\0\x02", 3), "A1"}, {"A1", std::string("A\0\x02", 3)}},
                    OrderCase{
                        "LongestKeysThatPack",
                        {"ABCDEFGHIJKLMN", "ABCDEFGHIJKLM1", "ABCDEFGHIJKL1", "A0FFFFFFFFFFFF", "A1000000000000"},
                        {"A0FFFFFFFFFFFF", "A1000000000000", "ABCDEFGHIJKLMN", "ABCDEFGHIJKL1", "ABCDEFGHIJKLM1"}},
                    OrderCase{"PrefixWithDigitsBeyond64Bits",
                              {"ZZ10000000000000000", "ZZ0FFFFFFFFFFFFFFFF", "ZZ000000000000000000005", "ZZ5"},
                              {"ZZ000000000000000000005", "ZZ5", "ZZ0FFFFFFFFFFFFFFFF", "ZZ10000000000000000"}}),
    [](const testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST(RowOrder, StableAcrossManyEqualKeys)
{
    // Enough rows that an unstable sort would reorder the ties.
    std::vector<std::string> inserted;
    // Collected in insertion order, so the ones followed by the twos are exactly what a stable
    // sort gives.
    std::vector<std::string> ones;
    std::vector<std::string> twos;
    // Each pair gets one more zero: "X2", "X1", "X02", "X01" and so on. The spellings all differ,
    // so no two merge into one entry, yet they share just two keys.
    for (int i = 0; i < 60; ++i) {
        const std::string zeros(static_cast<std::size_t>(i / 2), '0');
        const std::string address = "X" + zeros + (i % 2 == 0 ? "2" : "1");
        inserted.push_back(address);
        (i % 2 == 0 ? twos : ones).push_back(address);
    }
    std::vector<std::string> expected = ones;
    expected.insert(expected.end(), twos.begin(), twos.end());

    EXPECT_EQ(sorted_addresses(inserted), expected);
}

TEST(RowOrder, RowsCarryTheirComments)
{
    CommentMap map;
    map.merge("Y2", "停止");
    map.merge("X1", "");
    // A second comment for Y2 must leave one row, holding the fuller text.
    map.merge("Y2", "停止ボタン");

    const std::vector<ResultRow> expected{{"X1", ""}, {"Y2", "停止ボタン"}};
    EXPECT_EQ(ordered_rows(map), expected);
    // Has to come after the read in place, since this call empties the map.
    EXPECT_EQ(ordered_rows(std::move(map)), expected);
    EXPECT_TRUE(map.empty()); // NOLINT(bugprone-use-after-move): handing over empties it
    EXPECT_EQ(map.find("Y2"), nullptr);
}

struct ColumnCase {
    const char* name;
    std::vector<std::string> column; // top down
    // One flag for each row of the column, in the same order.
    std::vector<bool> suspect;
};

void PrintTo(const ColumnCase& c, std::ostream* out)
{
    *out << c.name;
}

class OutOfOrder : public testing::TestWithParam<ColumnCase> { };

TEST_P(OutOfOrder, FlagsWhatItsNeighboursDoNotHoldBetweenThem)
{
    EXPECT_EQ(out_of_order(GetParam().column), GetParam().suspect);
}

// A row is suspect when its neighbours are in order but it lies outside them: X112 between X011
// and X013. "Y00B" is number 0x00B = 11, above Y02, so it passes. A change of prefix is not an
// error in itself, and three rows are too few to judge, even with X99 between X10 and X11.
INSTANTIATE_TEST_SUITE_P(
    Columns, OutOfOrder,
    testing::Values(
        ColumnCase{
            "a misread digit inside", {"X010", "X011", "X112", "X013", "X014"}, {false, false, true, false, false}},
        ColumnCase{"a misread digit too small", {"X010", "X011", "X002", "X013"}, {false, false, true, false}},
        ColumnCase{"a misread first line", {"X90", "X01", "X02", "X03"}, {true, false, false, false}},
        ColumnCase{"a misread last line", {"Y00", "Y01", "Y02", "Y00B"}, {false, false, false, false}},
        ColumnCase{"a last line before its neighbours", {"Y10", "Y11", "Y12", "Y01"}, {false, false, false, true}},
        ColumnCase{
            "in order, with gaps and a repeat", {"X0", "X7", "X7", "X1F", "X100"}, {false, false, false, false, false}},
        // Blocks of prefixes in the order the PLC lists them, not the alphabet's.
        ColumnCase{"prefix blocks",
                   {"X1E", "X1F", "Y0", "Y1", "M0", "M1", "D0"},
                   {false, false, false, false, false, false, false}},
        ColumnCase{"a block of one", {"X1E", "X1F", "M5", "Y0", "Y1"}, {false, false, false, false, false}},
        // Two rows swapped: which one is wrong is not known, so neither is judged.
        ColumnCase{"a swapped pair", {"X0", "X1", "X3", "X2", "X4"}, {false, false, false, false, false}},
        ColumnCase{"too short to judge", {"X10", "X99", "X11"}, {false, false, false}},
        ColumnCase{"a column that runs in no order",
                   {"X5", "X2", "X9", "X1", "X7", "X3"},
                   {false, false, false, false, false, false}}),
    [](const testing::TestParamInfo<ColumnCase>& info) {
        std::string name = info.param.name;
        // Test names may hold only letters, digits and underscores, so blanks, commas and
        // apostrophes are replaced; two names differing only in those would collide. The cast
        // matters because std::isalnum is undefined for negative char values.
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

} // namespace
} // namespace korvane
