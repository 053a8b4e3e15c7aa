#include "engine/ocr_spacing.h"
#include "engine/utf8.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

namespace korvane {
namespace {

// Glyphs of a 10 pt Japanese font: each ideograph's ink 9.2 pt tall in its 10 pt cell,
// narrower kana centred in theirs; Latin set by its ink.
PageRect cell_ink(double cell_x0, double width)
{
    const double middle = cell_x0 + 5;
    return {middle - width / 2, 100.4, middle + width / 2, 109.6};
}

PageRect latin(double x0, double width)
{
    return {x0, 102.5, x0 + width, 109.6};
}

struct SpacingCase {
    const char* name;
    std::vector<std::string> words; // OCR's words of the line, left to right
    std::vector<PageRect> glyphs; // the drawn glyphs under them, one per character
    std::string expected; // the words joined, a blank where one stands apart
    ColumnSetting setting = {}; // the font's letter spacing (a share of the em) and slant
    Words copied = {}; // the words a copy gives among the glyphs
};

std::string joined(const Words& words)
{
    std::string out;
    for (const Word& w : words)
        out += (w.space_before ? " " : "") + w.text;
    return out;
}

class SpaceByGlyphs : public testing::TestWithParam<SpacingCase> { };

TEST_P(SpaceByGlyphs, PartsWordsWhereTheGlyphsStandASpaceApart)
{
    // OCR's boxes: loose, abutting, each word spread evenly over the line.
    Words words;
    const double step = 100.0 / static_cast<double>(GetParam().words.size());
    for (std::size_t i = 0; i < GetParam().words.size(); ++i) {
        Word w;
        w.text = GetParam().words[i];
        w.x0 = 170 + step * static_cast<double>(i);
        w.x1 = w.x0 + step;
        w.top = 99;
        w.bottom = 111;
        w.space_before = i > 0; // what Tesseract's gaps said
        words.push_back(w);
    }
    space_by_glyphs(words, GetParam().glyphs, GetParam().setting, GetParam().copied);
    EXPECT_EQ(joined(words), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpaceByGlyphs,
    testing::Values(
        // Ideographs set solid, and a narrow kana whose ink leaves wide room: no blank.
        SpacingCase{"solid",
                    {"自動", "ッ", "ク"},
                    {cell_ink(170, 9), cell_ink(180, 9), cell_ink(190, 4), cell_ink(200, 6)},
                    "自動ック"},
        // A quarter-em space between two ideographs.
        SpacingCase{"ideographs a space apart",
                    {"表示灯", "緑"},
                    {cell_ink(170, 9), cell_ink(180, 9), cell_ink(190, 9), cell_ink(202.5, 9)},
                    "表示灯 緑"},
        SpacingCase{"Latin after a space",
                    {"温調", "AL"},
                    {cell_ink(170, 9), cell_ink(180, 9), latin(192.5, 6), latin(199, 5)},
                    "温調 AL"},
        SpacingCase{"Latin set solid", {"器", "AL"}, {cell_ink(170, 9), latin(180.5, 6), latin(187, 5)}, "器AL"},
        SpacingCase{
            "an ideograph after a space", {"P2", "切"}, {latin(170, 6), latin(176.5, 6), cell_ink(185, 9)}, "P2 切"},
        SpacingCase{
            "a parenthesis set solid", {"止", "(E"}, {cell_ink(170, 9), latin(180.8, 3), latin(184.5, 6)}, "止(E"},
        SpacingCase{"Latin words",
                    {"ランプ", "ON", "OFF"},
                    {cell_ink(170, 9), cell_ink(180, 6), cell_ink(190, 9), latin(202.5, 6), latin(209, 6),
                     latin(218, 6), latin(224.5, 5), latin(230, 5)},
                    "ランプ ON OFF"},
        // Underscores that OCR dropped or read as a blank, and a hyphen that it kept.
        SpacingCase{"underscores dropped",
                    {"切替", "B", "A-1"},
                    {cell_ink(170, 9),
                     cell_ink(180, 9),
                     {190.5, 110.2, 195.5, 110.8},
                     latin(196, 6),
                     {202.5, 110.2, 207.5, 110.8},
                     latin(208, 6),
                     {214.5, 105, 217.5, 106},
                     latin(218, 5)},
                    "切替_B_A-1"},
        SpacingCase{
            "an underscore read", {"替_B"}, {cell_ink(170, 9), {180.5, 110.2, 185.5, 110.8}, latin(186, 6)}, "替_B"},
        SpacingCase{"an underscore read as a period",
                    {"替.B"},
                    {cell_ink(170, 9), {180.5, 110.2, 185.5, 110.8}, latin(186, 6)},
                    "替_B"},
        // OCR read two ideographs as one: its underscore is not another glyph's, and the
        // underscore's glyph is not put back beside it.
        SpacingCase{"an underscore read after glyphs that do not match",
                    {"帽了_O"},
                    {cell_ink(170, 9), cell_ink(180, 9), cell_ink(190, 9), {200.5, 110.2, 205.5, 110.8}, latin(206, 6)},
                    "帽了_O"},
        // A hyphen, as flat, stands higher.
        SpacingCase{"a hyphen read", {"替-B"}, {cell_ink(170, 9), {180.5, 105, 185.5, 106}, latin(186, 6)}, "替-B"},
        // A glyph more or fewer than the characters read: Tesseract's blanks stay.
        SpacingCase{"glyphs that do not match", {"表示", "灯"}, {cell_ink(170, 9), cell_ink(180, 9)}, "表示 灯"},
        // Text that the copy gives among pictures, drawn in its em box, which OCR dropped
        // ("周波数_設定"), goes back, into the nearer word, with the blank across it.
        SpacingCase{
            "a glyph of the copy dropped",
            {"波数", "設定"},
            {cell_ink(170, 9), cell_ink(180, 9), {190.5, 99.5, 195.5, 110.5}, cell_ink(196, 9), cell_ink(206, 9)},
            "波数_設定",
            {},
            {{"_", 190.5, 195.5, 99.5, 110.5, false}}},
        SpacingCase{"a glyph of the copy dropped before a word a space apart",
                    {"残圧", "タンク)"},
                    {cell_ink(170, 9), cell_ink(180, 9), latin(194, 3), cell_ink(197, 9), cell_ink(207, 6),
                     cell_ink(217, 8), latin(227.5, 3)},
                    "残圧 (タンク)",
                    {},
                    {{"(", 193.5, 197.5, 99.5, 110.5, false}, {")", 227, 231, 99.5, 110.5, false}}},
        // OCR read the copy's "(" but dropped a picture before it: the glyphs do not match,
        // and the copy's glyph is not put back a second time.
        SpacingCase{"a glyph of the copy read",
                    {"残", "(タ)"},
                    {cell_ink(170, 9), cell_ink(180, 9), latin(194, 3), cell_ink(197, 9), latin(207.5, 3)},
                    "残 (タ)",
                    {},
                    {{"(", 193.5, 197.5, 99.5, 110.5, false}, {")", 207, 211, 99.5, 110.5, false}}},
        // A narrow kana's ink off the middle of its cell, as ト's is.
        SpacingCase{"a narrow kana off its middle",
                    {"ロボッ", "ト"},
                    {cell_ink(170, 8), cell_ink(180, 8), cell_ink(190, 6), {204, 100.4, 208.8, 109.6}},
                    "ロボット"},
        // A stroke font draws some characters in pieces side by side, each a glyph.
        SpacingCase{"a kana in two strokes",
                    {"トル", "ク"},
                    {cell_ink(170, 6), {181.5, 100.4, 183.5, 109.6}, {186.5, 100.4, 188.5, 109.6}, cell_ink(190, 7)},
                    "トルク"},
        SpacingCase{"an ideograph in two pieces before a space",
                    {"加", "熱", "ON"},
                    {{170.5, 100.4, 174, 109.6},
                     {174.8, 100.4, 179.3, 109.6},
                     cell_ink(180, 9),
                     latin(192.5, 6),
                     latin(199, 6)},
                    "加熱 ON"},
        // A font whose ideographs are wider than tall (KiCad's): one in pieces over more
        // than the em that the line's height tells, then Latin a space apart.
        SpacingCase{"a wide ideograph in pieces before a space",
                    {"正", "転", "FW"},
                    {{170, 100.4, 180.5, 109.6},
                     {181.5, 100.4, 186.5, 109.6},
                     {185.5, 100.4, 192.5, 109.6},
                     latin(199.5, 5),
                     latin(206, 6)},
                    "正転 FW"},
        // A slanted ideograph's ink spreads past its cell: the gap counts from the ink.
        SpacingCase{"slanted ideograph and Latin solid",
                    {"器", "AL"},
                    {{170, 100.4, 182, 109.6}, latin(183, 6), latin(189.5, 5)},
                    "器AL",
                    {0, 0.25}},
        // A blank drawn as a glyph of its own, its box far taller than any glyph, is no
        // glyph: the gap it fills is the blank.
        SpacingCase{"the box of a blank",
                    {"温", "調", "AL"},
                    {cell_ink(170, 9), cell_ink(180, 9), {190, 95, 192.5, 113.8}, latin(192.5, 6), latin(199, 5)},
                    "温調 AL"},
        // A font that sets every glyph a third of an em apart: that is solid, a space more.
        SpacingCase{"letter spaced and solid",
                    {"低", "/", "高"},
                    {cell_ink(170, 9), latin(183, 3), cell_ink(189, 9)},
                    "低/高",
                    {0.3}},
        SpacingCase{"letter spaced and a space apart",
                    {"表示灯", "緑"},
                    {cell_ink(170, 9), cell_ink(183, 9), cell_ink(196, 9), cell_ink(216.5, 9)},
                    "表示灯 緑",
                    {0.3}},
        // A letter-spaced font that draws a bracket in the middle of half an em.
        SpacingCase{"letter spaced and a centred bracket solid",
                    {"止", "(E"},
                    {cell_ink(170, 9), latin(185, 1.1), latin(190, 6)},
                    "止(E",
                    {0.38}},
        SpacingCase{"letter spaced and a centred bracket a space apart",
                    {"少", "(ボ"},
                    {cell_ink(170, 9), latin(192.9, 1.1), cell_ink(196, 8)},
                    "少 (ボ",
                    {0.38}},
        SpacingCase{"set as type the same gaps are blanks",
                    {"低", "/", "高"},
                    {cell_ink(170, 9), latin(183, 3), cell_ink(189, 9)},
                    "低 / 高"},
        // Slanted, the boxes of glyphs set solid stand further apart than their cells.
        SpacingCase{"slanted and solid",
                    {"バル", "ブ"},
                    {cell_ink(170, 9), {181, 100.4, 190, 109.6}, {192.2, 100.4, 201.4, 109.6}},
                    "バルブ",
                    {0, 0.25}},
        SpacingCase{"upright the same gap is a blank",
                    {"バル", "ブ"},
                    {cell_ink(170, 9), {181, 100.4, 190, 109.6}, {192.2, 100.4, 201.4, 109.6}},
                    "バル ブ"},
        // No Japanese on the line: the Latin glyphs give the em.
        SpacingCase{"Latin only",
                    {"QR", "_CODE", "NG"},
                    {latin(170, 6),
                     latin(176.5, 6),
                     {183, 110.2, 188, 110.8},
                     latin(188.5, 6),
                     latin(195, 6),
                     latin(201.5, 6),
                     latin(208, 5),
                     latin(216, 6),
                     latin(222.5, 6)},
                    "QR_CODE NG"},
        SpacingCase{"Latin only set solid",
                    {"LS", "101"},
                    {latin(170, 6), latin(176.5, 6), latin(183, 5), latin(189, 5), latin(195, 5)},
                    "LS101"}),
    [](const testing::TestParamInfo<SpacingCase>& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        std::replace(name.begin(), name.end(), '(', '_');
        return name;
    });

// OCR's words of one line over 10 pt Japanese glyphs side by side from x = 170, one
// character a glyph.
Words ideographs(const std::vector<std::string>& texts)
{
    Words words;
    double x = 170;
    for (const std::string& t : texts) {
        const double width = 10.0 * static_cast<double>(utf8_decode(t).size());
        words.push_back({t, x, x + width, 99, 111, !words.empty()});
        x += width;
    }
    return words;
}

TEST(VoteByGlyphs, EachGlyphIsTheSurestReadingOfViewsThatPartTheLineAlike)
{
    const std::vector<PageRect> glyphs{cell_ink(170, 9), cell_ink(180, 9), cell_ink(190, 9)};
    struct Case {
        const char* name;
        std::vector<std::string> line; // the surest view's words
        std::vector<int> sure; // their confidences
        std::vector<std::vector<std::string>> others;
        std::vector<std::vector<int>> others_sure;
        std::string expected;
    };
    for (const Case& c : {
             Case{"a glyph read surer in another view",
                  {"屋", "点", "灯"},
                  {40, 90, 90},
                  {{"原点", "灯"}},
                  {{80, 70}},
                  "原点灯"},
             Case{"less sure in another view", {"原", "点灯"}, {80, 90}, {{"屋点", "灯"}}, {{60, 95}}, "原点灯"},
             // As sure: the reading more views gave.
             Case{"as sure, read by more views",
                  {"原", "点灯"},
                  {70, 90},
                  {{"屋点灯"}, {"屋", "点灯"}},
                  {{70}, {70, 60}},
                  "屋点灯"},
         }) {
        Words line = ideographs(c.line);
        std::vector<Words> others;
        std::vector<LineReading> readings;
        for (const auto& words : c.others)
            others.push_back(ideographs(words));
        for (std::size_t i = 0; i < others.size(); ++i)
            readings.push_back({others[i], c.others_sure[i]});
        vote_by_glyphs(line, c.sure, readings, glyphs);
        std::string text;
        for (std::size_t i = 0; i < line.size(); ++i) {
            EXPECT_EQ(utf8_decode(line[i].text).size(), utf8_decode(c.line[i]).size()) << c.name; // in place
            text += line[i].text;
        }
        EXPECT_EQ(text, c.expected) << c.name;
    }
}

TEST(VoteByGlyphs, AViewThatPartsTheLineIntoOtherGlyphsDoesNotCount)
{
    // 加 drawn in two strokes side by side: "加熱" joins them, "力口熱" reads one a stroke.
    const std::vector<PageRect> glyphs{{170.5, 100.4, 174, 109.6}, {174.8, 100.4, 179.3, 109.6}, cell_ink(180, 9)};
    Words line = ideographs({"加熱"});
    const Words other = ideographs({"力口熱"});
    const std::vector<int> sure{50};
    const std::vector<int> other_sure{99};
    vote_by_glyphs(line, sure, {{other, other_sure}}, glyphs);
    EXPECT_EQ(line.front().text, "加熱");
}

TEST(MatchesGlyphs, OnlyAReadingOfEveryGlyphOnceMatches)
{
    // 表示灯 緑: four glyphs, 加 of another line in two strokes side by side.
    const std::vector<PageRect> line{cell_ink(170, 9), cell_ink(180, 9), cell_ink(190, 9), cell_ink(202.5, 9)};
    const std::vector<PageRect> strokes{{170.5, 100.4, 174, 109.6}, {174.8, 100.4, 179.3, 109.6}, cell_ink(180, 9)};
    EXPECT_TRUE(matches_glyphs(ideographs({"表示灯", "緑"}), line));
    EXPECT_FALSE(matches_glyphs(ideographs({"灯", "緑"}), line)) << "two glyphs dropped";
    EXPECT_FALSE(matches_glyphs(ideographs({"表示灯灯", "緑"}), line)) << "a glyph read twice";
    EXPECT_TRUE(matches_glyphs(ideographs({"加熱"}), strokes)) << "a glyph in pieces";
    // KiCad's italic 計 leans an eighth: its two pieces reach over more than an em.
    const std::vector<PageRect> leaning{{170, 100.4, 174.8, 109.6}, {174.1, 100.4, 180.6, 109.6}, cell_ink(182, 9)};
    EXPECT_FALSE(matches_glyphs(ideographs({"計量"}), leaning)) << "upright, wider than a glyph";
    EXPECT_TRUE(matches_glyphs(ideographs({"計量"}), leaning, {}, {}, 0.125)) << "a slanted glyph in pieces";
    // 緑 set far on: a reading that dropped it matches the glyphs under it alone, but not
    // those that another reading of the line reaches to.
    const std::vector<PageRect> far{cell_ink(170, 9), cell_ink(180, 9), cell_ink(190, 9), cell_ink(230, 9)};
    EXPECT_TRUE(matches_glyphs(ideographs({"表示灯"}), far));
    EXPECT_FALSE(matches_glyphs(ideographs({"表示灯"}), far, {}, {170, 240})) << "the last glyph dropped";
}

TEST(JoinSplitLines, JoinsLinesThatShareTheirHeightAndDropsTheirPieces)
{
    // As Tesseract read "冷却ファン異常" above the next row's "残圧": ン cut into ">" on
    // the second line, read whole on the third.
    Words words{{"冷却", 170.8, 189.3, 163.9, 172.9, false},
                {"ファ", 191.9, 208.2, 165.1, 172.5, false},
                {">", 212.0, 214.6, 165.1, 172.5, false},
                {"ン異常", 212.0, 239.2, 163.9, 172.9, true},
                {"残圧", 170.8, 189.3, 180.0, 189.0, false}};
    std::vector<int> lines{1, 2, 2, 3, 4};
    join_split_lines(words, lines);
    std::vector<std::string> texts;
    for (const Word& w : words)
        texts.push_back(w.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"冷却", "ファ", "ン異常", "残圧"}));
    EXPECT_EQ(lines, (std::vector<int>{1, 1, 1, 4}));
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(words[i].top, 163.9) << i;
        EXPECT_DOUBLE_EQ(words[i].bottom, 172.9) << i;
    }
    EXPECT_DOUBLE_EQ(words[3].top, 180.0);

    // Lines apart stay as they are.
    Words apart{{"表示", 170, 190, 100, 110, false}, {"灯", 170, 180, 106, 116, false}};
    std::vector<int> apart_lines{1, 2};
    join_split_lines(apart, apart_lines);
    EXPECT_EQ(apart.size(), 2u);
    EXPECT_EQ(apart_lines, (std::vector<int>{1, 2}));
    EXPECT_DOUBLE_EQ(apart[1].top, 106);
}

// One OCR word a character, over a 10 pt Japanese glyph and then Latin glyphs `gap` points
// apart.
Words latin_after_ideograph(std::vector<PageRect>& glyphs, double top, double gap)
{
    const double shift = top - 100.4;
    Words words{{"弁", 169, 181, top - 1, top + 11, false}};
    glyphs.push_back({175 - 4.5, top, 175 + 4.5, top + 9.2});
    double x = 183;
    for (const char* letter : {"S", "V", "3"}) {
        words.push_back({letter, x, x + 5, top - 1, top + 11, false});
        glyphs.push_back({x, 102.5 + shift, x + 5, 109.6 + shift});
        x += 5 + gap;
    }
    return words;
}

TEST(LetterSpacing, IsThatOfTheColumnsLatinGlyphsSetSolid)
{
    struct Case {
        const char* name;
        std::vector<double> gaps; // between the Latin glyphs of each line, in points
        double expected;
    };
    for (const Case& c :
         {Case{"type", {0.5, 0.8}, 0.0}, Case{"a stroke font", {3, 3.2, 2.9}, 0.3},
          Case{"KiCad's stroke font", {1.6, 1.9, 1.7}, 0.17}, Case{"a stroke font, one line", {3.5}, 0.35}}) {
        std::vector<PageRect> glyphs;
        std::vector<Words> lines;
        for (std::size_t i = 0; i < c.gaps.size(); ++i)
            lines.push_back(latin_after_ideograph(glyphs, 100.4 + 24 * static_cast<double>(i), c.gaps[i]));
        std::vector<std::span<const Word>> spans(lines.begin(), lines.end());
        EXPECT_NEAR(letter_spacing(spans, glyphs), c.expected, 0.01) << c.name;
    }
}

TEST(LetterSpacing, IsNotToldByLinesWithoutTwoLatinGlyphsSideBySide)
{
    std::vector<PageRect> glyphs{cell_ink(170, 9), latin(183, 3), cell_ink(189, 9)};
    const Words line{
        {"低", 169, 181, 99, 111, false}, {"/", 182, 187, 99, 111, false}, {"高", 188, 200, 99, 111, false}};
    const std::vector<std::span<const Word>> spans{line};
    EXPECT_EQ(letter_spacing(spans, glyphs), 0);
}

} // namespace
} // namespace korvane
