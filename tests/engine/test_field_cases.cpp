// Drawings that other programs wrote (tests/engine/field_cases, made by make_cases.py
// there with LibreOffice, TeX, cairo, Chromium, matplotlib and Ghostscript): each reads
// as a viewer shows it, or says on the check sheet what it could not read.

#include "engine/extraction.h"
#include "engine/run_checks.h"
#include "engine/utf8.h"
#include "settings/settings_store.h"
#include "tests/support/char_errors.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>

namespace korvane {
namespace {

namespace fs = std::filesystem;

const fs::path CASES = fs::path(KORVANE_SOURCE_DIR) / "tests" / "engine" / "field_cases";

using Rows = std::map<std::string, std::string>;

// The rows a viewer shows: "page<TAB>address<TAB>comment" lines.
Rows truth(const std::string& name)
{
    std::ifstream in(CASES / (name + ".tsv"));
    Rows rows;
    std::string line;
    while (std::getline(in, line)) {
        const auto first = line.find('\t');
        const auto second = line.find('\t', first + 1);
        rows[line.substr(first + 1, second - first - 1)] = line.substr(second + 1);
    }
    EXPECT_FALSE(rows.empty()) << name;
    return rows;
}

Profile field_profile()
{
    SettingsStore store(CASES / "field_settings.json");
    store.load_settings();
    return store.profile(store.current_profile_name());
}

struct Scan {
    Rows rows;
    std::size_t unreadable = 0;
    std::size_t ocr_pages = 0;
};

Scan scan(const std::string& name)
{
    Scan s;
    ScanObserver observer;
    observer.page_unreadable = [&](const std::string&, std::size_t chars) { s.unreadable += chars; };
    observer.page_read_by_ocr = [&](const std::string&, std::size_t) { ++s.ocr_pages; };
    const CommentMap comments = scan_document(field_profile(), CASES / (name + ".pdf"), observer, 1);
    for (const auto& [address, comment] : comments.entries())
        s.rows[address] = comment;
    return s;
}

std::string without(std::string text, std::string_view characters)
{
    std::erase_if(text, [&](char c) { return characters.find(c) != std::string_view::npos; });
    return text;
}

class TextDrawings : public testing::TestWithParam<std::string> { };

// Mixed Latin and Japanese lines of two fonts (class1_calc), drawn and gap-only word spaces,
// Kangxi radicals for ideographs, Type3 fonts of every kind, invisible text over outlines.
TEST_P(TextDrawings, ReadEveryRowExactlyWithoutOcr)
{
    const Scan s = scan(GetParam());
    EXPECT_EQ(s.rows, truth(GetParam()));
    EXPECT_EQ(s.ocr_pages, 0u);
    EXPECT_EQ(s.unreadable, 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextDrawings,
                         testing::Values("class1_calc", "class2_cairo", "class2_chromium", "class2_pdflatex",
                                         "class3_chromium", "class4_matplotlib_type3", "class4_ps_type3_bare",
                                         "class4_ps_type3_named", "class4_ps_type3_tounicode",
                                         "class7_outlines_invisible"));

TEST(FieldCases, TexLinesOfTwoFontsKeepTheirOrderAndWordSpaces)
{
    // upLaTeX sets Japanese smaller than Latin on one baseline, and leaves a quarter em
    // between the two scripts where the text has no blank but only a gap where it has one.
    // Its underscore is a drawn rule, which no copy gives.
    const Scan s = scan("class1_uplatex");
    const Rows expected = truth("class1_uplatex");
    ASSERT_EQ(s.rows.size(), expected.size());
    for (const auto& [address, comment] : expected) {
        if (comment.find('_') == std::string::npos)
            EXPECT_EQ(s.rows.at(address), comment) << address;
        else
            EXPECT_EQ(without(s.rows.at(address), " "), without(comment, " _")) << address;
    }
}

// The check rows of a run: the addresses whose comment OCR read from the glyphs' shapes.
std::vector<std::string> comments_read_by_ocr(const std::string& name)
{
    const test::TempDir dir;
    std::vector<CheckRow> checks;
    ScanObserver observer;
    observer.checked = [&](const std::vector<CheckRow>& rows) { checks = rows; };
    extract_to_workbook(field_profile(), CASES / (name + ".pdf"), dir.path() / "out.xlsx", observer, 1);
    std::vector<std::string> addresses;
    for (const CheckRow& row : checks)
        if (row.kind == std::string(CHECK_OCR_READ) && row.pages == "1"
            && row.content.starts_with("コメントは図形のためOCRで読み取りました"))
            addresses.push_back(row.address);
    std::sort(addresses.begin(), addresses.end());
    return addresses;
}

std::vector<std::string> addresses_of(const Rows& rows)
{
    std::vector<std::string> addresses;
    for (const auto& [address, comment] : rows)
        addresses.push_back(address);
    return addresses;
}

// How many of the expected rows were read with their comment exactly.
std::size_t exact_rows(const Rows& read, const Rows& expected)
{
    std::size_t exact = 0;
    for (const auto& [address, comment] : expected)
        exact += read.contains(address) && read.at(address) == comment ? 1 : 0;
    return exact;
}

// The characters of the expected comments read wrong, and their count (blanks aside); a
// row not read counts every character of its comment wrong.
struct CommentErrors {
    std::size_t errors = 0;
    std::size_t chars = 0;

    void add(const Rows& read, const Rows& expected)
    {
        for (const auto& [address, comment] : expected) {
            const auto found = read.find(address);
            errors += found == read.end() ? test::non_blank_length(comment) : test::char_errors(comment, found->second);
            chars += test::non_blank_length(comment);
        }
    }
    double rate() const { return static_cast<double>(errors) / static_cast<double>(chars); }
};

// The share of the truth's comment characters that one case's rows get wrong.
double comment_error_rate(const Rows& read, const Rows& expected)
{
    CommentErrors errors;
    errors.add(read, expected);
    return errors.rate();
}

TEST(FieldCases, CommentsWhoseGlyphsNoFontMapsAreReadFromTheirShapes)
{
    // cairo shows digit forms that its font's map does not reach: the copy gives U+FFFD.
    const Scan s = scan("class6_cairo_fffd");
    EXPECT_EQ(s.rows, truth("class6_cairo_fffd"));
    EXPECT_EQ(s.unreadable, 0u);
    EXPECT_EQ(comments_read_by_ocr("class6_cairo_fffd"), addresses_of(truth("class6_cairo_fffd")));
}

TEST(FieldCases, AddressesWhoseGlyphsNoFontMapsAreReadFromTheirShapes)
{
    // The same drawing with the addresses' digits in those forms too ("X\uFFFD\uFFFD\uFFFD").
    const Scan s = scan("class6_cairo_fffd_addresses");
    const Rows expected = truth("class6_cairo_fffd_addresses");
    EXPECT_EQ(addresses_of(s.rows), addresses_of(expected));
    EXPECT_EQ(s.unreadable, 0u);
    EXPECT_GE(exact_rows(s.rows, expected), 8u);
}

TEST(FieldCases, CommentsDrawnAsPicturesAreReadFromTheirShapes)
{
    // matplotlib draws each Japanese glyph as a form of paths; its Latin stays text.
    const Scan s = scan("class5_matplotlib_japanese");
    const Rows expected = truth("class5_matplotlib_japanese");
    EXPECT_EQ(addresses_of(s.rows), addresses_of(expected));
    std::size_t exact = 0;
    for (const auto& [address, comment] : expected) {
        EXPECT_FALSE(s.rows.at(address).empty()) << address;
        exact += without(s.rows.at(address), " ") == without(comment, " ") ? 1 : 0;
    }
    EXPECT_GE(exact, 8u);
    // Text among the pictures is what the copy gives: Tesseract drops the underscore of
    // "扉開検出_左", the copy holds it.
    EXPECT_NE(s.rows.at("X044").find('_'), std::string::npos) << s.rows.at("X044");
    EXPECT_EQ(comments_read_by_ocr("class5_matplotlib_japanese"), addresses_of(expected));
}

TEST(FieldCases, ABlankBetweenPicturesAndTextIsToldByTheGlyphsInk)
{
    // Japanese drawn as pictures, a blank, then Latin text ("温度計 TC-1"): the text's word
    // boxes run over its advances, so only the gap of ink shows the blank that OCR misses.
    // The long-vowel mark is a flat picture, a glyph too ("ブザー 停止").
    for (const std::string name : {"class5_matplotlib_spaced", "class5_matplotlib_long_vowels"}) {
        const Scan s = scan(name);
        const Rows expected = truth(name);
        ASSERT_EQ(addresses_of(s.rows), addresses_of(expected)) << name;
        // Where OCR read every character right, the blanks must be right too; a misread
        // glyph (Windows' Tesseract reads 計 here as "言 ") may bring a blank of its own.
        std::size_t checked = 0;
        for (const auto& [address, comment] : expected) {
            const std::string& read = s.rows.at(address);
            if (test::char_errors(comment, read) > 0)
                continue;
            ++checked;
            EXPECT_EQ(std::count(read.begin(), read.end(), ' '), std::count(comment.begin(), comment.end(), ' '))
                << name << " " << address << ": " << read;
        }
        EXPECT_GE(checked, 8u) << name;
        EXPECT_GE(exact_rows(s.rows, expected), 8u) << name;
    }
}

TEST(FieldCases, SlantedOutlinesAreReadStoodUpright)
{
    // Read as drawn, every comment came out as other characters (46 % of them wrong).
    const Scan s = scan("class7_outlines_oblique");
    const Rows expected = truth("class7_outlines_oblique");
    EXPECT_EQ(addresses_of(s.rows), addresses_of(expected));
    EXPECT_LE(comment_error_rate(s.rows, expected), 0.1);
}

TEST(FieldCases, GlyphsLeaningApartFromTheColumnAreReadByTheirOwnLean)
{
    // An italic Latin face beside a Japanese font without an italic face, which stands
    // upright: read upright, its Latin came out "サーボOA指令" and "ランプ/7 点灯"; where the
    // first comment is all Latin ("MotorA RUN"), the column was read at its lean, and its
    // Japanese came out "表示上 緑" and "非常 信目".
    struct LeanCase {
        std::string name;
        Rows read_exactly;
        double most_wrong;
    };
    const std::vector<LeanCase> cases{
        {"class7_outlines_italic_latin", {{"X000", "サーボON指令"}, {"Y010", "ランプL1 点灯"}}, 0.03},
        {"class7_outlines_italic_latin_spaced", {{"X011", "表示灯 緑"}, {"Y021", "非常 停止"}}, 0.02},
    };
    for (const LeanCase& c : cases) {
        const Scan s = scan(c.name);
        const Rows expected = truth(c.name);
        EXPECT_EQ(addresses_of(s.rows), addresses_of(expected)) << c.name;
#ifndef _WIN32
        for (const auto& [address, comment] : c.read_exactly)
            EXPECT_EQ(s.rows.at(address), comment) << c.name;
        EXPECT_LE(comment_error_rate(s.rows, expected), c.most_wrong) << c.name;
#endif
    }
}

TEST(FieldCases, APageCopiedAsDingbatsIsReadByOcr)
{
    const Scan s = scan("class6_ps_dingbats");
    const Rows expected = truth("class6_ps_dingbats");
    EXPECT_EQ(s.ocr_pages, 1u);
    ASSERT_EQ(s.rows.size(), expected.size());
    EXPECT_GE(exact_rows(s.rows, expected), 8u);
    // The underscore of "品種切替_A" is a glyph of the font, flat below its em box; Tesseract
    // reads it as "." or drops it.
    EXPECT_EQ(s.rows.at("X064"), "品種切替_A");
}

struct ScanCase {
    const char* name;
    std::size_t exact; // rows read exactly, at least
};

class ScannedPages : public testing::TestWithParam<ScanCase> { };

// A page rendered at 200 dpi and wrapped as an image: no path and no glyph, only pixels;
// fed in askew by 3 degrees, its rows slant from one line into the next unless the page
// is read straightened.
TEST_P(ScannedPages, AreReadFromTheirPicture)
{
    const Scan s = scan(GetParam().name);
    const Rows expected = truth(GetParam().name);
    EXPECT_EQ(s.ocr_pages, 1u);
    EXPECT_EQ(addresses_of(s.rows), addresses_of(expected));
    EXPECT_GE(exact_rows(s.rows, expected), GetParam().exact);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScannedPages,
                         testing::Values(ScanCase{"class8_scan", 6}, ScanCase{"class8_scan_tilted", 7}),
                         [](const testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.name); });

TEST(FieldCases, ACadStrokeFontIsReadFromItsStrokes)
{
    // LibreCAD strokes every line and arc of a glyph as a path of its own, as hairlines.
    const Scan s = scan("class9_librecad");
    const Rows expected = truth("class9_librecad");
    EXPECT_EQ(s.ocr_pages, 1u);
    EXPECT_EQ(addresses_of(s.rows), addresses_of(expected));
    EXPECT_GE(exact_rows(s.rows, expected), 5u);
}

TEST(FieldCases, ACadStrokeFontsSlantedAddressesAreReadUprightAndNeverInvented)
{
    // Read slanted, Tesseract took 8 and B for 6 and 1 for 4, surely: D15B as D158, Y8B1
    // as Y6B1, both written to the list.
    const Scan s = scan("class9_librecad_slanted");
    const Rows expected = truth("class9_librecad_slanted");
    std::size_t found = 0;
    for (const auto& [address, comment] : s.rows) {
        EXPECT_TRUE(expected.contains(address)) << address;
        found += expected.contains(address) ? 1 : 0;
    }
    EXPECT_GE(found, 9u);
}

TEST(FieldCases, ACadStrokeFontsCommentsAreReadAsHairlines)
{
    // Thickened to a regular font's stroke at a regular font's size, hairline glyphs read
    // as others ("原点" as "屋点", "搬送" as "湖送"); drawn smaller and bolder they read right.
    CommentErrors errors;
    for (const std::string name : {"class9_librecad", "class9_librecad_comments"}) {
        const Scan s = scan(name);
        const Rows expected = truth(name);
        // Never an invented address; one OCR drops (Windows' Tesseract drops Y011 of the
        // second) counts every character of its comment as an error.
        for (const auto& [address, comment] : s.rows)
            EXPECT_TRUE(expected.contains(address)) << name << ": " << address;
        errors.add(s.rows, expected);
    }
#ifndef _WIN32
    // Windows' Tesseract build reads these hairlines worse (18 % of characters wrong, Y011
    // dropped): there only the invented addresses are checked.
    EXPECT_LE(errors.rate(), 0.15);
#endif
}

TEST(FieldCases, ACadStrokeFontsKanjiAreReadByBothModels)
{
    // Japanese's language model alone read "非常停止(EMG)" as "非常全止EMG)" and "遮光" as
    // "庶輝"; where it is unsure, the script's model, trained on other fonts, reads many
    // such glyphs right.
    const std::string name = "class9_librecad_azomix";
    const Scan s = scan(name);
    const Rows expected = truth(name);
    for (const auto& [address, comment] : s.rows)
        EXPECT_TRUE(expected.contains(address)) << address;
#ifndef _WIN32
    // Windows' Tesseract build reads these hairlines otherwise (see above).
    EXPECT_GE(exact_rows(s.rows, expected), 6u);
    EXPECT_LE(comment_error_rate(s.rows, expected), 0.07);
#endif
}

TEST(FieldCases, KiCadsCommentsCopiedAsUtf16BytesAreReadFromTheirStrokes)
{
    // KiCad lays each text over its strokes as invisible text, a UTF-16 string in a font of
    // one byte a character: a copy gives "þÿ0Ç0ü…" for "データ…", which went to the list.
    // The addresses, plain ASCII, copy right.
    const std::string name = "class10_kicad";
    const Scan s = scan(name);
    const Rows expected = truth(name);
    EXPECT_EQ(addresses_of(s.rows), addresses_of(expected));
    for (const auto& [address, comment] : s.rows) {
        EXPECT_EQ(comment.find("þ"), std::string::npos) << address << ": " << comment;
        EXPECT_EQ(count_unreadable(comment), 0u) << address << ": " << comment;
    }
    // Each word of a text is plotted as a text of its own, its invisible copy in another
    // font's advances, and the strokes are wider than tall and set a sixth of an em apart:
    // the blanks stand where the strokes show them, whatever Tesseract makes of a glyph.
    const auto blanks = [](const std::string& text) { return std::count(text.begin(), text.end(), ' '); };
    for (const char* address : {"M100", "X001", "X002", "X004"})
        EXPECT_EQ(blanks(s.rows.at(address)), blanks(expected.at(address))) << address << ": " << s.rows.at(address);
#ifndef _WIN32
    EXPECT_LE(comment_error_rate(s.rows, expected), 0.06);
#endif
}

TEST(FieldCases, KiCadsItalicIsReadStoodUpright)
{
    // KiCad's italic leans an eighth, which sharpens its thickened strokes' columns too little
    // to tell: read slanted, "表示灯 緑" came out "灯 緑" and 7 of 10 rows exact.
    const std::string name = "class10_kicad_italic";
    const Scan s = scan(name);
    const Rows expected = truth(name);
    EXPECT_EQ(addresses_of(s.rows), addresses_of(expected));
#ifndef _WIN32
    EXPECT_GE(exact_rows(s.rows, expected), 8u);
    EXPECT_LE(comment_error_rate(s.rows, expected), 0.055);
#endif
}

TEST(FieldCases, GlyphsOcrLeavesOutAtALinesEndsAreReadByThemselves)
{
    // Every view read "ライトカーテン遮光" without its last glyph and "扉ロック解除" without its
    // first two; drawn by themselves, they are read and go into the line in their place.
    const std::string name = "class10_kicad_ends";
    const Scan s = scan(name);
    const Rows expected = truth(name);
    EXPECT_EQ(addresses_of(s.rows), addresses_of(expected));
#ifndef _WIN32
    EXPECT_TRUE(s.rows.at("X058").ends_with("光")) << s.rows.at("X058");
    EXPECT_TRUE(s.rows.at("XB05").starts_with("扉")) << s.rows.at("XB05");
#endif
}

} // namespace
} // namespace korvane
