// A drawing set in several files: which files a folder gives and in what order, and how
// a run of several files names its pages.

#include "engine/drawing_files.h"
#include "engine/page_names.h"
#include "platform/path_utf8.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace korvane {
namespace {

namespace fs = std::filesystem;

struct OrderCase {
    const char* before;
    const char* after;
};

class NaturalOrder : public testing::TestWithParam<OrderCase> { };

TEST_P(NaturalOrder, PutsTheFirstBeforeTheSecondOnly)
{
    const OrderCase& c = GetParam();
    EXPECT_TRUE(natural_less(c.before, c.after));
    EXPECT_FALSE(natural_less(c.after, c.before));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NaturalOrder,
    testing::Values(OrderCase{"盤A_2.pdf", "盤A_10.pdf"}, // by value, not by character
                    OrderCase{"sheet9.pdf", "sheet10.pdf"}, OrderCase{"a2b3.pdf", "a2b12.pdf"},
                    OrderCase{"a2b12.pdf", "a3b1.pdf"}, OrderCase{"p007.pdf", "p8.pdf"},
                    OrderCase{"sheet", "sheet1"}, // a prefix first
                    OrderCase{"99999999999999999999.pdf", "100000000000000000000.pdf"}, // beyond 64 bits
                    OrderCase{"01.pdf", "1.pdf"}, // equal numbers: the plain order decides
                    OrderCase{"A.pdf", "a.pdf"}, OrderCase{"盤A.pdf", "盤B.pdf"}, OrderCase{"z.pdf", "盤.pdf"}));

TEST(NaturalOrder, IsIrreflexive)
{
    for (const char* name : {"", "a", "10", "盤A_01.pdf"})
        EXPECT_FALSE(natural_less(name, name)) << name;
}

void touch(const fs::path& path)
{
    std::ofstream(path) << "x";
}

std::vector<std::string> names_of(const std::vector<fs::path>& paths)
{
    std::vector<std::string> names;
    for (const auto& path : paths)
        names.push_back(path_utf8(path.filename()));
    return names;
}

TEST(DrawingFiles, AFolderGivesItsPdfsInNaturalOrderAndNothingElse)
{
    const test::TempDir dir;
    // Names as UTF-8 (char8_t), which a char path would read in Windows' code page.
    for (const char8_t* name : {u8"盤A_10.pdf", u8"盤A_2.pdf", u8"盤A_1.PDF", u8"notes.txt", u8"盤A_3.pdf.bak"})
        touch(dir.path() / name);
    fs::create_directory(dir.path() / "old.pdf"); // a folder named like a PDF
    touch(dir.path() / "old.pdf" / u8"盤A_0.pdf"); // sub-folders are not entered

    EXPECT_EQ(names_of(pdfs_in_folder(dir.path())), (std::vector<std::string>{"盤A_1.PDF", "盤A_2.pdf", "盤A_10.pdf"}));

    // Inputs keep their order; a folder among them gives its PDFs in its place.
    touch(dir.path() / "extra.pdf");
    const auto files = drawing_files({dir.path() / "old.pdf", dir.path() / "extra.pdf", dir.path()});
    EXPECT_EQ(names_of(files), (std::vector<std::string>{"盤A_0.pdf", "extra.pdf", "extra.pdf", "盤A_1.PDF",
                                                         "盤A_2.pdf", "盤A_10.pdf"}));
    // A path that is no folder is kept as given, for the reader to judge.
    EXPECT_EQ(drawing_files({dir.path() / "missing.pdf"}), (std::vector<fs::path>{dir.path() / "missing.pdf"}));
}

TEST(DrawingFiles, AFolderWithoutPdfIsNamed)
{
    const test::TempDir dir;
    touch(dir.path() / "notes.txt");
    EXPECT_TRUE(pdfs_in_folder(dir.path()).empty());
    try {
        drawing_files({dir.path()});
        FAIL() << "a folder without a PDF was taken";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "フォルダにPDFがありません: " + dir.path().string());
    }
    EXPECT_THROW(pdfs_in_folder(dir.path() / "missing"), std::runtime_error);
}

TEST(PageNames, OneFileNamesItsPagesByNumberAsAlways)
{
    for (const bool named : {false, true}) {
        PageNames names;
        if (named)
            names.add_file("panel.pdf", 12);
        EXPECT_EQ(names.heading(3), "ページ 3");
        EXPECT_EQ(names.heading(3), page_heading(3));
        EXPECT_EQ(names.list({1, 12}), "1, 12");
        EXPECT_EQ(names.phrase({1, 12}), "1, 12ページ");
        EXPECT_EQ(names.heading_of_list("1, 12"), "ページ 1, 12");
    }
}

TEST(PageNames, SeveralFilesNameEachPageByItsFileAndNumberThere)
{
    PageNames names;
    names.add_file("盤A_01.pdf", 3); // run pages 1 to 3
    names.add_file("empty.pdf", 0);
    names.add_file("盤A_02.pdf", 2); // 4 and 5
    names.add_file("last.pdf", 0);
    EXPECT_EQ(names.page_count(), 5);
    EXPECT_EQ(names.file_count(), 4);

    const std::vector<std::pair<int, std::string>> headings = {
        {1, "盤A_01.pdf p.1"}, {3, "盤A_01.pdf p.3"}, {4, "盤A_02.pdf p.1"}, {5, "盤A_02.pdf p.2"}};
    for (const auto& [page, heading] : headings) {
        EXPECT_EQ(names.heading(page), heading);
        EXPECT_EQ(names.file_name(names.file_of(page)), heading.substr(0, heading.find(' ')));
    }
    EXPECT_EQ(names.last_page(0), 3);
    EXPECT_EQ(names.last_page(1), 3); // no page of its own
    EXPECT_EQ(names.last_page(3), 5);
    EXPECT_EQ(names.list({2, 5}), "盤A_01.pdf p.2, 盤A_02.pdf p.2");
    EXPECT_EQ(names.phrase({2, 5}), "盤A_01.pdf p.2, 盤A_02.pdf p.2");
    EXPECT_EQ(names.heading_of_list("盤A_01.pdf p.2"), "盤A_01.pdf p.2");
}

} // namespace
} // namespace korvane
