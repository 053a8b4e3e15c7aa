/*
 * Runs the extractor on small drawings and checks what a caller can see: the exit status, the text
 * on both streams and the files left behind. The fixture's helpers put inputs and settings into a
 * scratch folder, run() starts the extractor with that folder, and the tests then read workbooks
 * and CSVs back from it. Status 0 means rows were saved, 1 that nothing was found, 2 a failure or
 * a wrong command line. Many messages are compared word for word, so a change of wording in the
 * program has to be made here too.
 */
#include "engine/extraction.h"
#include "fixtures/drawing.h"
#include "fixtures/raw_pdf.h"
#include "fixtures/viewer_cases.h"
#include "korvane_version.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/workbook_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace korvane {
namespace {

namespace fs = std::filesystem;
using test::shell_quote;
using test::TempDir;

const fs::path SAMPLES = fs::path(KORVANE_SOURCE_DIR) / "samples";

using Result = test::CliResult;

class ExtractCli : public testing::Test {
protected:
    Result run(const std::vector<std::string>& args) { return test::run_extractor(args, dir_.path()); }

    std::string path(const std::string& name) const { return (dir_.path() / name).string(); }

    // Gives the test its own copy of the sample, because a run without -o writes its workbook
    // beside the input and that must land in the scratch folder. copy_file throws if the name is
    // already there, so each name can be used once per test.
    std::string sample_copy(const std::string& name)
    {
        fs::copy_file(SAMPLES / "panel_sample.pdf", dir_.path() / name);
        return path(name);
    }

    // Writes a sound profile "A" and a second one, "壊れた", that carries the given prefixes. The
    // text goes into the JSON unescaped, so a quote or backslash in it would break the file. The
    // stream is a temporary, which closes the file before the caller starts a run.
    void write_settings(const std::string& name, const std::string& prefixes)
    {
        std::ofstream(dir_.path() / name)
            << R"({"profiles": {"A": {}, "壊れた": {"prefixes": ")" << prefixes << R"("}}, "last_used": "A"})";
    }

    // Settings whose only profile reads the viewer cases.
    void write_viewer_settings(const std::string& name)
    {
        // The limits come from the same fixture that supplies the viewer cases, so page layout and
        // profile cannot drift apart. They are written as JSON strings, not numbers.
        const Profile p = viewer_case_profile();
        std::ofstream(dir_.path() / name)
            << R"({"profiles": {"V": {"a1_addr_min": ")" << p.a1_addr_min << R"(", "a1_addr_max": ")" << p.a1_addr_max
            << R"(", "a1_comm_min": ")" << p.a1_comm_min << R"(", "a1_comm_max": ")" << p.a1_comm_max
            << R"(", "a1_y_min": ")" << p.a1_y_min << R"(", "a1_y_max": ")" << p.a1_y_max << R"(", "a1_y_tol_up": ")"
            << p.a1_y_tol_up << R"(", "a1_y_tol": ")" << p.a1_y_tol << R"("}}, "last_used": "V"})";
    }

    TempDir dir_;
    // Names the settings in the samples folder itself, not a copy, so a test must not pass this
    // path as an output.
    const std::string settings_ = (SAMPLES / "korvane_settings.json").string();
};

TEST_F(ExtractCli, WritesTheWorkbookBesideTheInputAndReportsEachQualifyingPage)
{
    // The extra dot checks that just the last extension is dropped: panel.rev.pdf gives
    // panel.rev_LIST.xlsx, not panel_LIST.xlsx.
    const std::string input = sample_copy("panel.rev.pdf");
    const Result r = run({"--settings", settings_, input});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "158件保存しました。\n");
    // The page counts add up to 54 + 54 + 52 = 160, two more than the 158 rows saved, so the saved
    // number is not simply their sum. Page 1 gets no line at all.
    EXPECT_EQ(r.err, "ページ 2: 解析中 (54件)\nページ 3: 解析中 (54件)\nページ 4: 解析中 (52件)\n"
                     "確認事項 2件: ブックの「確認」シートを見てください。\n");
    const auto book = test::read_workbook(path("panel.rev_LIST.xlsx"));
    // One header row and 158 data rows.
    EXPECT_EQ(book.at("max_row"), 159);
}

TEST_F(ExtractCli, NothingFoundExitsOneAndWritesNothing)
{
    // A single address on the page is too little to count as a list. No settings are named here,
    // so the run also has to get by without --settings.
    write_drawing(path("plain.pdf"), {PageSpec{{}, {}, {{"X1", 350, 200}}, {}}});
    const Result r = run({"-o", path("out.xlsx"), path("plain.pdf")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "データが見つかりませんでした。\n");
    EXPECT_FALSE(fs::exists(path("out.xlsx")));
}

TEST_F(ExtractCli, FailuresExitTwoWithTheErrorLineAndLeaveNothing)
{
    const std::string sample = sample_copy("panel.pdf");
    std::ofstream(path("text.pdf")) << "not a drawing";
    // A plain file that a later case uses as if it were a folder. Its path can't hold out.xlsx
    // whoever runs the test, whereas a folder closed by permissions would still be open to root.
    std::ofstream(path("file")) << "x";
    write_settings("settings.json", "X, (Y");
    // Encrypts the sample so that it can't be opened without a password. This needs mutool on the
    // search path; the test stops here if the command fails, since the password case would have no
    // input.
    ASSERT_EQ(std::system(("mutool clean -E aes-256 -U secret -O owner " + shell_quote(sample) + " "
                           + shell_quote(path("locked.pdf")))
                              .c_str()),
              0);

    struct Case {
        const char* name;
        std::vector<std::string> args;
        // A part of the error text that must appear. An empty string is found in any text, so for
        // those cases the check on the "エラー: " prefix is what counts.
        const char* says;
    };
    const Case cases[] = {
        {"missing input", {"-o", path("out.xlsx"), path("missing.pdf")}, "missing.pdf"},
        {"not a PDF", {"-o", path("out.xlsx"), path("text.pdf")}, ""},
        {"password", {"-o", path("out.xlsx"), path("locked.pdf")}, "パスワード"},
        {"unbalanced (",
         {"--settings", path("settings.json"), "--profile", "壊れた", "-o", path("out.xlsx"), sample},
         "missing )"},
        {"unknown profile", {"--settings", path("settings.json"), "--profile", "B", sample}, "\"A\", \"壊れた\""},
        {"missing settings", {"--settings", path("nowhere.json"), sample}, "nowhere.json"},
        {"folder not writable", {"--settings", settings_, "-o", path("file") + "/out.xlsx", sample}, ""},
        {"output is the input", {"--settings", settings_, "-o", sample, sample}, ""},
    };
    // The cases share one scratch folder, so an out.xlsx left by one of them would also fail the
    // cases after it.
    for (const auto& c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.name;
        // rfind with position 0 can match at the very start and nowhere else, which makes this a
        // "starts with" test: no other line may come before the error.
        EXPECT_EQ(r.err.rfind("エラー: ", 0), 0u) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_FALSE(fs::exists(path("out.xlsx"))) << c.name;
    }
    // The last case names the sample as its own output. Comparing bytes with the original shows
    // that the refusal came before anything was written over the input.
    EXPECT_EQ(test::read_bytes(sample), test::read_bytes(SAMPLES / "panel_sample.pdf"));
}

TEST_F(ExtractCli, SeveralInputsAreAllTriedAndTheWorstStatusWins)
{
    // The failing input is named first, so the good one is reached only if the run carries on
    // after an error. The final status is then 2 although the last input succeeded.
    const std::string good = sample_copy("good.pdf");
    const Result r = run({"--settings", settings_, path("missing.pdf"), good});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(fs::exists(path("good_LIST.xlsx")));
    // With several inputs each one's messages follow a heading with its path, which ties the error
    // to its file.
    EXPECT_NE(r.err.find("== " + path("missing.pdf") + " ==\nエラー: "), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "158件保存しました。\n");
}

TEST_F(ExtractCli, ReadsWhatAViewerShowsOfDrawingsAsCadProgramsAndEditsWriteThem)
{
    std::vector<RawPage> pages;
    // A set, because the cases are put into one PDF and an address and comment pair that occurs in
    // two of them is expected once. Its size is also the number the program must report as saved.
    std::set<std::pair<std::string, std::string>> expected;
    int unmapped_page = 0;
    for (const ViewerCase& c : viewer_cases()) {
        pages.push_back(c.page);
        expected.insert(c.rows.begin(), c.rows.end());
        // Pages count from 1, so the size just after push_back is this case's page number. If more
        // than one case had unreadable characters, the last would be kept, and the check below
        // looks for one page's message.
        if (c.unreadable_chars > 0)
            unmapped_page = static_cast<int>(pages.size());
    }
    write_raw_pdf(path("cases.pdf"), pages);
    write_viewer_settings("viewer.json");

    const Result r = run({"--settings", path("viewer.json"), "-o", path("cases.xlsx"), path("cases.pdf")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, std::to_string(expected.size()) + "件保存しました。\n");
    EXPECT_NE(r.err.find(unreadable_message(page_heading(unmapped_page), 2) + "\n"), std::string::npos) << r.err;
    const auto book = test::read_workbook(path("cases.xlsx"));
    std::set<std::pair<std::string, std::string>> rows;
    // Row 1 is the header, so data starts at row 2 and max_row itself is included.
    for (int row = 2; row <= book.at("max_row").get<int>(); ++row) {
        // An empty comment cell reads back as null, while the expected pairs hold an empty string;
        // the conversion below makes the two compare equal.
        const auto& comment = test::workbook_cell(book, "B" + std::to_string(row)).at("value");
        rows.emplace(test::workbook_cell(book, "A" + std::to_string(row)).at("value").get<std::string>(),
                     comment.is_null() ? "" : comment.get<std::string>());
    }
    EXPECT_EQ(rows, expected);
}

TEST_F(ExtractCli, CheckRowsGoToTheErrorStreamOnlyWhenThereAreAnyAndTheCsvOnEveryRun)
{
    const std::string sample = sample_copy("panel.pdf");
    const Result checked = run({"--settings", settings_, "--check", path("checks.csv"), sample});
    EXPECT_EQ(checked.status, 0) << checked.err;
    EXPECT_NE(checked.err.find("確認事項 2件: ブックの「確認」シートを見てください。\n"), std::string::npos);
    const std::string csv = test::read_bytes(dir_.path() / "checks.csv");
    // The file must begin with the UTF-8 byte order mark, then the header, with CRLF line ends.
    // The page field "2, 4" contains a comma and is therefore quoted.
    EXPECT_EQ(csv.rfind("\xEF\xBB\xBF種別,アドレス,ページ,内容\r\nコメント不一致,X017,\"2, 4\",", 0), 0u) << csv;
    EXPECT_NE(csv.find("\r\n対象外ページ,\"L7000, "), std::string::npos) << csv;

    // A drawing with nothing to report: no line, and a CSV of the header alone.
    write_raw_pdf(path("clean.pdf"), {viewer_cases().front().page});
    write_viewer_settings("viewer.json");
    const Result clean = run({"--settings", path("viewer.json"), "--check", path("clean.csv"), path("clean.pdf")});
    EXPECT_EQ(clean.status, 0) << clean.err;
    EXPECT_EQ(clean.err.find("確認事項"), std::string::npos) << clean.err;
    EXPECT_EQ(test::read_bytes(dir_.path() / "clean.csv"), "\xEF\xBB\xBF種別,アドレス,ページ,内容\r\n");

    // A run that finds nothing replaces an earlier run's rows with its own (none here).
    write_drawing(path("plain.pdf"), {PageSpec{{}, {}, {{"X1", 350, 200}}, {}}});
    // Uses the same checks.csv as the first run, which left rows in it. Status 1 must not keep the
    // file from being rewritten, or the old rows would pass for results of this run.
    const Result nothing = run({"-o", path("out.xlsx"), "--check", path("checks.csv"), path("plain.pdf")});
    EXPECT_EQ(nothing.status, 1) << nothing.err;
    EXPECT_EQ(test::read_bytes(dir_.path() / "checks.csv"), "\xEF\xBB\xBF種別,アドレス,ページ,内容\r\n");
}

// A page whose forms draw forms 120 deep is more than the PDF reader's error handling can
// nest; that page fails on its own, with its number, and the other pages are read.
TEST_F(ExtractCli, FormsNestedTooDeepFailThatPageAlone)
{
    constexpr int DEPTH = 120;
    const std::string font = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
    // Builds a stream object. /Length counts the data alone; the line break before endstream is
    // not part of it.
    const auto stream = [](const std::string& dictionary, const std::string& data) {
        return "<< " + dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
    };
    // Eight rows, the fewest that make a list. Addresses stand at x 40 and comments at x 200, with
    // y falling from 500 to 360, all inside the limits of the profile written below.
    std::string rows;
    for (int row = 0; row < 8; ++row)
        rows += "BT /H 10 Tf 40 " + std::to_string(500 - 20 * row) + " Td (X" + std::to_string(row)
                + ") Tj ET BT /H 10 Tf 200 " + std::to_string(500 - 20 * row) + " Td (comment " + std::to_string(row)
                + ") Tj ET\n";
    // Objects: 1 catalog, 2 pages, 3 font, 4 and 5 the plain page and its content, 6 and 7
    // the deep page and its content, then the forms, each drawing the next.
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [6 0 R 4 0 R] /Count 2 >>",
        font,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 600] /Resources << /Font << /H 3 0 R >> >> /Contents 5 0 R >>",
        stream("", rows),
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 600] /Resources << /XObject << /F 8 0 R >> >> /Contents 7 0 "
        "R >>",
        stream("", "/F Do"),
    };
    // The form at depth d is object 8 + d and draws object 9 + d. With 120 forms they run from
    // object 8 to 127, and the last one draws the rows instead of another form.
    for (int depth = 0; depth < DEPTH; ++depth) {
        const int next = 9 + depth;
        const bool last = depth == DEPTH - 1;
        objects.push_back(stream("/Type /XObject /Subtype /Form /BBox [0 0 600 600] /Resources << /Font << /H 3 0 R >> "
                                     + (last ? std::string() : "/XObject << /F " + std::to_string(next) + " 0 R >> ")
                                     + ">>",
                                 last ? rows : "/F Do"));
    }
    // raw_pdf gets the objects in the order of their numbers; inserting one in the middle would
    // shift the references written into the strings above.
    std::ofstream(path("deep.pdf"), std::ios::binary) << raw_pdf(objects);
    std::ofstream(path("deep.json"))
        << R"({"profiles": {"A": {"a1_addr_min": "0", "a1_addr_max": "100", "a1_comm_min": "150", "a1_comm_max": "500",
           "a1_y_min": "0", "a1_y_max": "600"}}, "last_used": "A"})";

    const Result r = run({"--settings", path("deep.json"), "-o", path("deep.xlsx"), path("deep.pdf")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "8件保存しました。\n");
    // /Kids names object 6 first, so the deep page is page 1 and the plain one page 2. The failure
    // has to be reported first and the reading of page 2 after it.
    EXPECT_EQ(r.err.rfind("ページ 1: 図形が深く入れ子になっているため読み込めません (exception stack overflow!)\n"
                          "ページ 2: 解析中 (8件)\n",
                          0),
              0u)
        << r.err;
    const auto book = test::read_workbook(path("deep.xlsx"));
    EXPECT_EQ(book.at("max_row"), 9);
    // The failed page also has to show in the workbook's check sheet, where row 2 is the first
    // entry and the page number is stored as text.
    const auto checks = test::read_workbook(path("deep.xlsx"), "確認");
    EXPECT_EQ(test::workbook_cell(checks, "A2").at("value"), "読めないページ") << checks.dump();
    EXPECT_EQ(test::workbook_cell(checks, "C2").at("value"), "1");
}

TEST_F(ExtractCli, UsageErrorsAndHelp)
{
    // One -o can't serve two separate workbooks, so this is a usage error and the answer includes
    // the usage text.
    const Result two_outputs = run({"-o", path("x.xlsx"), path("a.pdf"), path("b.pdf")});
    EXPECT_EQ(two_outputs.status, 2);
    EXPECT_NE(two_outputs.err.find("使い方"), std::string::npos);
    EXPECT_EQ(run({}).status, 2);
    EXPECT_EQ(run({"--jobs", "0", path("a.pdf")}).status, 2);
    EXPECT_EQ(run({"--frobnicate", path("a.pdf")}).status, 2);

    const Result help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* text : {"--settings", "--profile", "--jobs", "-o", "_LIST.xlsx", "終了コード"})
        EXPECT_NE(help.out.find(text), std::string::npos) << text;
    EXPECT_NE(help.out.find("--version"), std::string::npos);

    // The version that the package name and the window title carry too.
    const Result version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    // The adjacent literals are joined by the compiler, so KORVANE_VERSION has to be a string
    // literal.
    EXPECT_EQ(version.out, "korvane-extract " KORVANE_VERSION "\n");
    EXPECT_EQ(version.err, "");
}

} // namespace
} // namespace korvane
