/*
 * Checks calibration of a single page from file path, page text and prefix text to an outcome,
 * with no window involved. The outcome is either the areas, perhaps with a warning, or a failure
 * that carries its log lines and the message to show. Most tests use a generated two-page drawing
 * whose pages give different areas, so the result tells which page was read. A hand-built PDF
 * covers metadata that the drawing helper is not used for. The order of the checks matters too:
 * PDF chosen, pattern, file, encryption entry, page range.
 */
#include "calibration/calibrate_page.h"

#include "calibration_pages.h"
#include "fixtures/drawing.h"
#include "open_handles.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>

namespace korvane {
namespace {

namespace fs = std::filesystem;

// The log of a failure that happens once a PDF has been chosen.
const std::vector<std::string> START_ONLY = {"AIキャリブレーション開始..."};

// A minimal PDF with `pages` empty A4 pages and an information dictionary holding `info`.
std::string pdf_with_info(int pages, const std::string& info)
{
    std::vector<std::string> objects;
    std::string kids;
    // Objects 1 to 3 are the catalog, the page tree and the information dictionary, so pages are
    // numbered from 4: two pages give "4 0 R 5 0 R ".
    for (int i = 0; i < pages; ++i)
        kids += std::to_string(4 + i) + " 0 R ";
    // The order of these pushes sets the object numbers that the references and the trailer spell
    // out, so a new object belongs at the end.
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    objects.push_back("<< " + info + " >>");
    for (int i = 0; i < pages; ++i)
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>");
    std::string pdf = "%PDF-1.4\n";
    // The table counts one entry more than there are objects, for the free entry 0.
    std::string xref = "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t i = 0; i < objects.size(); ++i) {
        char entry[24];
        // The size before the object is appended is its byte offset: the first follows the 9-byte
        // header and gets 0000000009. An entry must be exactly 20 bytes, hence the space before
        // the newline.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", pdf.size());
        xref += entry;
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    // Taken before the table is appended, since startxref has to point at the word "xref".
    const std::size_t xref_offset = pdf.size();
    pdf += xref + "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R /Info 3 0 R >>\nstartxref\n"
           + std::to_string(xref_offset) + "\n%%EOF\n";
    return pdf;
}

class CalibratePage : public testing::Test {
protected:
    CalibratePage() { write_drawing(drawing, {test::two_column_page(), test::edge_column_page()}); }

    // Reports a failure without stopping and returns empty areas, because a fatal assertion cannot
    // be used in a function that returns a value.
    static ScanAreas areas(const CalibrationOutcome& outcome)
    {
        if (const auto* failure = std::get_if<CalibrationFailure>(&outcome))
            ADD_FAILURE() << "calibration failed: " << failure->message.text;
        return std::holds_alternative<CalibratedAreas>(outcome) ? std::get<CalibratedAreas>(outcome).areas
                                                                : ScanAreas{};
    }

    static CalibrationFailure failure(const CalibrationOutcome& outcome)
    {
        if (!std::holds_alternative<CalibrationFailure>(outcome)) {
            ADD_FAILURE() << "calibration did not fail";
            return {};
        }
        return std::get<CalibrationFailure>(outcome);
    }

    test::TempDir dir;
    fs::path drawing = dir.path() / "panel.pdf";
};

TEST_F(CalibratePage, PageTextsThatAreNoWholeNumberReadPageOne)
{
    // "2.5" must not be cut to page 2, nor "1e1" read as page 10, which would be out of range.
    // Both fall back to page 1, like empty text.
    for (const char* text : {"1", "abc", "", "2.5", "1e1", " 1 "})
        EXPECT_EQ(areas(calibrate_page(drawing, text, "X, Y, R, M, D, B, L")), test::TWO_COLUMN_AREAS)
            << "page text '" << text << "'";
}

TEST_F(CalibratePage, WholeNumbersNameTheirPageInAnyDigits)
{
    // Surrounding spaces, a plus sign, a leading zero and full-width digits are all accepted.
    for (const char* text : {"2", "２", " +2 ", "０２"})
        EXPECT_EQ(areas(calibrate_page(drawing, text, "X, Y, R, M, D, B, L")), test::EDGE_COLUMN_AREAS)
            << "page text '" << text << "'";
}

TEST_F(CalibratePage, PagesOutsideTheDocumentAreRefused)
{
    const CalibrationFailure expected{START_ONLY, {MessageKind::error, "エラー", "推測失敗: ページ範囲外"}};
    // Page 3 is the first past the end. The eleven-digit numbers do not fit in 32 bits, yet they
    // must count as out of range and not fall back to page 1 like text that is no number.
    for (const char* text : {"0", "-3", "3", "99999999999", "-99999999999"})
        EXPECT_EQ(failure(calibrate_page(drawing, text, "X, Y")), expected) << "page text '" << text << "'";
}

TEST_F(CalibratePage, ThePrefixTextDecidesWhichWordsAreAddresses)
{
    // Only the Y column is left: a single qualifying column whose comments run to the edge.
    const ScanAreas areas_y = areas(calibrate_page(drawing, "1", " , Y,, "));
    // The blank entries around Y add no prefix. These are the bounds that area 2 has when both
    // columns count, now given to area 1.
    EXPECT_EQ(areas_y, (ScanAreas{.area1 = {595, 620, 630, 1170, 181, 271}, .area2 = {}}));

    const CalibrationFailure none{
        START_ONLY,
        {MessageKind::information, "結果", "デバイスが見つかりませんでした。ページ番号を確認してください。"}};
    EXPECT_EQ(failure(calibrate_page(drawing, "1", "R")), none);

    // This page holds "XYZ", which begins with a listed prefix but is still no address.
    write_drawing(drawing, {test::wordy_page()});
    EXPECT_EQ(failure(calibrate_page(drawing, "1", "X, Y, R, M, D, B, L")), none);
}

TEST_F(CalibratePage, APageWithTooFewAddressesToBeReadIsWrittenWithAWarning)
{
    // Page 1 holds 10 distinct addresses, page 2 four; a run reads a page of 8 or more.
    const auto warning_of = [&](const char* page, const char* prefixes) {
        // Gives no value both for a calibration without a warning and for a failed one.
        const CalibrationOutcome outcome = calibrate_page(drawing, page, prefixes);
        return std::holds_alternative<CalibratedAreas>(outcome) ? std::get<CalibratedAreas>(outcome).warning
                                                                : std::nullopt;
    };
    EXPECT_EQ(warning_of("1", "X, Y, M"), std::nullopt);
    const std::optional<Message> four = warning_of("2", "D");
    ASSERT_TRUE(four);
    EXPECT_EQ(*four, (Message{MessageKind::warning, "警告", too_few_addresses_message(4)}));
    // Searching backwards from position 0 matches only at the start, so this pins the opening
    // sentences and leaves the rest of the text open.
    EXPECT_EQ(four->text.rfind("このページのアドレスは4件です。アドレスが8件に満たないページは読み取られません。", 0),
              0U)
        << four->text;
    // The Y column alone: 4 addresses.
    EXPECT_TRUE(warning_of("1", "Y"));
}

TEST_F(CalibratePage, APageWhoseTextIsLinesNamesThatCause)
{
    PageSpec lines;
    // Ten rows of strokes and no text at all, which must be told apart from a page whose words
    // merely hold no address.
    for (int row = 0; row < 10; ++row)
        lines.lines.push_back({50, 100.0 + 20 * row, 70, 100.0 + 20 * row + 8, 0.5});
    write_drawing(drawing, {lines});
    const CalibrationFailure expected{START_ONLY, {MessageKind::information, "結果", std::string(LINES_ONLY_MESSAGE)}};
    EXPECT_EQ(failure(calibrate_page(drawing, "1", "X, Y")), expected);
}

TEST_F(CalibratePage, WithoutAPdfOnlyTheWarningAndNoLogLine)
{
    // The log is empty because this check comes before the start line.
    const CalibrationFailure expected{{}, {MessageKind::warning, "警告", "先にPDFを選択してください。"}};
    EXPECT_EQ(failure(calibrate_page(std::nullopt, "1", "X")), expected);
}

TEST_F(CalibratePage, ReaderAndPatternFailuresCarryTheirOwnReason)
{
    const fs::path missing = dir.path() / "missing.pdf";
    const CalibrationFailure unreadable = failure(calibrate_page(missing, "1", "X"));
    EXPECT_EQ(unreadable.log_lines, START_ONLY);
    EXPECT_EQ(unreadable.message.kind, MessageKind::error);
    EXPECT_EQ(unreadable.message.title, "エラー");
    EXPECT_TRUE(unreadable.message.text.starts_with("推測失敗: ")) << unreadable.message.text;
    EXPECT_GT(unreadable.message.text.size(), std::string("推測失敗: ").size());

    // The pattern is built before the file is opened, so its fault is the one reported.
    const CalibrationFailure malformed = failure(calibrate_page(missing, "1", "X, (Y"));
    EXPECT_EQ(malformed.log_lines, START_ONLY);
    EXPECT_TRUE(malformed.message.text.starts_with("推測失敗: ")) << malformed.message.text;
    EXPECT_NE(malformed.message.text, unreadable.message.text);
    // The same failure for a readable file and a missing one shows that the pattern's fault does
    // not depend on the file.
    EXPECT_EQ(failure(calibrate_page(drawing, "1", "X, (Y")), malformed);
}

TEST_F(CalibratePage, AnEncryptionEntryInTheMetadataIsRefusedBeforeThePageRange)
{
    const CalibrationFailure encrypted{START_ONLY, {MessageKind::error, "エラー", "推測失敗: Encrypted PDF"}};
    struct Case {
        const char* name;
        int pages;
        const char* info;
        const char* page_text;
        CalibrationFailure expected;
    };
    // The entry wins over both a page out of range and a document without pages. An empty value
    // does not count as encryption: that page is read and simply has no address. Without the
    // entry, page 1 of 0 is out of range.
    const Case cases[] = {
        {"entry on a one-page document", 1, "/Encryption (yes)", "1", encrypted},
        {"entry on a document without pages", 0, "/Encryption (Standard)", "1", encrypted},
        {"entry with a page out of range", 1, "/Encryption (yes)", "5", encrypted},
        {"empty entry",
         1,
         "/Encryption ()",
         "1",
         {START_ONLY,
          {MessageKind::information, "結果", "デバイスが見つかりませんでした。ページ番号を確認してください。"}}},
        {"other entries only",
         0,
         "/Title (Panel)",
         "1",
         {START_ONLY, {MessageKind::error, "エラー", "推測失敗: ページ範囲外"}}},
    };
    for (const auto& c : cases) {
        const fs::path path = dir.path() / "info.pdf";
        test::write_bytes(path, pdf_with_info(c.pages, c.info));
        EXPECT_EQ(failure(calibrate_page(path, c.page_text, "X")), c.expected) << c.name;
    }
}

TEST_F(CalibratePage, NoHandleOnTheFileOutlivesTheCall)
{
    // Covers both ways out, success and a refused page, since either could leave the file open.
    ASSERT_TRUE(std::holds_alternative<CalibratedAreas>(calibrate_page(drawing, "1", "X, Y")));
    EXPECT_EQ(test::open_handles_on(drawing), 0);
    ASSERT_TRUE(std::holds_alternative<CalibrationFailure>(calibrate_page(drawing, "9", "X, Y")));
    EXPECT_EQ(test::open_handles_on(drawing), 0);
}

} // namespace
} // namespace korvane
