/*
 * Checks how addresses and comments are recovered by OCR from PDF pages whose text is drawn as
 * lines, outlines or symbol glyphs. The first tests feed hand-made words, boxes and readings to
 * the decision functions. The later ones mostly write a PDF from known rows, run scan_document or
 * extract_to_workbook on it and compare the outcome with those rows. ScanObserver callbacks bring
 * out what the return values lack, such as pages read, lines dropped and check rows, while the
 * difference in ocr_call_count around a run gives its cost. The random engines have fixed seeds,
 * so a test starts from the same number sequence on each run.
 */
#include "engine/address_ocr.h"
#include "engine/extraction.h"
#include "engine/ocr_reader.h"
#include "engine/page_chars.h"
#include "engine/page_ocr.h"
#include "engine/pdf_document.h"
#include "engine/readable_text.h"
#include "engine/utf8.h"
#include "fixtures/drawing.h"
#include "fixtures/drawing_set.h"
#include "fixtures/line_drawing.h"
#include "settings/settings_store.h"
#include "tests/support/char_errors.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace korvane {
namespace {

namespace fs = std::filesystem;
using test::char_errors;
using test::non_blank_length;
using test::TempDir;

// ---- When OCR runs: decided from words and drawn boxes alone, without Tesseract.

struct TriggerCase {
    // Becomes part of the GoogleTest name, so it must be unique in the suite and hold no spaces or
    // punctuation.
    const char* name;
    OcrMode mode;
    Words words;
    std::vector<PageRect> drawn;
    bool needs_ocr;
};

// Corners go left, top, right, bottom here, whereas the Words in the cases below go left, right,
// top, bottom. Both boxes span 70 to 80 vertically and differ only in x, so the column alone
// decides whether the strokes count.
const PageRect STROKES_IN_ADDRESSES{60, 70, 66, 80};
const PageRect STROKES_OUTSIDE{600, 70, 606, 80};

class OcrTrigger : public testing::TestWithParam<TriggerCase> { };

TEST_P(OcrTrigger, FollowsTheModeTheReadableWordsAndTheDrawnPaths)
{
    // The scan areas come from the same profile that the line drawings are read with, so x
    // positions 60 and 200 in the cases fall in its address and comment columns and 600 falls in
    // neither.
    const Profile profile = line_drawing_profile();
    const DevicePattern pattern(profile.prefixes);
    // The request holds a pointer to the pattern, so the pattern has to outlive it.
    const OcrRequest request{GetParam().mode, &pattern, profile.prefixes, form_scan_areas(profile), {}};
    EXPECT_EQ(page_needs_ocr(request, GetParam().words, GetParam().drawn), GetParam().needs_ocr);
}

// In automatic mode OCR needs both strokes inside a column and no readable word there. One word in
// either column turns it off, a title at x 600 does not, and dingbats or private-use glyphs count
// as no text. Unmapped glyphs with nothing drawn do not call for OCR. The modes never and always
// override the evidence: always gives true even with a readable address and no strokes.
INSTANTIATE_TEST_SUITE_P(
    Pages, OcrTrigger,
    testing::Values(
        TriggerCase{"StrokesOnly", OcrMode::automatic, {}, {STROKES_IN_ADDRESSES}, true},
        TriggerCase{"TextInAColumn", OcrMode::automatic, {{"X000", 60, 80, 70, 80}}, {STROKES_IN_ADDRESSES}, false},
        TriggerCase{
            "TextInTheComments", OcrMode::automatic, {{"ポンプ", 200, 230, 70, 80}}, {STROKES_IN_ADDRESSES}, false},
        TriggerCase{"TextOnlyOutsideTheColumns",
                    OcrMode::automatic,
                    {{"TITLE", 600, 650, 70, 80}},
                    {STROKES_IN_ADDRESSES},
                    true},
        TriggerCase{"DingbatsAndPrivateUse",
                    OcrMode::automatic,
                    {{"\u2701\u2702", 60, 80, 70, 80}, {"\uE001", 200, 210, 70, 80}, {"\u25CF", 200, 210, 100, 110}},
                    {STROKES_IN_ADDRESSES},
                    true},
        TriggerCase{"UnmappedGlyphs", OcrMode::automatic, {{"\uFFFD\uFFFD", 60, 80, 70, 80}}, {}, false},
        TriggerCase{"StrokesOutsideTheColumns", OcrMode::automatic, {}, {STROKES_OUTSIDE}, false},
        TriggerCase{"Never", OcrMode::never, {}, {STROKES_IN_ADDRESSES}, false},
        TriggerCase{"Always", OcrMode::always, {{"X000", 60, 80, 70, 80}}, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// One readable character is enough for the whole text: U+2701 alone is not text, but U+2701
// followed by A is. The circled digit U+2460 counts as text, while arrows, geometric shapes,
// replacement characters and blanks, the ideographic space included, do not.
TEST(ReadableText, DingbatsPrivateUseAndUnmappedGlyphsAreNoText)
{
    const std::map<std::string, bool> cases = {
        {"X01", true},     {"ポンプ", true},        {"\u2460", true},  {"\u2701", false},
        {"\u27BF", false}, {"\u25CF\u2605", false}, {"\u2192", false}, {"\uE000", false},
        {"\uFFFD", false}, {" \u3000", false},      {"\u2701A", true},
    };
    for (const auto& [text, readable] : cases)
        EXPECT_EQ(is_readable_text(text), readable) << text;
}

// The fixed part is the digits, A to F and O; prefix letters follow in order of appearance,
// without repeats and with their case kept. From "PLC(A|B)-, Dx" only P, L and x are added, since
// C, A, B and D are already there and the punctuation is dropped.
TEST(AddressWhitelist, HoldsThePrefixLettersTheHexDigitsAndTheLetterO)
{
    EXPECT_EQ(address_whitelist("X, Y, M, D"), "0123456789ABCDEFOXYM");
    EXPECT_EQ(address_whitelist("PLC(A|B)-, Dx"), "0123456789ABCDEFOPLx");
}

// ---- When the readings of an address line in its views make it sure.

struct SureCase {
    const char* name;
    // In the order the views were read, which matters because the last reading has to belong to
    // the agreement.
    std::vector<std::pair<const char*, int>> readings; // address ("" none), confidence
    bool slanted;
    std::optional<int> sure; // the agreed confidence, when sure
};

// An upright line is settled by one confident reading or by two that agree, however unsure. A
// slanted line needs more: two that agree with one of them fairly confident, or three that agree.
// The agreed confidence is the highest among the agreeing readings: Y5B at 83 and again at 0 gives
// 83, and D8B8 at 0, 0 and 28 gives 28.
TEST(SureAddressReading, OneSureReadingOrAgreeingReadingsAsTheLineIsUprightOrSlanted)
{
    const SureCase cases[] = {
        {"upright, one sure reading", {{"X01", 20}, {"X10", 90}}, false, 90},
        {"upright, two unsure readings agree", {{"X10", 0}, {"X01", 5}, {"X10", 10}}, false, 10},
        {"upright, unsure and disagreeing", {{"X10", 0}, {"X01", 10}}, false, std::nullopt},
        {"slanted, one sure reading is not enough", {{"Y58", 77}}, true, std::nullopt},
        {"slanted, two agree, one fairly sure", {{"Y5B", 83}, {"Y58", 0}, {"Y5B", 0}}, true, 83},
        {"slanted, two agree unsurely", {{"Y8B4", 0}, {"Y8B", 0}, {"Y8B4", 0}}, true, std::nullopt},
        {"slanted, three agree unsurely", {{"D8B8", 0}, {"D8B8", 0}, {"D8B8", 28}}, true, 28},
        {"slanted, three agree but not the last",
         {{"D8B8", 0}, {"D8B8", 0}, {"D8B8", 28}, {"", 0}},
         true,
         std::nullopt},
    };
    for (const SureCase& c : cases) {
        std::vector<AddressLineReading> readings;
        for (const auto& [address, confidence] : c.readings) {
            AddressLineReading r;
            r.confidence = confidence;
            r.slanted = c.slanted;
            // A view that found no address leaves both fields as constructed. Such a reading still
            // counts as the last one, which is why the final case, with three agreeing readings
            // before it, is not sure.
            if (*address != '\0')
                r.address = r.text = address;
            readings.push_back(r);
        }
        const std::optional<AddressLineReading> sure = sure_address_reading(readings);
        // Stops here on a mismatch, so that c.sure is known to hold a value when it is
        // dereferenced below.
        ASSERT_EQ(sure.has_value(), c.sure.has_value()) << c.name;
        if (sure) {
            // The answer must be what the latest view read, not merely the address with the most
            // votes.
            EXPECT_EQ(sure->address, readings.back().address) << c.name;
            EXPECT_EQ(sure->confidence, *c.sure) << c.name;
        }
    }
}

// ---- Reading each kind of line drawing.

struct KindCase {
    const char* name;
    LineTextKind kind;
    bool japanese;
    double text_height;
    // Upper limit for character errors divided by the non-blank characters expected, summed over
    // the addresses found rather than taken per comment.
    double max_char_error_rate;
    int page = 0; // of line_rows, which gives each page its own addresses
    int rows = 10;
};

class LineDrawingOcr : public testing::TestWithParam<KindCase> { };

TEST_P(LineDrawingOcr, FindsNoInventedAddressAndReadsTheComments)
{
    const KindCase& c = GetParam();
    const TempDir dir;
    // A fixed seed keeps the error rate comparable between runs; another seed gives other rows and
    // may need other limits.
    std::mt19937 rng(20);
    const std::vector<LineRow> truth = line_rows(c.page, c.rows, c.japanese, rng);
    const fs::path pdf = dir.path() / "lines.pdf";
    write_line_drawing(pdf, c.kind, {{truth, c.text_height}});

    std::vector<std::pair<std::string, std::size_t>> ocr_pages;
    ScanObserver observer;
    observer.page_read_by_ocr = [&](const std::string& page, std::size_t count) {
        ocr_pages.emplace_back(page, count);
    };
    // The counter keeps running across scans, so only its growth shows that this one used OCR.
    const std::size_t calls_before = ocr_call_count();
    const CommentMap found = scan_document(line_drawing_profile(), pdf, observer, 1, OcrMode::automatic);
    EXPECT_GT(ocr_call_count(), calls_before);
    ASSERT_EQ(ocr_pages.size(), 1u);
    EXPECT_EQ(ocr_pages[0].first, "ページ 1");
    // The count reported for the page has to agree with the map. With one page and distinct
    // addresses there is nothing for the map to merge.
    EXPECT_EQ(ocr_pages[0].second, found.entries().size());

    std::map<std::string, std::string> comments;
    for (const LineRow& row : truth)
        comments[row.address] = row.comment;
    std::size_t errors = 0;
    std::size_t chars = 0;
    std::string read_back;
    for (const auto& [address, comment] : found.entries()) {
        read_back += address + " 「" + comment + "」 (" + comments[address] + ")\n";
        ASSERT_TRUE(comments.contains(address)) << "invented address " << address;
        errors += char_errors(comments[address], comment);
        chars += non_blank_length(comments[address]);
    }
    // Compares the number of addresses, since the error rate below is summed over found entries
    // and would not show a row that was missed.
    EXPECT_EQ(found.entries().size(), truth.size()) << read_back;
    // If nothing was found this is 0.0 / 0.0, a NaN, which fails the comparison instead of passing
    // as a perfect score.
    EXPECT_LE(static_cast<double>(errors) / static_cast<double>(chars), c.max_char_error_rate) << read_back;

    // Never reading by OCR leaves a drawing of lines without a single address.
    EXPECT_TRUE(scan_document(line_drawing_profile(), pdf, {}, 1, OcrMode::never).empty());
}

// Stroke fonts are allowed 8 percent character errors, outlines and dingbat fonts 3. The cases
// full of zeros draw 16 rows from other pages of line_rows instead of the default 10 from page 0.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LineDrawingOcr,
    testing::Values(KindCase{"StrokeFont", LineTextKind::stroke_font, true, 10, 0.08},
                    KindCase{"Outlines", LineTextKind::outlines, true, 7.1, 0.03},
                    KindCase{"DingbatFont", LineTextKind::dingbat_font, false, 10, 0.03},
                    // Zeros in a row at the smallest CAD size, once read doubled.
                    KindCase{"SmallOutlinesFullOfZeros", LineTextKind::outlines, true, 7.1, 0.03, 5, 16},
                    KindCase{"StrokeFontFullOfZeros", LineTextKind::stroke_font, true, 10, 0.08, 2, 16}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineDrawingOcrChecks, EveryAddressReadByOcrIsOnTheCheckSheetWithItsConfidence)
{
    const TempDir dir;
    std::mt19937 rng(5);
    const std::vector<LineRow> truth = line_rows(0, 10, false, rng);
    const fs::path pdf = dir.path() / "lines.pdf";
    write_line_drawing(pdf, LineTextKind::outlines, {{truth, 10}});
    std::vector<CheckRow> checks;
    ScanObserver observer;
    // Copies the rows out, because they are examined only after the extraction has returned.
    observer.checked = [&](const std::vector<CheckRow>& rows) { checks = rows; };
    const std::size_t written = extract_to_workbook(line_drawing_profile(), pdf, dir.path() / "out.xlsx", observer, 1);
    // The check sheet also carries rows of other kinds; only those for addresses read by OCR are
    // compared here.
    std::erase_if(checks, [](const CheckRow& row) { return row.kind != CHECK_OCR_READ; });
    // There may be more rows than written addresses, since an address that was read but not
    // written still gets a row.
    ASSERT_GE(checks.size(), written);
    std::size_t kept = 0;
    for (const CheckRow& row : checks) {
        EXPECT_EQ(row.pages, "1");
        EXPECT_TRUE(row.content.starts_with("信頼度 ")) << row.content;
        // The phrase says that the address was not written out. Rows without it must add up to
        // exactly the number written, which ties the check sheet to the workbook.
        kept += row.content.find("書き出していません") == std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(kept, written);
}

TEST(LineDrawingOcrComments, WordsStartingBeyondTheCommentColumnAreNotItsComment)
{
    // The comment clip runs on past the column for the words that start in it. A word that
    // starts beyond the column belongs to whatever lies there (area 2's addresses on a
    // two-column sheet, which as comment words of the wrong height hid area 2's real
    // addresses from its noise filter).
    const TempDir dir;
    std::mt19937 rng(7);
    const std::vector<LineRow> truth = line_rows(0, 10, false, rng);
    const fs::path pdf = dir.path() / "lines.pdf";
    write_line_drawing(pdf, LineTextKind::outlines, {{truth, 10}});
    Profile profile = line_drawing_profile();
    // Ends the column 30 units after the comments begin, so that later words of a longer comment
    // start beyond it.
    const double comment_end = LineLayout::COMMENT_X + 30;
    profile.a1_comm_max = std::to_string(comment_end);
    const DevicePattern pattern(profile.prefixes);
    // Built after the profile is narrowed, because the areas are computed from the profile as it
    // stands at this point.
    const OcrRequest request{OcrMode::always, &pattern, profile.prefixes, form_scan_areas(profile), {}};
    const PdfDocument document(pdf);
    std::vector<PageRect> drawn;
    // Called only for the drawn boxes it puts into the last argument; the characters it returns
    // are not needed.
    read_page_chars(document.context(), document.document(), 0, &drawn);
    OcrReader reader;
    const OcrPage page = read_page_by_ocr(document, 0, request, drawn, reader);
    std::size_t comments = 0;
    for (const Word& w : page.words) {
        // Addresses share the word list with the comments and are told apart only by the device
        // pattern.
        if (pattern.matches(w.text))
            continue;
        ++comments;
        EXPECT_LT(w.x0, comment_end) << w.text;
    }
    // Without this, a page that yielded no comment words would pass, as the loop would have
    // checked nothing.
    EXPECT_GT(comments, 0u);
}

TEST(LineDrawingOcrAreas, LinesInTwoOverlappingAreasAreReadOnce)
{
    // Area 2 covers the lower half of area 1's rows: read in both, a row's address came
    // twice in the log's count and its comment doubled ("トルク制限中 トル ク制限中").
    const TempDir dir;
    std::mt19937 rng(11);
    const std::vector<LineRow> truth = line_rows(0, 10, true, rng);
    const fs::path pdf = dir.path() / "lines.pdf";
    write_line_drawing(pdf, LineTextKind::outlines, {{truth, 7.1}});
    Profile profile = line_drawing_profile();
    profile.use_area2 = true;
    profile.a2_addr_min = profile.a1_addr_min;
    profile.a2_addr_max = profile.a1_addr_max;
    profile.a2_comm_min = profile.a1_comm_min;
    profile.a2_comm_max = profile.a1_comm_max;
    // Row 5 counted from zero, less a margin of 4, so area 2 takes in rows 5 to 9 of the ten.
    profile.a2_y_min = std::to_string(LineLayout::FIRST_ROW_TOP + 5 * LineLayout::ROW_PITCH - 4);
    profile.a2_y_max = profile.a1_y_max;
    profile.a2_y_tol_up = profile.a1_y_tol_up;
    profile.a2_y_tol = profile.a1_y_tol;
    std::size_t logged = 0;
    ScanObserver observer;
    // Adds up all reports. Reading the overlap twice would log 10 rows for area 1 and 5 more for
    // area 2, 15 in all, while the map would still hold 10 because equal addresses merge.
    observer.page_read_by_ocr = [&](const std::string&, std::size_t count) { logged += count; };
    const CommentMap found = scan_document(profile, pdf, observer, 1, OcrMode::automatic);
    EXPECT_EQ(found.entries().size(), truth.size());
    EXPECT_EQ(logged, found.entries().size());
    std::map<std::string, std::string> comments;
    for (const LineRow& row : truth)
        comments[row.address] = row.comment;
    std::size_t errors = 0;
    std::size_t chars = 0;
    for (const auto& [address, comment] : found.entries()) {
        ASSERT_TRUE(comments.contains(address)) << "invented address " << address;
        errors += char_errors(comments[address], comment);
        chars += non_blank_length(comments[address]);
    }
    // A comment doubled by the overlap adds its extra characters as errors, so this limit catches
    // what the entry count cannot.
    EXPECT_LE(static_cast<double>(errors) / static_cast<double>(chars), 0.03);
}

// ---- What OCR cannot read surely is dropped and reported, never guessed.

class UnsureAddressLine : public testing::TestWithParam<LineTextKind> { };

TEST_P(UnsureAddressLine, IsDroppedLoggedAndOnTheCheckSheet)
{
    const TempDir dir;
    std::mt19937 rng(7);
    std::vector<LineRow> rows = line_rows(0, 10, true, rng);
    // Kana in the address column: drawn like an address, but none.
    rows[4].address = "ポンプ";
    const fs::path pdf = dir.path() / "lines.pdf";
    write_line_drawing(pdf, GetParam(), {{rows, 10}});

    std::vector<std::pair<std::string, std::size_t>> dropped;
    std::vector<CheckRow> checks;
    ScanObserver observer;
    observer.page_ocr_dropped = [&](const std::string& page, std::size_t lines) { dropped.emplace_back(page, lines); };
    observer.checked = [&](const std::vector<CheckRow>& r) { checks = r; };
    // Of the ten rows, nine must be written: the kana row is left out without taking its
    // neighbours with it.
    const std::size_t written = extract_to_workbook(line_drawing_profile(), pdf, dir.path() / "out.xlsx", observer, 1);

    EXPECT_EQ(written, rows.size() - 1);
    // Compares the whole list, so a second report or another page name fails as well as a wrong
    // line count.
    EXPECT_EQ(dropped, (std::vector<std::pair<std::string, std::size_t>>{{"ページ 1", 1}}));
    std::erase_if(checks, [](const CheckRow& row) { return row.kind != CHECK_OCR_DROPPED; });
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].pages, "1");
    EXPECT_TRUE(checks[0].content.starts_with("信頼度 ")) << checks[0].content;
    // A dropped line is still listed with its confidence and the note that it was not written out,
    // so that a reader of the check sheet can look it up on the page.
    EXPECT_NE(checks[0].content.find("書き出していません"), std::string::npos) << checks[0].content;
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnsureAddressLine, testing::Values(LineTextKind::stroke_font, LineTextKind::outlines),
                         [](const auto& info) {
                             // Any kind other than stroke_font is named Outlines, so a further
                             // kind in the list needs a name of its own here: GoogleTest rejects
                             // duplicates.
                             return std::string(info.param == LineTextKind::stroke_font ? "StrokeFont" : "Outlines");
                         });

// ---- Text pages never pay for OCR.

Profile sample_profile()
{
    // The path is fixed at build time to the source tree, so the tests need that tree present when
    // they run.
    SettingsStore store(fs::path(KORVANE_SOURCE_DIR) / "samples" / "korvane_settings.json");
    store.load_settings();
    return store.profile(store.current_profile_name());
}

// Whether two workbooks hold the same bytes in every part, the time they were made left out.
bool same_workbooks(const fs::path& a, const fs::path& b)
{
    // The script sits inside double quotes for the shell, so it must hold no double quote, dollar
    // sign or backtick. The back-reference passes through two layers of escaping: four backslashes
    // here become two in the command and one in Python, where \1 matches the closing tag to the
    // opening one. Parts are compared by name and content, so their order in the archive does not
    // matter.
    const std::string script = "import re,sys,zipfile\n"
                               "def parts(p):\n"
                               "    z = zipfile.ZipFile(p)\n"
                               "    return {n: re.sub(rb'<dcterms:(created|modified)[^<]*</dcterms:\\\\1>', b'', "
                               "z.read(n)) for n in z.namelist()}\n"
                               "sys.exit(0 if parts(sys.argv[1]) == parts(sys.argv[2]) else 1)\n";
    const std::string command = "python3 -c \"" + script + "\" '" + a.string() + "' '" + b.string() + "'";
    // Only exit status 0 means equal. A missing python3 or an unreadable workbook also gives
    // false, so a failure here need not mean that the contents differ.
    return std::system(command.c_str()) == 0;
}

TEST(OcrGuard, TextDrawingsGiveTheSameWorkbookWithoutOneOcrCall)
{
    const TempDir dir;
    const fs::path pdf = dir.path() / "text.pdf";
    write_drawing(pdf, make_drawing_set(sample_options()));
    const Profile profile = sample_profile();

    std::size_t ocr_pages = 0;
    ScanObserver observer;
    observer.page_read_by_ocr = [&](const std::string&, std::size_t) { ++ocr_pages; };
    const std::size_t calls_before = ocr_call_count();
    const std::size_t rows = extract_to_workbook(profile, pdf, dir.path() / "auto.xlsx", observer, 2);
    // Not even one call is allowed: the scan must decide from the text already in the page, before
    // any trial reading.
    EXPECT_EQ(ocr_call_count(), calls_before);
    EXPECT_EQ(ocr_pages, 0u);
    // Makes sure the comparison below is not between two workbooks without rows.
    EXPECT_GT(rows, 0u);

    extract_to_workbook(profile, pdf, dir.path() / "never.xlsx", {}, 2, OcrMode::never);
    EXPECT_TRUE(same_workbooks(dir.path() / "auto.xlsx", dir.path() / "never.xlsx"));
}

// ---- A set of many pages: each distinct glyph shape is read by OCR, the rest by shape.

TEST(LineDrawingShapes, AnyNumberOfReadersGivesTheSameWorkbookWithFewOcrCalls)
{
    // Past the book's first bounds (1, 2, 4, 8, 16), so that readers meet where it grows.
    constexpr int PAGES = 18;
    const TempDir dir;
    std::mt19937 rng(11);
    std::vector<LinePage> pages;
    std::map<std::string, std::string> comments;
    for (int p = 0; p < PAGES; ++p) {
        // Each page has its own addresses, so the comments map ends up with one entry for each row
        // drawn. Alternating heights of 10 and 12 make the same characters appear in two sizes.
        pages.push_back({line_rows(p, LineLayout::MAX_ROWS, true, rng), p % 2 == 0 ? 10.0 : 12.0});
        for (const LineRow& row : pages.back().rows)
            comments[row.address] = row.comment;
    }
    const fs::path pdf = dir.path() / "lines.pdf";
    write_line_drawing(pdf, LineTextKind::stroke_font, pages);

    std::vector<std::vector<CheckRow>> checks;
    std::vector<std::size_t> calls;
    // One reader serves as the reference for three. Workbook, check rows and number of OCR calls
    // must all match, so neither the results nor the work done may depend on which reader reaches
    // a shape first.
    for (const int jobs : {1, 3}) {
        ScanObserver observer;
        observer.checked = [&](const std::vector<CheckRow>& rows) { checks.push_back(rows); };
        const std::size_t before = ocr_call_count();
        extract_to_workbook(line_drawing_profile(), pdf, dir.path() / (std::to_string(jobs) + ".xlsx"), observer, jobs);
        calls.push_back(ocr_call_count() - before);
    }
    EXPECT_TRUE(same_workbooks(dir.path() / "1.xlsx", dir.path() / "3.xlsx"));
    // Expects one checked callback for each run, and has to hold before the two entries are
    // indexed.
    ASSERT_EQ(checks.size(), 2u);
    EXPECT_EQ(checks[1], checks[0]);
    EXPECT_EQ(calls[1], calls[0]);
    // Line by line, a page takes a call for each of its address lines and comment windows
    // at least.
    EXPECT_LT(calls[0], static_cast<std::size_t>(PAGES * LineLayout::MAX_ROWS / 2));

    // The workbook runs return only a row count, so the document is scanned again to get the
    // comments themselves for the error rate.
    const CommentMap found = scan_document(line_drawing_profile(), pdf, {}, 2, OcrMode::automatic);
    std::size_t errors = 0;
    std::size_t chars = 0;
    for (const auto& [address, comment] : found.entries()) {
        ASSERT_TRUE(comments.contains(address)) << "invented address " << address;
        errors += char_errors(comments[address], comment);
        chars += non_blank_length(comments[address]);
    }
    EXPECT_EQ(found.entries().size(), comments.size());
    EXPECT_LE(static_cast<double>(errors) / static_cast<double>(chars), 0.08);
}

TEST(LineDrawingShapes, ShapesReadOnceAreReadAgainSideBySideAndSpareThePageAfterItsOcrCalls)
{
    // A page, and the same page again: a shape the first page draws once is known on the
    // second only by a second reading, in the line of the shapes its book did not know.
    constexpr int ROWS = LineLayout::MAX_ROWS;
    std::mt19937 rng(5);
    // Drawn up once, outside the loops, so both kinds and both page counts work from identical
    // rows.
    const LinePage page{line_rows(0, ROWS, true, rng), 10.0};
    for (const LineTextKind kind : {LineTextKind::stroke_font, LineTextKind::outlines}) {
        const TempDir dir;
        std::vector<std::size_t> calls;
        for (const std::size_t count : {1u, 2u}) {
            const fs::path pdf = dir.path() / (std::to_string(count) + ".pdf");
            write_line_drawing(pdf, kind, std::vector<LinePage>(count, page));
            const std::size_t before = ocr_call_count();
            const CommentMap found = scan_document(line_drawing_profile(), pdf, {}, 1, OcrMode::automatic);
            // Entry 0 is the cost of one page and entry 1 that of two, so their difference is what
            // the repeated page added.
            calls.push_back(ocr_call_count() - before);
            for (const auto& [address, comment] : found.entries())
                EXPECT_TRUE(std::any_of(page.rows.begin(), page.rows.end(),
                                        [&](const LineRow& row) { return row.address == address; }))
                    << "invented address " << address;
            // The same for one page and for two: the repeated page carries the same addresses,
            // which merge in the map.
            EXPECT_EQ(found.entries().size(), static_cast<std::size_t>(ROWS));
        }
        // Line by line, the second page would take a call for each of its address lines
        // and comment windows at least.
        EXPECT_LT(calls[1] - calls[0], static_cast<std::size_t>(ROWS / 2)) << calls[0] << " then " << calls[1];
    }
}

} // namespace
} // namespace korvane
