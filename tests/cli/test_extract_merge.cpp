// korvane-extract --merge: a drawing set in several PDFs, or a folder of them, into one
// workbook; folders as inputs in natural name order.

#include "cli/options.h"
#include "fixtures/drawing_set.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/workbook_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace korvane {
namespace {

namespace fs = std::filesystem;
using Result = test::CliResult;

// Passed to each extractor run of this file's fixture; the folder tests therefore depend on the
// limits in the sample settings fitting the generated drawings.
const std::string SETTINGS = (fs::path(KORVANE_SOURCE_DIR) / "samples" / "korvane_settings.json").string();

// A set of 12 list pages whose groups of three list the same addresses with other
// comments, written whole and in a folder "set" as set_1.pdf (pages 1-2),
// set_2.pdf (3-6) and set_10.pdf (7-12), so that name order and natural order differ.
class ExtractMerge : public testing::Test {
protected:
    // Writes the same pages twice, whole and split, so that a merged run can be compared with a
    // run on the single PDF. The seed is fixed, which keeps the drawings the same for each test.
    void SetUp() override
    {
        DrawingSetOptions options;
        options.pages = 12;
        options.seed = 5;
        options.cover_every = 0;
        options.listed_on = 3;
        const auto pages = make_drawing_set(options);
        write_drawing(dir_.path() / "whole.pdf", pages);
        fs::create_directory(dir_.path() / "set");
        // The ranges are half open: begin() + 2 ends the first file after page 2 and starts the
        // second at page 3. Together the three files hold each page once, in the order of the
        // whole set.
        write_drawing(dir_.path() / "set/set_1.pdf", {pages.begin(), pages.begin() + 2});
        write_drawing(dir_.path() / "set/set_2.pdf", {pages.begin() + 2, pages.begin() + 6});
        write_drawing(dir_.path() / "set/set_10.pdf", {pages.begin() + 6, pages.end()});
        // A file that is no PDF, so that the tests naming the folder also show that such files are
        // passed over instead of failing the run.
        std::ofstream(dir_.path() / "set/readme.txt") << "not a drawing";
    }

    // Takes the arguments by value because it puts --settings in front of them; the caller's list
    // stays as it was.
    Result run(std::vector<std::string> args)
    {
        args.insert(args.begin(), {"--settings", SETTINGS});
        return test::run_extractor(args, dir_.path());
    }

    std::string path(const std::string& name) const { return (dir_.path() / name).string(); }

    // The lines of `err` that name a page read, in order.
    static std::vector<std::string> page_lines(const std::string& err)
    {
        std::vector<std::string> lines;
        std::istringstream in(err);
        // Keeps the text before the first colon, so "set_2.pdf p.3: 解析中 (50件)" gives "set_2.pdf
        // p.3". Lines without the marker, such as notes on checks, are left out.
        for (std::string line; std::getline(in, line);)
            if (line.find(": 解析中 (") != std::string::npos)
                lines.push_back(line.substr(0, line.find(':')));
        return lines;
    }

    test::TempDir dir_;
};

TEST_F(ExtractMerge, SeveralInputsGiveTheWorkbookOfTheirPagesInOnePdf)
{
    // The reference for everything below. It stops the test if it fails, since comparing the
    // merged workbook with a missing one would tell nothing.
    const Result whole = run({"-o", path("whole.xlsx"), path("whole.pdf")});
    ASSERT_EQ(whole.status, 0) << whole.err;

    const Result merged = run({"--merge", "-o", path("merged.xlsx"), "--check", path("merged.csv"),
                               path("set/set_1.pdf"), path("set/set_2.pdf"), path("set/set_10.pdf")});
    ASSERT_EQ(merged.status, 0) << merged.err;
    EXPECT_EQ(merged.out, whole.out); // "{n}件保存しました。"
    // Compares the workbooks as read back, not their bytes, so differences in how the files are
    // packed don't matter.
    EXPECT_EQ(test::read_workbook(path("merged.xlsx")), test::read_workbook(path("whole.xlsx")));
    EXPECT_EQ(page_lines(merged.err),
              (std::vector<std::string>{"set_1.pdf p.1", "set_1.pdf p.2", "set_2.pdf p.1", "set_2.pdf p.2",
                                        "set_2.pdf p.3", "set_2.pdf p.4", "set_10.pdf p.1", "set_10.pdf p.2",
                                        "set_10.pdf p.3", "set_10.pdf p.4", "set_10.pdf p.5", "set_10.pdf p.6"}));
    // The check sheet names the files: pages 1 to 3 list the same addresses with other
    // comments, across set_1.pdf and set_2.pdf.
    const std::string csv = test::read_bytes(dir_.path() / "merged.csv");
    // The comments differ within a group of three pages, and the first group spans two files. The
    // conflict is found only if the pages are compared across files, not file by file.
    EXPECT_NE(csv.find("コメント不一致"), std::string::npos) << csv;
    EXPECT_NE(csv.find("set_1.pdf p.1, set_1.pdf p.2, set_2.pdf p.1"), std::string::npos) << csv;
    EXPECT_EQ(merged.err.find("== "), std::string::npos) << "one run, not one per input";
    // With -o given and --merge on, no input may get a workbook of its own.
    for (const char* name : {"set/set_1_LIST.xlsx", "set/set_2_LIST.xlsx", "set/set_10_LIST.xlsx"})
        EXPECT_FALSE(fs::exists(path(name))) << name;
}

// The default name takes the first file's stem and the number of the others: three files give
// set_1_他2件_LIST.xlsx.
TEST_F(ExtractMerge, AFolderIsReadInNaturalOrderIntoAWorkbookBesideItsFirstFile)
{
    const Result r = run({"--merge", path("set")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(path("set/set_1_他2件_LIST.xlsx"))) << r.err;
    const std::vector<std::string> lines = page_lines(r.err);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "set_1.pdf p.1");
    // Plain name order would be set_1, set_10, set_2 and would end with set_2.pdf p.4. Ending with
    // page 6 of set_10.pdf shows that the numbers were compared as numbers.
    EXPECT_EQ(lines.back(), "set_10.pdf p.6");
    // The same files named one by one in that order make the same workbook.
    const Result named = run(
        {"--merge", "-o", path("named.xlsx"), path("set/set_1.pdf"), path("set/set_2.pdf"), path("set/set_10.pdf")});
    ASSERT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(test::read_workbook(path("named.xlsx")), test::read_workbook(path("set/set_1_他2件_LIST.xlsx")));
}

TEST_F(ExtractMerge, WithoutMergeAFolderGivesAWorkbookPerPdf)
{
    const Result r = run({path("set")});
    EXPECT_EQ(r.status, 0) << r.err;
    for (const char* name : {"set/set_1_LIST.xlsx", "set/set_2_LIST.xlsx", "set/set_10_LIST.xlsx"})
        EXPECT_TRUE(fs::exists(path(name))) << name;
    // Each input under its own heading, in natural order.
    const auto first = r.err.find("set_1.pdf ==");
    const auto second = r.err.find("set_2.pdf ==");
    const auto third = r.err.find("set_10.pdf ==");
    // npos is the largest value of its type, so a heading that is missing can't pass: with the
    // positions rising and the third found, the first two were found as well.
    EXPECT_TRUE(first < second && second < third && third != std::string::npos) << r.err;
    // Pages of one file keep their plain names.
    EXPECT_NE(r.err.find("ページ 1: 解析中 ("), std::string::npos) << r.err;
}

TEST_F(ExtractMerge, AFileWithoutListIsToldAndTheRunGoesOn)
{
    DrawingSetOptions cover;
    cover.pages = 1; // the cover alone: 7 addresses, one short of a list
    write_drawing(dir_.path() / "cover.pdf", make_drawing_set(cover));
    // The file without a list comes first, so the run has to get past it to reach set_2.pdf.
    // Status 0 shows that one such file does not make the whole run a failure.
    const Result r = run({"--merge", "-o", path("out.xlsx"), path("cover.pdf"), path("set/set_2.pdf")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("cover.pdf: アドレス一覧のページがありません\n"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(path("out.xlsx")));
}

// One command line that must be refused, with a part of the error text and a path, relative to the
// scratch folder, that must not exist afterwards. The name becomes part of the test's name, so it
// has to be unique and made of letters, digits or underscores.
struct RefusalCase {
    const char* name;
    std::vector<std::string> args; // "@" stands for the scratch folder
    std::string message;
    const char* not_written;
};

// Builds on ExtractMerge, so each case starts with a fresh set folder and whole.pdf.
class ExtractMergeRefusal : public ExtractMerge, public testing::WithParamInterface<RefusalCase> { };

TEST_P(ExtractMergeRefusal, EndsWithTheErrorAndWritesNothing)
{
    const RefusalCase& c = GetParam();
    // Starts like a PDF but has no objects, so it gets past a look at the first bytes and fails
    // when it is opened.
    std::ofstream(dir_.path() / "broken.pdf") << "%PDF-1.7\nnot a drawing";
    fs::create_directory(dir_.path() / "no_pdf");
    std::vector<std::string> args;
    for (std::string arg : c.args) {
        // Drops two characters, so "@/set" becomes the scratch folder's "set". The slash is
        // required; a lone "@" would make substr throw.
        if (arg.starts_with("@"))
            arg = path(arg.substr(2));
        args.push_back(arg);
    }
    const Result r = run(args);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.err.rfind("エラー: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(path(c.not_written))) << c.not_written;
}

// The duplicate case names set_2.pdf once through its folder and once as set/../set/set_2.pdf, so
// comparing the paths as written would not find it. For OutputIsAnInput the output exists from the
// start, so the case looks for the default name of two merged files instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtractMergeRefusal,
    testing::Values(
        // A damaged file among many ends the run, named, before any page is read.
        RefusalCase{"DamagedFileAmongMany",
                    {"--merge", "-o", "@/out.xlsx", "@/set/set_1.pdf", "@/broken.pdf", "@/set/set_2.pdf"},
                    "broken.pdf",
                    "out.xlsx"},
        RefusalCase{"OutputIsAnInput",
                    {"--merge", "-o", "@/set/set_2.pdf", "@/set/set_1.pdf", "@/set/set_2.pdf"},
                    "ブックの出力先が入力PDFと同じファイルです",
                    "set/set_1_他1件_LIST.xlsx"},
        RefusalCase{"OneFileTwice",
                    {"--merge", "-o", "@/out.xlsx", "@/set", "@/set/../set/set_2.pdf"},
                    "同じPDFが2回指定されています",
                    "out.xlsx"},
        RefusalCase{"CheckFileIsAnInput",
                    {"--merge", "-o", "@/out.xlsx", "--check", "@/set/set_10.pdf", "@/set"},
                    "確認CSVの出力先が入力PDFと同じファイルです",
                    "out.xlsx"},
        RefusalCase{"OutputForSeveralWorkbooks", {"-o", "@/out.xlsx", "@/set"}, "--merge", "out.xlsx"},
        RefusalCase{
            "FolderWithoutPdf", {"--merge", "-o", "@/out.xlsx", "@/no_pdf"}, "フォルダにPDFがありません", "out.xlsx"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// Checks the parser alone, without running the extractor. The same two inputs are accepted or
// refused depending on --merge, separately for -o and for --check.
TEST(ExtractMergeOptions, MergeAllowsOneOutputForSeveralInputs)
{
    const ExtractOptions merged =
        parse_extract_options({"--merge", "-o", "out.xlsx", "--check", "c.csv", "a.pdf", "b"});
    EXPECT_TRUE(merged.merge);
    EXPECT_EQ(merged.inputs, (std::vector<fs::path>{"a.pdf", "b"}));
    EXPECT_FALSE(parse_extract_options({"a.pdf", "b.pdf"}).merge);
    EXPECT_THROW(parse_extract_options({"-o", "out.xlsx", "a.pdf", "b.pdf"}), std::invalid_argument);
    EXPECT_THROW(parse_extract_options({"--check", "c.csv", "a.pdf", "b.pdf"}), std::invalid_argument);
}

} // namespace
} // namespace korvane
