/*
 * Saves lists of address and comment rows as xlsx files and checks what arrives on disk: cell
 * text, styles, layout, the cut at Excel's cell limit and the replacement of bytes that XML cannot
 * carry. The fixtures for saving share a base that gives each test a folder of its own, so a test
 * can list the folder afterwards and show that a failed save left no stray file. One failing save
 * runs in a child process, which takes a file size limit with it. The last tests save a sound
 * workbook, see it pass verification, then replace its bytes with damaged ones and expect the
 * damage to be named.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <zlib.h>

#include "engine/workbook.h"
#include "engine/workbook_file_check.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/workbook_reader.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// ---- helpers ------------------------------------------------------------------

json read_back(const fs::path& workbook)
{
    return test::read_workbook(workbook);
}

const json& cell(const json& book, const std::string& ref)
{
    return test::workbook_cell(book, ref);
}

// Colours compare as six hex digits such as "27272A"; a cell without a colour of its own gives an
// empty string.
std::string rgb(const json& color)
{
    return test::workbook_rgb(color);
}

std::size_t code_points(const std::string& text)
{
    std::size_t count = 0;
    // Counts the bytes that do not have the form 10xxxxxx, which in UTF-8 only continuation bytes
    // have. "あ" is three bytes and counts once; an emoji is four bytes and also counts once,
    // though it takes two UTF-16 units.
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

std::string repeat(const std::string& piece, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

class WorkbookTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the name it chose over the six X's, so it needs a writable string, and
        // the folder's path is known only after the call.
        std::string pattern = (fs::temp_directory_path() / "korvane_wb_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

// ---- contents and styles --------------------------------------------------------

class WorkbookContents : public WorkbookTest {
protected:
    // The rows hold the awkward values: an empty comment, and an address and a comment that look
    // like numbers.
    const std::vector<ResultRow> rows_{{"B1", "ポンプ運転"}, {"X10", ""}, {"100", "0012"}};

    json write_and_read()
    {
        const fs::path path = dir_ / "panel_LIST.xlsx";
        EXPECT_EQ(write_workbook(rows_, path), rows_.size());
        return read_back(path);
    }
};

TEST_F(WorkbookContents, HoldsHeaderAndRowsAsText)
{
    const json book = write_and_read();

    EXPECT_EQ(book.at("sheets"), json::array({"Comments"}));
    EXPECT_EQ(book.at("max_row"), 4);
    EXPECT_EQ(book.at("max_column"), 2);
    // B3 is missing from this table because its comment is empty; it is checked below and reads
    // back as null, not as an empty string.
    const struct {
        const char* ref;
        json value;
    } expected[] = {{"A1", "Address"}, {"B1", "Comment"}, {"A2", "B1"},  {"B2", "ポンプ運転"},
                    {"A3", "X10"},     {"A4", "100"},     {"B4", "0012"}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.ref);
        EXPECT_EQ(cell(book, e.ref).at("value"), e.value);
        // Type "s" is a string cell. Stored as a number, "0012" would lose its leading zeros.
        EXPECT_EQ(cell(book, e.ref).at("type"), "s");
    }
    EXPECT_TRUE(cell(book, "B3").at("value").is_null());
}

TEST_F(WorkbookContents, HeaderCellsAreFilledBoldWhite)
{
    const json book = write_and_read();

    for (const char* ref : {"A1", "B1"}) {
        SCOPED_TRACE(ref);
        const json& c = cell(book, ref);
        EXPECT_EQ(c.at("fill").at("pattern"), "solid");
        EXPECT_EQ(rgb(c.at("fill").at("fg")), "27272A");
        EXPECT_EQ(rgb(c.at("fill").at("bg")), "27272A");
        EXPECT_EQ(c.at("font").at("name"), "Meiryo UI");
        EXPECT_EQ(c.at("font").at("bold"), true);
        EXPECT_EQ(rgb(c.at("font").at("color")), "FFFFFF");
    }
}

TEST_F(WorkbookContents, OtherCellsHaveOnlyTheFontName)
{
    const json book = write_and_read();

    // B3 has no value but is in the list: an empty comment still has to leave a styled cell.
    for (const char* ref : {"A2", "B2", "A3", "B3", "A4", "B4"}) {
        SCOPED_TRACE(ref);
        const json& font = cell(book, ref).at("font");
        EXPECT_EQ(font.at("name"), "Meiryo UI");
        EXPECT_EQ(font.at("bold"), false);
        EXPECT_EQ(font.at("italic"), false);
        EXPECT_EQ(font.at("strike"), false);
        EXPECT_TRUE(font.at("underline").is_null());
        EXPECT_EQ(rgb(font.at("color")), "");
        EXPECT_TRUE(cell(book, ref).at("fill").at("pattern").is_null());
    }
}

// ---- layout for several row counts ---------------------------------------------

struct LayoutCase {
    std::size_t rows;
    const char* filter;
};

// GoogleTest finds this overload through the parameter's namespace, so it has to stay beside
// LayoutCase. Without it a failure would show the raw bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* out)
{
    *out << c.rows << " rows";
}

// The parameter comes from WithParamInterface because TestWithParam has testing::Test as a base
// already, and WorkbookTest would bring in a second one.
class WorkbookLayout : public WorkbookTest, public testing::WithParamInterface<LayoutCase> { };

TEST_P(WorkbookLayout, BordersWidthsAndFilterCoverTheUsedRange)
{
    const LayoutCase& c = GetParam();
    std::vector<ResultRow> rows;
    // Even rows get an empty comment, so the border checks below cover blank cells in column B as
    // well as filled ones.
    for (std::size_t i = 0; i < c.rows; ++i)
        rows.push_back({"Y" + std::to_string(i), i % 2 == 0 ? "" : "コメント"});
    const fs::path path = dir_ / "out.xlsx";

    ASSERT_EQ(write_workbook(rows, path), c.rows);
    const json book = read_back(path);

    EXPECT_EQ(book.at("max_row"), c.rows + 1);
    EXPECT_EQ(book.at("auto_filter"), c.filter);
    EXPECT_EQ(book.at("column_widths"), json({{"A", 15.0}, {"B", 60.0}}));
    // Runs one past the row count because the header takes row 1: 3 rows are checked as rows 1 to
    // 4, matching the filter A1:B4.
    for (std::size_t row = 1; row <= c.rows + 1; ++row) {
        for (const char* column : {"A", "B"}) {
            const std::string ref = column + std::to_string(row);
            SCOPED_TRACE(ref);
            for (const char* side : {"left", "right", "top", "bottom"}) {
                const json& border = cell(book, ref).at("border").at(side);
                EXPECT_EQ(border.at("style"), "thin") << side;
                EXPECT_EQ(rgb(border.at("color")), "000000") << side;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(RowCounts, WorkbookLayout,
                         testing::Values(LayoutCase{1, "A1:B2"}, LayoutCase{3, "A1:B4"}, LayoutCase{12, "A1:B13"}));

// ---- long texts ------------------------------------------------------------------

TEST_F(WorkbookTest, CommentOf200CharactersIsWrittenWhole)
{
    // 7 characters * 28 = 196, and the four letters make 200.
    const std::string comment = repeat("ポンプ運転確認", 28) + "ABCD";
    ASSERT_EQ(code_points(comment), 200u);
    const fs::path path = dir_ / "out.xlsx";

    write_workbook({{"X1", comment}}, path);
    const json book = read_back(path);

    EXPECT_EQ(cell(book, "B2").at("value"), comment);
    EXPECT_EQ(book.at("column_widths").at("B"), 60.0);
}

struct LongTextCase {
    const char* name;
    std::string text;
    std::string kept;
};

void PrintTo(const LongTextCase& c, std::ostream* out)
{
    *out << c.name;
}

class WorkbookLongText : public WorkbookTest, public testing::WithParamInterface<LongTextCase> { };

// Excel holds at most 32767 UTF-16 units in a cell; longer texts are cut at a
// character boundary instead of failing the whole save.
TEST_P(WorkbookLongText, IsCutToTheCellLimit)
{
    const LongTextCase& c = GetParam();
    const fs::path path = dir_ / "out.xlsx";

    // The long text goes into B2 and A3, so both columns are checked for the cut. "after" in B3
    // shows that writing goes on behind a text that was cut.
    ASSERT_EQ(write_workbook({{"X1", c.text}, {c.text, "after"}}, path), 2u);
    const json book = read_back(path);

    const std::string comment = cell(book, "B2").at("value");
    EXPECT_EQ(code_points(comment), code_points(c.kept));
    // Compared inside EXPECT_TRUE so that a failure does not print tens of thousands of
    // characters; the code point counts above give a readable number instead.
    EXPECT_TRUE(comment == c.kept);
    EXPECT_TRUE(cell(book, "A3").at("value") == c.kept);
    EXPECT_EQ(cell(book, "B3").at("value"), "after");
}

const std::string EMOJI = "😀";

// The limit counts UTF-16 units, not bytes or characters. A kana is one unit, so 32767 of them fit
// although they take three bytes each. An emoji is two units: "a" and 16383 emoji make 1 + 32766 =
// 32767 and fit exactly, while 16384 emoji make 32768. A cut at 32767 would halve the last pair,
// so 16383 whole ones are kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorkbookLongText,
    testing::Values(LongTextCase{"AsciiAtLimit", std::string(32767, 'a'), std::string(32767, 'a')},
                    LongTextCase{"AsciiOverLimit", std::string(32800, 'a'), std::string(32767, 'a')},
                    LongTextCase{"KanaAtLimit", repeat("あ", 32767), repeat("あ", 32767)},
                    LongTextCase{"KanaOverLimit", repeat("あ", 32768), repeat("あ", 32767)},
                    LongTextCase{"SurrogatesAtLimit", "a" + repeat(EMOJI, 16383), "a" + repeat(EMOJI, 16383)},
                    LongTextCase{"SurrogatePairNotSplit", repeat(EMOJI, 16384), repeat(EMOJI, 16383)}),
    [](const testing::TestParamInfo<LongTextCase>& info) { return std::string(info.param.name); });

// ---- characters that XML cannot carry -------------------------------------------

// True when the saved sheet is well-formed XML to an XML parser of its own.
bool sheet_is_well_formed(const fs::path& workbook)
{
    const std::string command = "/usr/bin/python3 -c \"import sys, zipfile, xml.dom.minidom; "
                                "xml.dom.minidom.parseString(zipfile.ZipFile(sys.argv[1]).read("
                                "'xl/worksheets/sheet1.xml'))\" "
                                + test::shell_quote(workbook.string()) + " 2>/dev/null";
    // Any failure of the command gives false, including a missing interpreter or a zip without
    // that sheet, and the reason is lost because the error output is discarded.
    return std::system(command.c_str()) == 0;
}

TEST_F(WorkbookTest, EveryCellIsValidXmlText)
{
    struct Case {
        const char* what;
        std::string text;
        std::string read; // empty: the value is the reader's own business
    };
    // Literals are split after some hex escapes because an escape takes in every hex digit that
    // follows: "\xBEb" would be read as one value, not as a byte and the letter b. A broken
    // sequence with an expected value gives one replacement character, however many bytes it had.
    const Case cases[] = {
        {"U+FFFE",
         "a\xEF\xBF\xBE"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"U+FFFF", "\xEF\xBF\xBF", "\xEF\xBF\xBD"},
        {"lone surrogate",
         "c\xED\xA0\x80"
         "d",
         "c\xEF\xBF\xBD"
         "d"},
        {"malformed byte", "e\xFF", "e\xEF\xBF\xBD"},
        {"overlong form",
         "h\xC0\xAF"
         "i",
         "h\xEF\xBF\xBD"
         "i"},
        {"sequence cut at the end", "j\xE3\x83", "j\xEF\xBF\xBD"},
        {"three-byte overlong form", "k\xE0\x80\xAF", ""},
        {"lead byte without its follower", "m\xC3", "m\xEF\xBF\xBD"},
        {"four-byte character", "n\xF0\x9F\x98\x80", "n\xF0\x9F\x98\x80"},
        {"control character", "f\x01g", ""},
        {"sound text", "ポンプ\tU+FFFD \xEF\xBF\xBD", "ポンプ\tU+FFFD \xEF\xBF\xBD"},
    };
    std::vector<ResultRow> rows;
    for (const auto& c : cases)
        rows.push_back({"X" + std::to_string(rows.size()), c.text});
    // The eleven cases fill sheet rows 2 to 12, so this row is number 13, which is rows.size() + 1
    // in the last check.
    rows.push_back({"\xEF\xBF\xBE", ""}); // in the address column too

    const fs::path path = dir_ / "out.xlsx";
    write_workbook(rows, path);
    // Fatal, because reading cells back means little once the sheet is not well-formed.
    ASSERT_TRUE(sheet_is_well_formed(path));
    const json book = read_back(path);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        if (!cases[i].read.empty()) {
            EXPECT_EQ(cell(book, "B" + std::to_string(i + 2)).at("value"), cases[i].read) << cases[i].what;
        }
    }
    EXPECT_EQ(cell(book, "A" + std::to_string(rows.size() + 1)).at("value"), "\xEF\xBF\xBD");
}

// ---- the row limit ---------------------------------------------------------------

TEST_F(WorkbookTest, RowsBeyondOneWorksheetAreRefusedWithTheirCount)
{
    EXPECT_EQ(MAX_WORKBOOK_ROWS + 1, 1048576u); // with the header, a worksheet's rows
    EXPECT_NO_THROW(check_row_count(MAX_WORKBOOK_ROWS, dir_ / "out.xlsx"));
    try {
        // One row over the limit. The message has to hold the count given, 1048576, the count
        // allowed, 1048575, and the path of the workbook.
        check_row_count(MAX_WORKBOOK_ROWS + 1, dir_ / "out.xlsx");
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("1048576件"), std::string::npos) << message;
        EXPECT_NE(message.find("1048575件"), std::string::npos) << message;
        EXPECT_NE(message.find((dir_ / "out.xlsx").string()), std::string::npos) << message;
    }
}

TEST_F(WorkbookTest, TooManyRowsFailBeforeAnyFileAndWithoutTheWritersOwnLines)
{
    const std::vector<ResultRow> rows(MAX_WORKBOOK_ROWS + 1, ResultRow{"X1", ""});
    // Anything the writer prints itself would land in this capture, which GetCapturedStderr ends
    // and returns. The refusal has to arrive as the exception alone.
    testing::internal::CaptureStderr();
    EXPECT_THROW(write_workbook(rows, dir_ / "out.xlsx"), std::runtime_error);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(test::entries(dir_).empty());
}

// ---- saving --------------------------------------------------------------------

const std::vector<ResultRow> SOME_ROWS{{"X0", "起動"}, {"X1", ""}};

TEST_F(WorkbookTest, SuccessfulSaveReplacesAnExistingFileAndLeavesNothingElse)
{
    const fs::path path = dir_ / "out.xlsx";
    test::write_bytes(path, "an older file");

    EXPECT_EQ(write_workbook(SOME_ROWS, path), 2u);

    EXPECT_EQ(test::entries(dir_), std::vector<std::string>{"out.xlsx"});
    EXPECT_EQ(cell(read_back(path), "B2").at("value"), "起動");
}

TEST_F(WorkbookTest, MissingFolderThrowsAndCreatesNothing)
{
    EXPECT_THROW(write_workbook(SOME_ROWS, dir_ / "missing" / "out.xlsx"), std::runtime_error);
    EXPECT_TRUE(test::entries(dir_).empty());
}

TEST_F(WorkbookTest, FolderThatIsAFileThrowsAndLeavesItAlone)
{
    test::write_bytes(dir_ / "plain", "not a folder");

    EXPECT_THROW(write_workbook(SOME_ROWS, dir_ / "plain" / "out.xlsx"), std::runtime_error);

    EXPECT_EQ(test::entries(dir_), std::vector<std::string>{"plain"});
    EXPECT_EQ(test::read_bytes(dir_ / "plain"), "not a folder");
}

TEST_F(WorkbookTest, TargetThatIsAFolderThrowsAndLeavesNoTempFile)
{
    // The inner folder gives the test something to look for afterwards: the target must survive
    // with its contents.
    fs::create_directories(dir_ / "out.xlsx" / "inside");

    EXPECT_THROW(write_workbook(SOME_ROWS, dir_ / "out.xlsx"), std::runtime_error);

    EXPECT_EQ(test::entries(dir_), std::vector<std::string>{"out.xlsx"});
    EXPECT_TRUE(fs::is_directory(dir_ / "out.xlsx" / "inside"));
}

// A file size limit makes the save fail for root as well. The child process of the
// death test carries the limit; this process checks what it left behind.
void save_under_file_size_limit(const fs::path& path)
{
    // By default this signal ends the process. Ignored, it lets the write past the limit fail with
    // an error, which the writer can report as an exception.
    std::signal(SIGXFSZ, SIG_IGN);
    // 512 bytes, soft and hard, is less than the workbook needs. A lowered hard limit cannot be
    // raised again without privilege, one more reason to set it in a child.
    const rlimit limit{512, 512};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        std::_Exit(2);
    // The exit code tells the outcomes apart: 0 for a save that failed as wanted, 1 for one that
    // went through, 2 when the limit could not be set. _Exit unwinds nothing, so the fixture's
    // TearDown does not run in the child and the parent finds the folder as the save left it.
    try {
        write_workbook(SOME_ROWS, path);
    } catch (const std::runtime_error& error) {
        std::cerr << "failed: " << error.what() << std::endl;
        std::_Exit(0);
    }
    std::_Exit(1);
}

TEST_F(WorkbookTest, FailedSaveKeepsTheExistingFile)
{
    const fs::path path = dir_ / "out.xlsx";
    test::write_bytes(path, "an older file");

    EXPECT_EXIT(save_under_file_size_limit(path), testing::ExitedWithCode(0), "failed: ");

    EXPECT_EQ(test::entries(dir_), std::vector<std::string>{"out.xlsx"});
    EXPECT_EQ(test::read_bytes(path), "an older file");
}

// ---- reading the saved file back ---------------------------------------------------

// A zip of stored parts, each as given, with a consistent directory.
std::string stored_zip(const std::vector<std::pair<std::string, std::string>>& parts)
{
    // Writes the low bytes first, as zip fields are stored: le(0x04034b50, 4) gives the bytes 50
    // 4B 03 04.
    const auto le = [](std::uint32_t value, int width) {
        std::string out;
        for (int i = 0; i < width; ++i)
            out += static_cast<char>((value >> (8 * i)) & 0xFF);
        return out;
    };
    std::string zip;
    std::string directory;
    for (const auto& [name, data] : parts) {
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
        const auto size = static_cast<std::uint32_t>(data.size());
        const auto name_size = static_cast<std::uint32_t>(name.size());
        // The fields that a local header and a directory entry share in the same order. The size
        // appears twice because a stored part is as large packed as unpacked.
        const std::string common =
            le(20, 2) + le(0, 2) + le(0, 2) + le(0, 2) + le(0, 2) + le(crc, 4) + le(size, 4) + le(size, 4);
        // zip.size() is where this part's local header will start, so the directory entry has to
        // be built before the part is appended below.
        directory += le(0x02014b50, 4) + le(20, 2) + common + le(name_size, 2) + le(0, 2) + le(0, 2) + le(0, 2)
                     + le(0, 2) + le(0, 4) + le(static_cast<std::uint32_t>(zip.size()), 4) + name;
        zip += le(0x04034b50, 4) + common + le(name_size, 2) + le(0, 2) + name + data;
    }
    const auto count = static_cast<std::uint32_t>(parts.size());
    // The directory follows the parts directly, so its offset is the length of zip.
    return zip + directory + le(0x06054b50, 4) + le(0, 2) + le(0, 2) + le(count, 2) + le(count, 2)
           + le(static_cast<std::uint32_t>(directory.size()), 4) + le(static_cast<std::uint32_t>(zip.size()), 4)
           + le(0, 2);
}

struct DamagedWorkbook {
    const char* name;
    // Takes the bytes of the saved workbook and returns what is written in their place; some cases
    // ignore the input and build their own.
    std::function<std::string(const std::string& whole)> damage;
    const char* says;
};

const DamagedWorkbook DAMAGED_WORKBOOKS[] = {
    {"CutShort", [](const std::string& whole) { return whole.substr(0, whole.size() / 2); }, "zipの目録がありません"},
    {"ByteChangedInTheFirstPart",
     [](const std::string& whole) {
         // Past the first local header, its name and its extra field.
         const auto at = [&](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(whole[i])); };
         // A local header has 30 fixed bytes, with the name's length at 26 and the extra field's
         // at 28, low byte first. For the 19 characters of "[Content_Types].xml" and no extra
         // field the data starts at 49, and byte 53 is changed.
         const std::size_t data = 30 + at(26) + 256 * at(27) + at(28) + 256 * at(29);
         std::string damaged = whole;
         // An exclusive or with a nonzero value cannot leave the byte as it was, and the file
         // keeps its length.
         damaged[data + 4] = static_cast<char>(damaged[data + 4] ^ 0x55);
         return damaged;
     },
     "[Content_Types].xml: "},
    {"NotAZip", [](const std::string&) { return std::string("PK but nothing more"); }, "zipの目録がありません"},
    // What a full temporary folder left: a consistent zip around a sheet cut short.
    {"SheetCutShortInAConsistentZip",
     [](const std::string&) {
         // The checksums and sizes are computed from the shortened sheet, so the zip agrees with
         // itself and the cut shows only in the XML. The first part is whole, so the check has to
         // get as far as the second.
         return stored_zip({{"[Content_Types].xml", "<?xml version=\"1.0\"?>\n<Types a=\"b\"></Types>\n"},
                            {"xl/worksheets/sheet1.xml",
                             "<?xml version=\"1.0\"?>\n<worksheet><sheetData><row r=\"1\"><c r=\"A1\"/>"}});
     },
     "xl/worksheets/sheet1.xml: XMLが途中で切れています"},
};

void PrintTo(const DamagedWorkbook& damaged, std::ostream* out)
{
    *out << damaged.name;
}

class DamagedWorkbookFile : public testing::TestWithParam<DamagedWorkbook> { };

TEST_P(DamagedWorkbookFile, IsFoundBeforeItCounts)
{
    const test::TempDir dir;
    const fs::path path = dir.path() / "out.xlsx";
    write_workbook(SOME_ROWS, path, {{"対象外ページ", "X1", "1", "x"}});
    // The untouched workbook, which has a check row too, must pass first; otherwise a later
    // exception would prove nothing about the damage.
    ASSERT_NO_THROW(verify_workbook_file(path));
    const std::string whole = test::read_bytes(path);
    // Shows that the hand-built zip is accepted when its parts are whole, so the cut sheet's case
    // fails for its XML and not for the container.
    test::write_bytes(dir.path() / "stored.xlsx",
                      stored_zip({{"a.xml", "<?xml version=\"1.0\"?>\n<a><b/></a>\n"}, {"b.rels", "<r/>"}}));
    ASSERT_NO_THROW(verify_workbook_file(dir.path() / "stored.xlsx")) << "whole parts, stored";
    test::write_bytes(path, GetParam().damage(whole));
    try {
        verify_workbook_file(path);
        ADD_FAILURE() << "not found";
    } catch (const std::runtime_error& e) {
        // Two parts of the message are checked: the opening common to all damage, and the words of
        // this case, which for a damaged part start with its name.
        EXPECT_NE(std::string(e.what()).find("保存したブックが壊れています ("), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(GetParam().says), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedWorkbookFile, testing::ValuesIn(DAMAGED_WORKBOOKS),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace korvane
