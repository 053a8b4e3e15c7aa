// A drawing set in several PDFs read as one document: the same list and check sheet as
// the same pages in one PDF, for any number of readers, with pages named by file.

#include "engine/extraction.h"
#include "fixtures/drawing_set.h"
#include "settings/settings_store.h"
#include "tests/support/temp_dir.h"
#include "tests/support/workbook_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <numeric>
#include <sstream>

namespace korvane {
namespace {

namespace fs = std::filesystem;

Profile sample_profile()
{
    SettingsStore store(fs::path(KORVANE_SOURCE_DIR) / "samples" / "korvane_settings.json");
    store.load_settings();
    return store.profile(store.current_profile_name());
}

// One set of 20 pages, written whole and as five files: a cover alone, three files
// of list pages whose groups of three pages list the same addresses with other comments
// across the files' edges, and a file of no page.
class SeveralFiles : public testing::Test {
protected:
    void SetUp() override
    {
        options_.pages = 20;
        options_.seed = 11;
        options_.cover_every = 6;
        options_.listed_on = 3;
        const std::vector<PageSpec> pages = make_drawing_set(options_);
        write_drawing(path("whole.pdf"), pages);
        const std::vector<std::pair<const char*, std::pair<int, int>>> parts = {{"01_表紙.pdf", {0, 1}},
                                                                                {"02.pdf", {1, 8}},
                                                                                {"03.pdf", {8, 14}},
                                                                                {"04.pdf", {14, 20}},
                                                                                {"05_空.pdf", {20, 20}}};
        for (const auto& [name, range] : parts) {
            write_drawing(path(name), {pages.begin() + range.first, pages.begin() + range.second});
            files_.push_back(path(name));
        }
    }

    fs::path path(const char* name) const { return dir_.path() / fs::path(reinterpret_cast<const char8_t*>(name)); }

    test::TempDir dir_;
    DrawingSetOptions options_;
    std::vector<fs::path> files_;
    const Profile profile_ = sample_profile();
};

TEST_F(SeveralFiles, GiveTheListOfTheirPagesInOnePdfForAnyNumberOfReaders)
{
    const CommentMap whole = scan_document(profile_, path("whole.pdf"), {}, 1);
    ASSERT_EQ(whole.entries(), expected_comments(options_));

    std::vector<std::vector<std::string>> qualified_by_jobs;
    for (const int jobs : {1, 2, 3, 8}) {
        std::vector<int> started;
        std::vector<std::string> qualified;
        std::vector<std::pair<std::string, std::size_t>> without_list; // with the pages started by then
        int counted = 0;
        ScanObserver observer;
        observer.files_counted = [&](const PageNames& names) {
            ++counted;
            EXPECT_EQ(names.file_count(), 5);
            EXPECT_EQ(names.page_count(), 20);
            EXPECT_TRUE(started.empty()) << "counted before the first page";
        };
        observer.page_started = [&](int page, int count) {
            EXPECT_EQ(count, 20);
            started.push_back(page);
        };
        observer.page_qualified = [&](const std::string& page, std::size_t) { qualified.push_back(page); };
        observer.file_without_list = [&](const std::string& name) { without_list.emplace_back(name, started.size()); };
        EXPECT_EQ(scan_documents(profile_, files_, observer, jobs).entries(), whole.entries()) << jobs << " jobs";
        EXPECT_EQ(counted, 1);
        std::vector<int> all_pages(20);
        std::iota(all_pages.begin(), all_pages.end(), 1);
        EXPECT_EQ(started, all_pages) << jobs << " jobs";
        // Each told once the merge has passed its last page, before the next file's first.
        EXPECT_EQ(without_list,
                  (std::vector<std::pair<std::string, std::size_t>>{{"01_表紙.pdf", 1}, {"05_空.pdf", 20}}))
            << jobs << " jobs";
        qualified_by_jobs.push_back(qualified);
    }
    // Pages 7, 13 and 19 of the set are notes pages: page 6 of 02.pdf, 5 of 03.pdf, 5 of 04.pdf.
    const auto& qualified = qualified_by_jobs.front();
    EXPECT_EQ(qualified.size(), 20u - 4u);
    EXPECT_EQ(qualified.front(), "02.pdf p.1");
    EXPECT_EQ(std::count(qualified.begin(), qualified.end(), "02.pdf p.6"), 0);
    EXPECT_EQ(std::count(qualified.begin(), qualified.end(), "03.pdf p.6"), 1);
    EXPECT_EQ(qualified.back(), "04.pdf p.6");
    for (const auto& other : qualified_by_jobs)
        EXPECT_EQ(other, qualified);
}

// "1, 9" as a run of these files names the set's pages 1 and 9.
std::string renamed(const std::string& pages, const PageNames& names)
{
    std::vector<int> numbers;
    std::istringstream in(pages);
    for (std::string number; std::getline(in, number, ',');)
        numbers.push_back(std::stoi(number));
    return names.list(numbers);
}

TEST_F(SeveralFiles, WriteTheWorkbookOfTheirPagesInOnePdfWithPagesNamedByFile)
{
    std::vector<CheckRow> whole_checks;
    ScanObserver whole_observer;
    whole_observer.checked = [&](const std::vector<CheckRow>& rows) { whole_checks = rows; };
    const std::size_t rows = extract_to_workbook(profile_, path("whole.pdf"), path("whole.xlsx"), whole_observer, 1);

    std::vector<std::vector<CheckRow>> checks_by_jobs;
    PageNames names;
    for (const int jobs : {1, 2, 3}) {
        ScanObserver observer;
        observer.files_counted = [&](const PageNames& counted) { names = counted; };
        observer.checked = [&](const std::vector<CheckRow>& r) { checks_by_jobs.push_back(r); };
        EXPECT_EQ(extract_to_workbook(profile_, files_, path("set.xlsx"), observer, jobs), rows);
        EXPECT_EQ(test::read_workbook(path("set.xlsx")), test::read_workbook(path("whole.xlsx"))) << jobs << " jobs";
    }
    ASSERT_EQ(checks_by_jobs.size(), 3u);
    EXPECT_EQ(checks_by_jobs[1], checks_by_jobs[0]);
    EXPECT_EQ(checks_by_jobs[2], checks_by_jobs[0]);

    // The check sheet compares across the files as across pages: the same rows, each page
    // named by its file.
    const std::vector<CheckRow>& checks = checks_by_jobs[0];
    ASSERT_EQ(checks.size(), whole_checks.size());
    bool across_files = false;
    for (std::size_t i = 0; i < checks.size(); ++i) {
        EXPECT_EQ(checks[i].kind, whole_checks[i].kind) << i;
        EXPECT_EQ(checks[i].address, whole_checks[i].address) << i;
        EXPECT_EQ(checks[i].pages, renamed(whole_checks[i].pages, names)) << i;
        if (checks[i].kind == CHECK_COMMENT_MISMATCH && checks[i].pages.find("02.pdf") != std::string::npos
            && checks[i].pages.find("03.pdf") != std::string::npos) {
            across_files = true;
            EXPECT_NE(checks[i].content.find(" (02.pdf p."), std::string::npos) << checks[i].content;
        }
    }
    EXPECT_TRUE(across_files) << "a comment mismatch between 02.pdf and 03.pdf";
    const auto sheet = test::read_workbook(path("set.xlsx"), "確認");
    EXPECT_EQ(test::workbook_cell(sheet, "C2").at("value"), checks.front().pages);
    EXPECT_EQ(check_row_line(checks.back(), names).rfind(checks.back().pages + ": " + checks.back().kind, 0), 0u);
}

TEST_F(SeveralFiles, ADamagedFileEndsTheRunNamingItAndNothingIsWritten)
{
    std::ofstream(path("03.pdf"), std::ios::trunc) << "%PDF-1.7\nnot a drawing";
    int pages_read = 0;
    ScanObserver observer;
    observer.page_started = [&](int, int) { ++pages_read; };
    try {
        extract_to_workbook(profile_, files_, path("set.xlsx"), observer, 2);
        FAIL() << "the damaged file was read";
    } catch (const PdfError& e) {
        EXPECT_NE(std::string(e.what()).find("03.pdf"), std::string::npos) << e.what();
    }
    EXPECT_EQ(pages_read, 0) << "every file is opened before a page is read";
    EXPECT_FALSE(fs::exists(path("set.xlsx")));

    // The output may not be one of the inputs.
    EXPECT_THROW(extract_to_workbook(profile_, files_, files_[2]), std::runtime_error);
}

TEST(SeveralFilesNames, TheProposedWorkbookCountsTheFilesAfterTheFirst)
{
    EXPECT_EQ(proposed_workbook_name(fs::path("/d/panel.rev.pdf")), "panel.rev_LIST.xlsx");
    EXPECT_EQ(proposed_workbook_name(std::vector<fs::path>{"/d/a.pdf"}), "a_LIST.xlsx");
    EXPECT_EQ(proposed_workbook_name(std::vector<fs::path>{"/d/盤A_01.pdf", "/e/x.pdf", "/d/盤A_03.pdf"}),
              fs::path(u8"盤A_01_他2件_LIST.xlsx"));
}

} // namespace
} // namespace korvane
