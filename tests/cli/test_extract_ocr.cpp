/*
 * Checks how the extractor handles drawings whose text is drawn as outlines, which it can read
 * only through OCR. The first test covers the parsing of --ocr; the others write a one-page
 * drawing of ten rows and a matching profile, run one mode and compare the messages, the check CSV
 * and the workbook. SetUp has to write the PDF and settings before run() is called, and a test
 * that needs other rows overwrites the PDF first.
 */
#include "cli/options.h"
#include "fixtures/line_drawing.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>

namespace korvane {
namespace {

namespace fs = std::filesystem;

TEST(ExtractOcrOption, ChoosesTheModeAndDefaultsToAuto)
{
    EXPECT_EQ(parse_extract_options({"a.pdf"}).ocr, OcrMode::automatic);
    EXPECT_EQ(parse_extract_options({"--ocr=always", "a.pdf"}).ocr, OcrMode::always);
    EXPECT_EQ(parse_extract_options({"--ocr", "never", "a.pdf"}).ocr, OcrMode::never);
    EXPECT_EQ(parse_extract_options({"--ocr=auto", "a.pdf"}).ocr, OcrMode::automatic);
    // Values are matched exactly, including case, and an empty value is an error, not a request
    // for the default.
    for (const char* wrong : {"--ocr=sometimes", "--ocr=AUTO", "--ocr="}) {
        try {
            parse_extract_options({wrong, "a.pdf"});
            // Reached when the parser accepted a wrong value. The try block is used instead of
            // EXPECT_THROW because the message is checked too, and it must list the allowed
            // values.
            ADD_FAILURE() << wrong;
        } catch (const std::invalid_argument& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with("--ocr には auto, always, never")) << e.what();
        }
    }
}

class ExtractOcr : public testing::Test {
protected:
    void SetUp() override
    {
        // The fixed seed gives the same rows on each run. Two tests below start from the same seed
        // to get these rows again and change them.
        std::mt19937 rng(3);
        write_line_drawing(pdf_, LineTextKind::outlines, {{line_rows(0, 10, true, rng), 10}});
        // The limits come from the drawing's own fixture, so the generated rows fall inside the
        // columns that the profile reads.
        const Profile p = line_drawing_profile();
        std::ofstream(dir_.path() / "settings.json")
            << R"({"profiles": {"L": {"prefixes": ")" << p.prefixes << R"(", "a1_addr_min": ")" << p.a1_addr_min
            << R"(", "a1_addr_max": ")" << p.a1_addr_max << R"(", "a1_comm_min": ")" << p.a1_comm_min
            << R"(", "a1_comm_max": ")" << p.a1_comm_max << R"(", "a1_y_min": ")" << p.a1_y_min << R"(", "a1_y_max": ")"
            << p.a1_y_max << R"(", "a1_y_tol_up": ")" << p.a1_y_tol_up << R"(", "a1_y_tol": ")" << p.a1_y_tol
            << R"("}}, "last_used": "L"})";
    }

    // No -o is passed, so the workbook goes beside the PDF as lines_LIST.xlsx, while the check CSV
    // has a fixed name that later runs replace.
    test::CliResult run(const std::string& mode)
    {
        return test::run_extractor({"--settings", (dir_.path() / "settings.json").string(), "--ocr=" + mode, "--check",
                                    (dir_.path() / "checks.csv").string(), pdf_.string()},
                                   dir_.path());
    }

    test::TempDir dir_;
    // Built from dir_, so it has to be declared after it: members are initialised in the order of
    // their declaration.
    const fs::path pdf_ = dir_.path() / "lines.pdf";
};

TEST_F(ExtractOcr, AutoAndAlwaysReadTheLinesAndSayWhichPageOcrRead)
{
    for (const char* mode : {"auto", "always"}) {
        const test::CliResult r = run(mode);
        EXPECT_EQ(r.status, 0) << mode << ": " << r.err;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(r.err, m,
                                      std::regex("^ページ 1: 文字が図形のため、OCRで読み取りました \\(([0-9]+)件\\)\n"
                                                 "ページ 1: 解析中 \\(([0-9]+)件\\)\n")))
            << mode << ": " << r.err;
        // The OCR line and the page line must give the same count, and the next check ties it to
        // the number saved. The count itself is left open, since OCR need not read all ten rows.
        EXPECT_EQ(m[1], m[2]);
        EXPECT_EQ(r.out, std::string(m[1]) + "件保存しました。\n");
        std::ifstream csv(dir_.path() / "checks.csv");
        const std::string checks{std::istreambuf_iterator<char>(csv), {}};
        EXPECT_NE(checks.find("OCR読取,X000,1,信頼度 "), std::string::npos) << checks;
        // Removes the first mode's workbook so that the second mode starts without one.
        fs::remove(dir_.path() / "lines_LIST.xlsx");
    }
}

TEST_F(ExtractOcr, SaysWhichPageHasAnAddressOcrCouldNotRead)
{
    std::mt19937 rng(3);
    std::vector<LineRow> rows = line_rows(0, 10, true, rng);
    // A word that has no address form, in the third row. The other nine keep theirs, so the run
    // still saves rows and ends with 0 while it reports one address as unread.
    rows[2].address = "ポンプ";
    write_line_drawing(pdf_, LineTextKind::outlines, {{rows, 10}});
    const test::CliResult r = run("auto");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("ページ 1: OCRで読み取れないアドレスが1件あります (「確認」シートを参照)\n"),
              std::string::npos)
        << r.err;
    std::ifstream csv(dir_.path() / "checks.csv");
    const std::string checks{std::istreambuf_iterator<char>(csv), {}};
    EXPECT_NE(checks.find(",1,信頼度 "), std::string::npos) << checks;
    EXPECT_NE(checks.find("\nOCR未採用,"), std::string::npos) << checks;
}

TEST_F(ExtractOcr, ARunThatKeepsNothingListsWhatOcrDroppedAndStillWritesTheCsv)
{
    std::mt19937 rng(3);
    std::vector<LineRow> rows = line_rows(0, 10, true, rng);
    // With no usable address left, nothing can be saved, yet what OCR read and dropped still has
    // to be told.
    for (LineRow& row : rows)
        row.address = "ポンプ";
    write_line_drawing(pdf_, LineTextKind::outlines, {{rows, 10}});
    const test::CliResult r = run("auto");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, "データが見つかりませんでした。\n");
    std::ifstream csv(dir_.path() / "checks.csv");
    const std::string checks{std::istreambuf_iterator<char>(csv), {}};
    // Counts how often the part occurs. The CSV is searched with a leading line break, so each
    // match is a row that begins with that kind.
    const auto count = [](const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    };
    // Guards the comparison below, which would also hold if both counts were 0.
    EXPECT_GT(count(checks, "\nOCR未採用,"), 0u) << checks;
    EXPECT_EQ(count(r.err, "ページ 1: OCR未採用 "), count(checks, "\nOCR未採用,")) << r.err;
    EXPECT_FALSE(fs::exists(dir_.path() / "lines_LIST.xlsx"));
}

TEST_F(ExtractOcr, NeverFindsNothingInLines)
{
    const test::CliResult r = run("never");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "データが見つかりませんでした。\n");
    // With OCR switched off the messages must not mention it, not even to say that it was skipped.
    EXPECT_EQ(r.err.find("OCR"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir_.path() / "lines_LIST.xlsx"));
}

} // namespace
} // namespace korvane
