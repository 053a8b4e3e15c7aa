// The check sheet: what a run decided and what it could not read, on a drawing with
// planted faults and on clean pages.

#include "engine/extraction.h"
#include "fixtures/drawing.h"
#include "fixtures/viewer_cases.h"
#include "tests/support/temp_dir.h"
#include "tests/support/workbook_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace korvane {
namespace {

namespace fs = std::filesystem;

// Rows 30 points apart: addresses at x 50, comments at x 120, as the viewer-case profile reads.
void add_row(PageSpec& page, int row, const std::string& address, const std::string& comment, double x = 50)
{
    // Row 0 sits at y 80 and row 9 at 80 + 30 * 9 = 350. Texts placed by hand have to follow the
    // same sum to land on a row's line.
    const double baseline = 80 + 30 * row;
    page.texts.push_back({address, x, baseline});
    if (!comment.empty())
        page.texts.push_back({comment, 120, baseline});
}

// Rows are numbered from first, so ('X', 10, 9) gives X10 to X18 with the comments C10 to C18, and
// the next free row is 9.
PageSpec list_page(char prefix, int first, int count)
{
    PageSpec page;
    for (int i = 0; i < count; ++i)
        add_row(page, i, prefix + std::to_string(first + i), "C" + std::to_string(first + i));
    return page;
}

std::vector<CheckRow> checks_of(const fs::path& pdf, const fs::path& output)
{
    // Filled from inside the observer during the extraction. If the callback never comes, the
    // result is empty, the same as for a clean drawing.
    std::vector<CheckRow> checks;
    ScanObserver observer;
    observer.checked = [&](const std::vector<CheckRow>& rows) { checks = rows; };
    extract_to_workbook(viewer_case_profile(), pdf, output, observer, 2);
    return checks;
}

TEST(RunChecks, ReportsEveryPlantedFaultInOrderAndWritesTheSheet)
{
    const test::TempDir dir;
    std::vector<PageSpec> pages;
    // An address given two comments on two pages; one listed again with more words,
    // which the kept comment holds whole, is no fault.
    pages.push_back(list_page('X', 10, 9));
    // The nine listed rows and this one make ten addresses, above the eight a page needs to be
    // read.
    add_row(pages.back(), 9, "X30", "ポンプ運転");
    pages.push_back(list_page('X', 20, 9));
    add_row(pages.back(), 9, "X30", "ファン停止");
    add_row(pages.back(), 10, "X10", "C10 追加");
    // A page with 5 addresses.
    pages.push_back(list_page('Y', 10, 5));
    // Addresses 30 points left of the column, and one in the comment column, which is a
    // reference in a comment and no fault.
    pages.push_back(list_page('Y', 20, 10));
    add_row(pages.back(), 10, "M50", "", 20);
    add_row(pages.back(), 11, "M51", "", 20);
    // y 80 is the line of row 0, so M52 stands after C20, the comment of Y20.
    pages.back().texts.push_back({"M52", 160, 80});
    write_drawing(dir.path() / "faults.pdf", pages);

    const auto checks = checks_of(dir.path() / "faults.pdf", dir.path() / "faults.xlsx");
    // The comparison goes element by element, so the order counts: comment mismatches first, then
    // skipped pages, then addresses outside the column. The addresses of one page share one row.
    const std::vector<CheckRow> expected = {
        {"コメント不一致", "X30", "1, 2", "「ポンプ運転」 (1ページ) / 「ファン停止」 (2ページ) → 採用: 「ポンプ運転」"},
        {"対象外ページ", "Y10, Y11, Y12, Y13, Y14", "3", "アドレス5件: 8件未満のため読み取っていません"},
        {"領域外アドレス", "M50, M51", "4", "アドレス列の外にアドレス2件"},
    };
    EXPECT_EQ(checks, expected);

    const auto list = test::read_workbook(dir.path() / "faults.xlsx");
    EXPECT_EQ(list.at("sheets"), (nlohmann::json{"Comments", "確認"}));
    const auto sheet = test::read_workbook(dir.path() / "faults.xlsx", "確認");
    EXPECT_EQ(sheet.at("max_row"), 4);
    EXPECT_EQ(sheet.at("auto_filter"), "A1:D4");
    const char* header[] = {"種別", "アドレス", "ページ", "内容"};
    for (int col = 0; col < 4; ++col) {
        const std::string column(1, static_cast<char>('A' + col));
        EXPECT_EQ(test::workbook_cell(sheet, column + "1").at("value"), header[col]);
        EXPECT_EQ(test::workbook_cell(sheet, column + "1").at("font").at("bold"), true);
    }
    EXPECT_EQ(test::workbook_cell(sheet, "B4").at("value"), "M50, M51");
    EXPECT_EQ(test::workbook_cell(sheet, "D2").at("border").at("left").at("style"), "thin");
}

TEST(RunChecks, UnreadableCommentsAreListedAndCleanPagesGiveNoSheet)
{
    const test::TempDir dir;
    for (const ViewerCase& c : viewer_cases()) {
        const fs::path pdf = dir.path() / (c.name + ".pdf");
        write_raw_pdf(pdf, {c.page});
        const auto checks = checks_of(pdf, dir.path() / (c.name + ".xlsx"));
        const auto book = test::read_workbook(dir.path() / (c.name + ".xlsx"));
        if (c.unreadable_chars == 0) {
            EXPECT_EQ(checks, std::vector<CheckRow>{}) << c.name;
            EXPECT_EQ(book.at("sheets"), nlohmann::json{"Comments"}) << c.name;
        } else {
            // Every viewer case with unreadable characters has to yield this one row: two
            // replacement characters as the comment of R08. A new case with other unreadable text
            // needs its own expectation here.
            EXPECT_EQ(checks, (std::vector<CheckRow>{{"読めない文字", "R08", "1", "\xEF\xBF\xBD\xEF\xBF\xBD"}}));
            EXPECT_EQ(book.at("sheets"), (nlohmann::json{"Comments", "確認"})) << c.name;
        }
    }
}

TEST(RunChecks, OcrReadsAreListedKeptFirstThenDroppedWithWhatWasRead)
{
    RunChecks checks;
    PageFindings first;
    // Each read is the text, its confidence and whether it was kept. The flag decides the group:
    // X01 is kept at 58, X0O is dropped at 40.
    first.ocr = {true, {{"X00", 91, true}, {"X0O", 40, false}, {"X01", 58, true}}};
    PageFindings second;
    second.ocr = {true, {{"", 0, false}, {"Y10", 75, true}}};
    checks.add_page(1, first);
    checks.add_page(2, second);
    // X0O of page 1 comes after Y10 of page 2, because kept reads go before dropped ones; inside
    // each group the pages stay in order. A read without text still gets a row.
    const std::vector<CheckRow> expected = {
        {"OCR読取", "X00", "1", "信頼度 91%"},
        {"OCR読取", "X01", "1", "信頼度 58%"},
        {"OCR読取", "Y10", "2", "信頼度 75%"},
        {"OCR未採用", "X0O", "1", "信頼度 40%: 確かでないため書き出していません"},
        {"OCR未採用", "", "2", "信頼度 0%: 確かでないため書き出していません"},
    };
    EXPECT_EQ(checks.rows({}), expected);
    EXPECT_EQ(first.ocr.kept_count(), 2u);
    EXPECT_EQ(first.ocr.dropped_count(), 1u);
}

TEST(RunChecks, CsvHasAByteOrderMarkAndQuotesWhereNeeded)
{
    const test::TempDir dir;
    // The comma in "1, 2" and the quote in the content force quoting, and the inner quote is
    // doubled. The second row has neither and stays bare.
    write_check_csv({{"コメント不一致", "X1", "1, 2", "「A\"B」"}, {"対象外ページ", "Y1", "3", "plain"}},
                    dir.path() / "checks.csv");
    std::ifstream in(dir.path() / "checks.csv", std::ios::binary);
    // The extra parentheses around the first iterator keep this line from being parsed as a
    // function declaration.
    const std::string csv((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(csv, "\xEF\xBB\xBF種別,アドレス,ページ,内容\r\n"
                   "コメント不一致,X1,\"1, 2\",\"「A\"\"B」\"\r\n"
                   "対象外ページ,Y1,3,plain\r\n");
}

} // namespace
} // namespace korvane
