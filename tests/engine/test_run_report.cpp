// The run's lines: each event of a scan makes its line, in the order the events come,
// and the run closes with the check sheet's lines and its last message. Driven event by
// event, as the scan calls the observer, so every case is exact.

#include "engine/run_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvane {
namespace {

using Lines = std::vector<std::string>;

// The address is empty and the page is the bare number "3". The report turns it into "ページ 3" when
// the run has one file and leaves it as it stands when there are several.
const CheckRow SKIPPED{CHECK_SKIPPED_PAGE, "", "3", "アドレス 4件: 8件未満のため対象外"};

PageNames one_file()
{
    PageNames names;
    names.add_file("panel.pdf", 3);
    return names;
}

PageNames two_files()
{
    PageNames names;
    names.add_file("a.pdf", 1);
    names.add_file("b.pdf", 2);
    return names;
}

// One run played on the observer. The checks are handed in and expected back unchanged, rows is
// the count given to close, and lines is the full log, including what closing the run adds.
struct RunCase {
    const char* name;
    PageNames names;
    // Plays the scan's events on the observer.
    void (*events)(const ScanObserver& scan);
    std::vector<CheckRow> checks;
    std::size_t rows;
    Lines lines;
    RunClosing closing;
};

class RunReportCase : public testing::TestWithParam<RunCase> { };

TEST_P(RunReportCase, SaysEachEventAndTheClosingInOrder)
{
    const RunCase& c = GetParam();
    Lines lines;
    // The sink refers to lines, which is declared first and so outlives the report.
    RunReport report([&](const std::string& line) { lines.push_back(line); });
    const ScanObserver scan = report.observer();
    // The names go in before the other events, since the closing lines name the pages of the
    // checks by them.
    scan.files_counted(c.names);
    c.events(scan);
    scan.checked(c.checks);
    // Closing comes after the checks, since its lines depend on both: with 10 rows two checks make
    // one counting line, while with 0 rows a check is written out in full.
    const RunClosing closing = report.close(c.rows);

    // Whole lists are compared, so a line that is extra, missing or out of turn fails the case.
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(closing.saved, c.closing.saved);
    EXPECT_EQ(closing.message, c.closing.message);
    EXPECT_EQ(report.checks(), c.checks);
}

// Each name becomes part of a test's name, so it has to be unique and made of letters, digits and
// underscores. The event lambdas capture nothing, which is what lets them convert to the plain
// function pointer in the case.
INSTANTIATE_TEST_SUITE_P(
    Runs, RunReportCase,
    testing::Values(RunCase{"one_page_qualifies",
                            one_file(),
                            [](const ScanObserver& scan) { scan.page_qualified("ページ 2", 12); },
                            {},
                            12,
                            {"ページ 2: 解析中 (12件)"},
                            {true, "12件保存しました。"}},
                    RunCase{"every_page_event_in_turn",
                            one_file(),
                            [](const ScanObserver& scan) {
                                // The second argument is logged as it is, so it already carries
                                // the page name. For the other page events the report puts the
                                // name in front itself.
                                scan.page_unread("ページ 1", "ページ 1: 壊れています");
                                scan.page_read_by_ocr("ページ 2", 9);
                                scan.page_ocr_dropped("ページ 2", 2);
                                scan.page_qualified("ページ 2", 9);
                                scan.page_unreadable("ページ 2", 3);
                            },
                            {},
                            9,
                            {"ページ 1: 壊れています", "ページ 2: 文字が図形のため、OCRで読み取りました (9件)",
                             "ページ 2: OCRで読み取れないアドレスが2件あります (「確認」シートを参照)",
                             "ページ 2: 解析中 (9件)",
                             "ページ 2: 読み取れない文字が3個あります "
                             "(フォントに文字の対応がありません。「\xEF\xBF\xBD」のまま書き出します)"},
                            {true, "9件保存しました。"}},
                    RunCase{"a_file_without_a_list",
                            two_files(),
                            [](const ScanObserver& scan) {
                                scan.file_without_list("a.pdf");
                                scan.page_qualified("b.pdf p.1", 8);
                            },
                            {},
                            8,
                            {"a.pdf: アドレス一覧のページがありません", "b.pdf p.1: 解析中 (8件)"},
                            {true, "8件保存しました。"}},
                    // The workbook's check sheet holds the rows: the log only counts them.
                    RunCase{"saved_with_checks",
                            one_file(),
                            [](const ScanObserver& scan) { scan.page_qualified("ページ 1", 10); },
                            {SKIPPED, SKIPPED},
                            10,
                            {"ページ 1: 解析中 (10件)", "確認事項 2件: ブックの「確認」シートを見てください。"},
                            {true, "10件保存しました。"}},
                    // No workbook holds them: the log names each, its pages as the run names them.
                    RunCase{"nothing_found_with_checks",
                            one_file(),
                            [](const ScanObserver&) {},
                            {SKIPPED},
                            0,
                            {"ページ 3: 対象外ページ: アドレス 4件: 8件未満のため対象外"},
                            {false, "データが見つかりませんでした。"}},
                    RunCase{"nothing_found",
                            one_file(),
                            [](const ScanObserver&) {},
                            {},
                            0,
                            {},
                            {false, "データが見つかりませんでした。"}}),
    [](const testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

TEST(RunReport, KeepsTheCallersProgressAndTellsItThePageNames)
{
    Lines lines;
    RunReport report([&](const std::string& line) { lines.push_back(line); });
    std::vector<int> started;
    std::vector<double> progress;
    // Starts at -1 so that a callback that never came cannot pass for a count.
    int counted_pages = -1;
    ScanObserver own;
    own.files_counted = [&](const PageNames& names) { counted_pages = names.page_count(); };
    own.page_started = [&](int page, int) { started.push_back(page); };
    own.page_progress = [&](int, int, double fraction) { progress.push_back(fraction); };
    // The report has to do its own work on each event without replacing the caller's callbacks.
    // files_counted shows both sides: the caller gets the page count and the report still names
    // the pages at the close.
    const ScanObserver scan = report.observer(own);

    scan.files_counted(two_files());
    scan.page_started(1, 3);
    scan.page_progress(2, 3, 0.5);
    scan.checked({SKIPPED});
    report.close(0);

    // One page of a.pdf and two of b.pdf.
    EXPECT_EQ(counted_pages, 3);
    EXPECT_EQ(started, std::vector<int>{1});
    // 0.5 is exact in binary, so plain equality holds.
    EXPECT_EQ(progress, std::vector<double>{0.5});
    // The report kept the names too: with two files, the rows' pages stand as they are.
    EXPECT_EQ(lines, Lines{"3: 対象外ページ: アドレス 4件: 8件未満のため対象外"});
}

TEST(RunReport, ErrorLine)
{
    EXPECT_EQ(error_line("PDFを開けません: a.pdf"), "エラー: PDFを開けません: a.pdf");
}

} // namespace
} // namespace korvane
