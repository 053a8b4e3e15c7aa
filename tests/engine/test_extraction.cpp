/*
 * Runs the whole extraction on real PDF files: the shipped sample, generated drawing sets and
 * small hand-built documents. scan_document returns the merged comments in the order found, while
 * extract_to_workbook also sorts them, gathers the check rows and writes the workbook, which is
 * then read back. The expected lists come from the drawing generator's plans, and ScanObserver
 * callbacks record progress. Runs with several readers are held against the run with one, which is
 * itself checked against the plan first.
 */
#include "engine/extraction.h"
#include "engine/page_pipeline.h"
#include "fixtures/drawing_set.h"
#include "fixtures/raw_pdf.h"
#include "settings/settings_store.h"
#include "tests/support/temp_dir.h"
#include "tests/support/workbook_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

namespace korvane {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

const fs::path SAMPLE_DIR = fs::path(KORVANE_SOURCE_DIR) / "samples";

Profile sample_profile()
{
    SettingsStore store(SAMPLE_DIR / "korvane_settings.json");
    store.load_settings();
    // The function returns a value, so the fatal ASSERT form cannot be used here.
    EXPECT_FALSE(store.file_unusable());
    return store.profile(store.current_profile_name());
}

// The generator lists addresses in drawing order, so they pass through a CommentMap into
// ordered_rows, the engine's own sorting. The workbook is therefore checked against that function;
// whether its order is right is not tested here.
std::vector<ResultRow> sorted(const ExpectedComments& expected)
{
    CommentMap map;
    for (const auto& [address, comment] : expected)
        map.merge(address, comment);
    return ordered_rows(map);
}

TEST(Extraction, SampleDrawingBecomesTheSortedStyledWorkbook)
{
    const TempDir dir;
    const fs::path output = dir.path() / proposed_workbook_name(SAMPLE_DIR / "panel_sample.pdf");
    EXPECT_EQ(output.filename(), "panel_sample_LIST.xlsx");

    std::vector<int> started;
    std::vector<std::pair<std::string, std::size_t>> qualified;
    ScanObserver observer;
    observer.page_started = [&](int page, int count) {
        EXPECT_EQ(count, 4);
        started.push_back(page);
    };
    observer.page_qualified = [&](const std::string& page, std::size_t devices) {
        qualified.emplace_back(page, devices);
    };

    const std::size_t rows = extract_to_workbook(sample_profile(), SAMPLE_DIR / "panel_sample.pdf", output, observer);
    const auto expected = sorted(expected_comments(sample_options()));
    // Fatal, because the loop below uses the same index for the expected rows and the sheet. The
    // header is not part of the returned count.
    ASSERT_EQ(rows, expected.size());
    EXPECT_EQ(started, (std::vector<int>{1, 2, 3, 4}));
    ASSERT_EQ(qualified.size(), 3u); // the cover page holds 7 distinct addresses
    EXPECT_EQ(qualified[0].first, "ページ 2");

    const auto book = test::read_workbook(output);
    // The list comes first; the check sheet after it names the cover page and the one
    // address whose second comment on another page the list does not hold.
    EXPECT_EQ(book.at("sheets"), nlohmann::json::array({"Comments", "確認"}));
    const auto checks = test::read_workbook(output, "確認");
    // The header and two findings.
    EXPECT_EQ(checks.at("max_row"), 3);
    EXPECT_EQ(test::workbook_cell(checks, "A2").at("value"), "コメント不一致");
    EXPECT_EQ(test::workbook_cell(checks, "B2").at("value"), "X017");
    EXPECT_EQ(test::workbook_cell(checks, "A3").at("value"), "対象外ページ");
    EXPECT_EQ(test::workbook_cell(checks, "C3").at("value"), "1");
    EXPECT_EQ(book.at("max_column"), 2);
    EXPECT_EQ(book.at("max_row"), expected.size() + 1);
    EXPECT_EQ(test::workbook_cell(book, "A1").at("value"), "Address");
    EXPECT_EQ(test::workbook_cell(book, "B1").at("value"), "Comment");
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Row 1 is the header and i starts at 0, so the first expected entry stands in row 2.
        const std::string row = std::to_string(i + 2);
        const auto& address = test::workbook_cell(book, "A" + row);
        const auto& comment = test::workbook_cell(book, "B" + row);
        EXPECT_EQ(address.at("value"), expected[i].Address) << "row " << row;
        EXPECT_EQ(address.at("type"), "s");
        // An empty comment reads back as a cell without a value, which is null in the JSON and not
        // an empty string.
        const nlohmann::json want =
            expected[i].Comment.empty() ? nlohmann::json() : nlohmann::json(expected[i].Comment);
        EXPECT_EQ(comment.at("value"), want) << "row " << row;
        // Both cells are checked even when the comment is empty: a blank cell must still carry the
        // font and all four borders.
        for (const auto* c : {&address, &comment}) {
            EXPECT_EQ(c->at("font").at("name"), "Meiryo UI");
            EXPECT_FALSE(c->at("font").at("bold").get<bool>());
            for (const char* side : {"left", "right", "top", "bottom"}) {
                EXPECT_EQ(c->at("border").at(side).at("style"), "thin");
                EXPECT_EQ(test::workbook_rgb(c->at("border").at(side).at("color")), "000000");
            }
        }
    }
    const auto& header = test::workbook_cell(book, "A1");
    EXPECT_EQ(header.at("fill").at("pattern"), "solid");
    EXPECT_EQ(test::workbook_rgb(header.at("fill").at("fg")), "27272A");
    EXPECT_EQ(test::workbook_rgb(header.at("fill").at("bg")), "27272A");
    EXPECT_TRUE(header.at("font").at("bold").get<bool>());
    EXPECT_EQ(test::workbook_rgb(header.at("font").at("color")), "FFFFFF");
    EXPECT_EQ(book.at("column_widths").at("A"), 15);
    EXPECT_EQ(book.at("column_widths").at("B"), 60);
    EXPECT_EQ(book.at("auto_filter"), "A1:B" + std::to_string(expected.size() + 1));
}

TEST(Extraction, AnyNumberOfReadersGivesTheSequentialResult)
{
    const TempDir dir;
    DrawingSetOptions options;
    options.pages = 23;
    options.seed = 7;
    // With 23 pages and a cover at every sixth, pages 1, 7, 13 and 19 are not lists, which leaves
    // 19 that qualify.
    options.cover_every = 6;
    const fs::path pdf = dir.path() / "set.pdf";
    write_drawing(pdf, make_drawing_set(options));
    const Profile profile = sample_profile();

    const CommentMap sequential = scan_document(profile, pdf, {}, 1);
    // Compares order as well as content. Places and ties in CommentMap depend on which comment
    // arrives first, so pages have to be merged in page order however many readers there are.
    EXPECT_EQ(sequential.entries(), expected_comments(options));
    for (int jobs : {2, 3, 8}) {
        std::vector<int> started;
        std::vector<std::string> qualified;
        ScanObserver observer;
        // The callbacks append without a lock, so they rely on being called one at a time,
        // whatever the number of readers.
        observer.page_started = [&](int page, int) { started.push_back(page); };
        observer.page_qualified = [&](const std::string& page, std::size_t) { qualified.push_back(page); };
        EXPECT_EQ(scan_document(profile, pdf, observer, jobs).entries(), sequential.entries()) << jobs << " jobs";
        ASSERT_EQ(started.size(), 23u);
        EXPECT_TRUE(std::is_sorted(started.begin(), started.end()));
        // Compares the number after the blank, since as plain text page 10 would sort before page
        // 2.
        EXPECT_TRUE(std::is_sorted(qualified.begin(), qualified.end(), [](const std::string& a, const std::string& b) {
            return std::stoi(a.substr(a.find(' '))) < std::stoi(b.substr(b.find(' ')));
        }));
        EXPECT_EQ(qualified.size(), 23u - 4u) << "covers and notes pages 1, 7, 13 and 19 are skipped";
    }

    // The check sheet is gathered on the merging thread: the same rows for any readers.
    std::vector<std::vector<CheckRow>> checks;
    // Each run writes over the same workbook; only the rows handed to the observer are compared.
    for (int jobs : {1, 2, 3}) {
        ScanObserver observer;
        observer.checked = [&](const std::vector<CheckRow>& rows) { checks.push_back(rows); };
        extract_to_workbook(profile, pdf, dir.path() / "out.xlsx", observer, jobs);
    }
    ASSERT_EQ(checks.size(), 3u);
    // Without this, three empty lists would pass as equal.
    EXPECT_FALSE(checks[0].empty());
    EXPECT_EQ(checks[1], checks[0]);
    EXPECT_EQ(checks[2], checks[0]);

    // A file too large to be read into memory is read from disk by every reader. The
    // blanks after its end only make MuPDF rebuild the cross-reference table.
    const fs::path large = dir.path() / "large.pdf";
    fs::copy_file(pdf, large);
    // Appending as many blanks as the limit itself puts the file above it whatever its own size.
    // The temporary stream closes at the end of the statement, so the size read next is complete.
    std::ofstream(large, std::ios::app) << std::string(LARGEST_FILE_IN_MEMORY, ' ');
    ASSERT_GT(fs::file_size(large), LARGEST_FILE_IN_MEMORY);
    for (int jobs : {1, 2})
        EXPECT_EQ(scan_document(profile, large, {}, jobs).entries(), sequential.entries()) << jobs << " jobs";
}

// Each reader holds a MuPDF context and pages in flight; hundreds of them only wait for
// the cores until threads or memory run out.
TEST(Extraction, ReadersAreCappedAtFourPerCore)
{
    const TempDir dir;
    constexpr int PAGES = 120;
    // The entry at index i is PDF object i + 1. The second slot is held empty for the page tree,
    // which can be written only once the numbers of all its pages are known.
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", ""};
    std::string kids;
    for (int page = 0; page < PAGES; ++page) {
        // The next object's number is the current size plus one: the first page is added at size 2
        // and becomes "3 0 R".
        kids += std::to_string(objects.size() + 1) + " 0 R ";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(PAGES) + " >>";
    const fs::path pdf = dir.path() / "pages.pdf";
    std::ofstream(pdf, std::ios::binary) << raw_pdf(objects);

    std::mutex mutex;
    std::set<std::thread::id> readers;
    int merged = 0;
    // Runs on the reader threads, so the set of thread ids needs the lock. The sleep stays outside
    // it, or the readers would wait for each other in turn.
    const auto analyse = [&](const Words&) {
        // Long enough that every started reader gets a page.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const std::lock_guard lock(mutex);
        readers.insert(std::this_thread::get_id());
        return PageFindings{};
    };
    // The merge callback is called once for each page even when the findings are empty. It counts
    // without a lock, so calls to it must not overlap.
    read_pages(pdf, 256, analyse, [&](int, int, PageFindings&&) { ++merged; });
    EXPECT_EQ(merged, PAGES);
    EXPECT_EQ(max_jobs(), JOBS_PER_CORE * default_jobs());
    // An upper bound and not an exact count, because how many readers get a page depends on
    // scheduling.
    EXPECT_LE(static_cast<int>(readers.size()), max_jobs());
}

TEST(Extraction, NothingFoundWritesNothing)
{
    const TempDir dir;
    const fs::path output = dir.path() / "out.xlsx";
    write_drawing(dir.path() / "empty.pdf", {});
    // A page with X1 as its only text: it is read and reported as started, but yields no row.
    write_drawing(dir.path() / "plain.pdf", {PageSpec{{}, {}, {{"X1", 350, 200}}, {}}});
    int pages = 0;
    ScanObserver observer;
    observer.page_started = [&](int, int) { ++pages; };

    EXPECT_EQ(extract_to_workbook(Profile{}, dir.path() / "empty.pdf", output, observer), 0u);
    EXPECT_EQ(pages, 0);
    EXPECT_EQ(extract_to_workbook(Profile{}, dir.path() / "plain.pdf", output, observer), 0u);
    // The counter runs on across both calls: the empty document added nothing, the plain one adds
    // its single page.
    EXPECT_EQ(pages, 1);
    // Not even a workbook with only a header may be left.
    EXPECT_FALSE(fs::exists(output));
}

TEST(Extraction, FailuresComeFromTheFacilityAndLeaveNothingBehind)
{
    const TempDir dir;
    Profile bad_pattern;
    bad_pattern.prefixes = "X, (Y";
    // The pattern is built first: the missing file is never looked at.
    EXPECT_THROW(scan_document(bad_pattern, dir.path() / "missing.pdf"), std::invalid_argument);
    // With a valid pattern the same path gets as far as opening the file, and the error type
    // changes to match.
    EXPECT_THROW(scan_document(Profile{}, dir.path() / "missing.pdf"), PdfError);

    // A folder that cannot take the workbook: its parent is a file.
    std::ofstream(dir.path() / "file") << "x";
    // Uses the sample because it yields rows; a drawing without any would return 0 before a
    // workbook was written, and nothing would throw.
    EXPECT_THROW(
        extract_to_workbook(sample_profile(), SAMPLE_DIR / "panel_sample.pdf", dir.path() / "file" / "out.xlsx"),
        std::runtime_error);
    // The one entry is the plain file made above, so the failed write left no partial or temporary
    // file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

} // namespace
} // namespace korvane
