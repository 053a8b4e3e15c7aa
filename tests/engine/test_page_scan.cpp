/*
 * Checks how a page's words become device addresses with comments. Words in the address column
 * that match the pattern pass a height filter, the words in a window beside each one are joined
 * into its comment, and the pairs are merged into a map from page to page. The words are built by
 * hand, without a PDF, and measured against one shared area and pattern, so a change to either
 * constant shifts expected results in several tests. The last test forms the areas and the noise
 * ratio from profile text instead.
 */
#include "engine/page_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace korvane {
namespace {

// Address column 0..100, comment column 100..400, band 0..1000, tolerances 10 up, 25 down.
const ScanArea AREA{0, 100, 100, 400, 0, 1000, 10, 25};
// A letter alone is no address: in the joining cases below the word "B" stays in the comment
// although B is listed here, while "Y20" is left out.
const DevicePattern PATTERN("X, Y, R, M, D, B, L");

// The defaults put the word inside AREA's address column, 10 points tall; tests change the height
// to make noise and x0 to reach area 2.
Word device(const std::string& text, double top, double height = 10, double x0 = 10)
{
    return Word{text, x0, x0 + 20, top, top + height};
}

Word comment(const std::string& text, double x0, double top)
{
    return Word{text, x0, x0 + 10, top, top + 10};
}

// The device is an element of the very words that are searched. It stays out of its own comment
// because its x0 of 10 lies left of the comment column, which starts at 100.
std::string comment_for(const Words& words, std::size_t device_index = 0)
{
    return assemble_comment(words, PATTERN, AREA, words[device_index]);
}

TEST(Containment, BoundsAreStrictAndTheWindowInclusive)
{
    EXPECT_TRUE(in_address_column(AREA, device("X1", 500)));
    EXPECT_FALSE(in_address_column(AREA, Word{"X1", 0, 20, 500, 510})); // x0 == addr_min
    EXPECT_FALSE(in_address_column(AREA, Word{"X1", 100, 120, 500, 510})); // x0 == addr_max
    EXPECT_FALSE(in_address_column(AREA, Word{"X1", 10, 20, 1000, 1010})); // top == y_max

    // For a device at 500 the window runs from 490 to 525 with both ends included, while the
    // column edges at 100 and 400 are left out.
    const Word d = device("X1", 500);
    EXPECT_TRUE(in_comment_window(AREA, d, comment("a", 150, 525))); // exactly y_tol below
    EXPECT_TRUE(in_comment_window(AREA, d, comment("a", 150, 490))); // exactly y_tol_up above
    EXPECT_FALSE(in_comment_window(AREA, d, comment("a", 150, 525.01)));
    EXPECT_FALSE(in_comment_window(AREA, d, comment("a", 150, 489.99)));
    EXPECT_FALSE(in_comment_window(AREA, d, comment("a", 100, 500))); // x0 == comm_min
    EXPECT_FALSE(in_comment_window(AREA, d, comment("a", 400, 500))); // x0 == comm_max

    // An area formed from empty settings must take nothing, not even a word at the origin.
    const ScanArea empty = form_scan_area({});
    EXPECT_FALSE(in_address_column(empty, Word{"X1", 0, 0, 0, 0}));
}

TEST(AssembleComment, JoinsWordsOfALineAndSeparatesLinesByOneBlank)
{
    struct Case {
        const char* name;
        Words words; // the device first
        const char* expected;
    };
    // Words go by top, then x0, so SW half a point higher comes first. A step of 2 points stays on
    // the line and one of 8 starts a new line; the emptied ** at 108 therefore leaves two blanks
    // between A at 100 and B at 116. Doubling is undone before asterisks are removed: AB*AB is not
    // a doubled text and ends as ABAB, which the reverse order would have cut to AB.
    const Case cases[] = {
        {"same line", {device("X1", 100), comment("起動", 150, 100), comment("SW", 180, 101)}, "起動SW"},
        {"next line", {device("X1", 100), comment("起動", 150, 100), comment("SW", 180, 112)}, "起動 SW"},
        {"top before x0", {device("X1", 100), comment("起動", 150, 100), comment("SW", 180, 99.5)}, "SW起動"},
        {"device words left out, blank measured from the last word used",
         {device("X1", 100), comment("A", 150, 100), comment("Y20", 150, 110), comment("B", 150, 102)},
         "AB"},
        {"emptied fragment still makes its line",
         {device("X1", 100), comment("A", 150, 100), comment("**", 150, 108), comment("B", 150, 116)},
         "A  B"},
        {"asterisks removed after cleaning", {device("X1", 100), comment("AB*AB", 150, 100)}, "ABAB"},
        {"asterisks of a doubled text", {device("X1", 100), comment("A*A*", 150, 100)}, "A"},
        {"full-width asterisk stays", {device("X1", 100), comment("＊注", 150, 100)}, "＊注"},
        {"CAD doubling undone per word",
         {device("X1", 100), comment("ポンプポンプ", 150, 100), comment("運運転転", 150, 111)},
         "ポンプ 運転"},
        {"nothing in the window", {device("X1", 100), comment("遠い", 150, 200)}, ""},
        {"outside the band even within the tolerances", {device("X1", 995), comment("下", 150, 1001)}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(comment_for(c.words), c.expected) << c.name;
}

TEST(PageDeviceCount, CountsDistinctFilteredTextsOfBothAreas)
{
    Words words;
    for (int i = 0; i < 7; ++i)
        words.push_back(device("X" + std::to_string(i), 100 + 30 * i));
    ScanAreas areas{AREA, std::nullopt};
    EXPECT_EQ(page_device_count(words, PATTERN, areas, 0.8), 7u);

    words.push_back(device("X0", 400)); // the same text again counts once
    words.push_back(device("x0", 430)); // another case is another text
    words.push_back(device("X9", 460, 7.9)); // noise: below 80 % of the tallest
    EXPECT_EQ(page_device_count(words, PATTERN, areas, 0.8), 8u);

    // Area 2 counts only while it is scanned.
    const ScanArea area2{500, 600, 600, 900, 0, 1000, 10, 25};
    words.push_back(device("Y1", 100, 10, 510));
    // X0 was already counted in area 1 and Y1 is new, so switching area 2 on raises the count by
    // one, from 8 to 9.
    words.push_back(device("X0", 130, 10, 510));
    EXPECT_EQ(page_device_count(words, PATTERN, areas, 0.8), 8u);
    areas.area2 = area2;
    EXPECT_EQ(page_device_count(words, PATTERN, areas, 0.8), 9u);
}

TEST(NoiseFilter, TallestDeviceOfEachAreaSetsTheBar)
{
    // The tallest device is 10, so a ratio of 0.8 sets the bar at 8: 7.99 falls and 8 itself
    // passes. Words are judged one by one, so the X2 at 400 stays although the X2 at 200 is
    // dropped. A ratio of 1.5 puts the bar at 15, above even the tallest.
    const Words words = {device("X1", 100, 10), device("X2", 200, 7.99), device("X3", 300, 8), device("X2", 400, 10)};
    const auto texts = [&](double ratio) {
        std::string out;
        for (const Word* w : filtered_device_words(words, PATTERN, AREA, ratio))
            out += w->text + " ";
        return out;
    };
    EXPECT_EQ(texts(0.8), "X1 X3 X2 ");
    EXPECT_EQ(texts(0), "X1 X2 X3 X2 ");
    EXPECT_EQ(texts(1.5), "");
    EXPECT_TRUE(filtered_device_words({comment("起動", 150, 100)}, PATTERN, AREA, 0.8).empty());
}

TEST(ExtractFromWords, MergesEachFilteredDeviceWithItsCommentInWordOrder)
{
    CommentMap map;
    // Rows stand 100 points apart, so no window, reaching 10 up and 25 down, catches a neighbour's
    // comment. X3 is 5 tall, under the bar of 8, and stays out of the map.
    const Words page1 = {device("X10", 100), comment("ポンプ", 150, 100), device("X2", 200), // no comment: enters empty
                         device("X3", 300, 5), comment("ノイズ", 150, 300)};
    extract_from_words(page1, PATTERN, AREA, 0.8, map);
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.entries()[0], (CommentMap::Entry{"X10", "ポンプ"}));
    EXPECT_EQ(map.entries()[1], (CommentMap::Entry{"X2", ""}));

    // Merging fills the empty comment of X2 and replaces ポンプ by the longer ポンプ運転 that contains it;
    // 停止ボタン, just as long, then changes nothing. X10 stays first although X2 leads on this page,
    // since a known address keeps its place.
    const Words page2 = {device("X2", 100),  comment("停止", 150, 100),
                         device("X10", 200), comment("ポンプ運転", 150, 200),
                         device("X10", 300), comment("停止ボタン", 150, 300)};
    extract_from_words(page2, PATTERN, AREA, 0.8, map);
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.entries()[0], (CommentMap::Entry{"X10", "ポンプ運転"}));
    EXPECT_EQ(map.entries()[1], (CommentMap::Entry{"X2", "停止"}));
}

TEST(FormScanAreas, ReadsTheProfileLenientlyAndAreaTwoOnlyWhenOn)
{
    Profile profile;
    profile.a1_addr_min = "abc";
    profile.a1_y_tol = "";
    profile.a2_addr_min = "860";
    ScanAreas areas = form_scan_areas(profile);
    EXPECT_EQ(areas.area1.addr_min, 0);
    EXPECT_EQ(areas.area1.addr_max, 450);
    EXPECT_EQ(areas.area1.y_tol, 25);
    EXPECT_FALSE(areas.area2.has_value());

    profile.use_area2 = true;
    areas = form_scan_areas(profile);
    ASSERT_TRUE(areas.area2.has_value());
    EXPECT_EQ(areas.area2->addr_min, 860);
    // Left untouched, area 2's upper address bound reads as 0, unlike area 1's 450.
    EXPECT_EQ(areas.area2->addr_max, 0);
    EXPECT_EQ(areas.area2->y_tol_up, 10);

    // The text is a percentage. Empty or unreadable text gives 0.8, but a written 0 is kept and
    // lets devices of every height through.
    const std::pair<const char*, double> ratios[] = {{"80", 0.8}, {"", 0.8}, {"x", 0.8}, {"0", 0}, {"150", 1.5}};
    for (const auto& [text, ratio] : ratios) {
        profile.noise_threshold = text;
        EXPECT_DOUBLE_EQ(noise_ratio(profile), ratio) << text;
    }
}

} // namespace
} // namespace korvane
