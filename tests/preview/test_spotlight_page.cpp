/*
 * Renders spotlight pages from a small drawing and compares single pixels with colours worked out
 * independently. The fixture writes the drawing, renders it once without tints and reads its
 * words; expected values then come from laying the tints, in painting order, over the plain pixel
 * at a word's centre. Further tests look at the frames and holes of the two areas, the noise
 * threshold, empty fields, the choice of page and the errors. Both renderings have to be at 100
 * dpi for their pixels to line up.
 */
#include "preview/spotlight.h"

#include "engine/page_render.h"
#include "engine/pdf_document.h"
#include "fixtures/drawing.h"
#include "preview/page_image.h"
#include "spotlight_colors.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvane {
namespace {

using test::GRAY_TINT;
using test::LIME_TINT;
using test::ORANGE_TINT;

// 720 x 504 points: 1000 x 700 pixels at 100 dpi, 25/18 pixels a point.
constexpr double SX = 1000.0 / 720;

// Area 1: addresses 72..144, comments 144..360; area 2: 432..504 and 504..648; rows 72..432.
Profile form(bool use_area2)
{
    Profile p;
    p.prefixes = "X, Y, R, M, D, B, L";
    p.noise_threshold = "80";
    p.a1_addr_min = "72", p.a1_addr_max = "144", p.a1_comm_min = "144", p.a1_comm_max = "360";
    p.a1_y_min = "72", p.a1_y_max = "432";
    // Area 2's limits are filled in either way, so this flag alone decides whether the area
    // counts.
    p.use_area2 = use_area2;
    p.a2_addr_min = "432", p.a2_addr_max = "504", p.a2_comm_min = "504", p.a2_comm_max = "648";
    p.a2_y_min = "72", p.a2_y_max = "432";
    return p;
}

// A device with its comment, a short device-like word (noise), a word in the address
// column that is no address, a stray word below both areas, and area 2's device and comment.
PageSpec panel_page()
{
    PageSpec page{.width = 720, .height = 504, .texts = {}, .lines = {}};
    // Each text has its x, baseline and font size in points. X11 is set at 7 points, half the size
    // of X10, which makes it the short device; STRAY's baseline at 470 lies below the areas' end
    // at 432.
    page.texts = {
        {"X10", 90, 200, 14},    {"ポンプ", 180, 204, 14}, {"X11", 90, 300, 7},      {"ABC", 90, 400, 14},
        {"STRAY", 200, 470, 12}, {"Y20", 450, 250, 14},    {"バルブ", 520, 254, 14},
    };
    return page;
}

class SpotlightPageTest : public testing::Test {
protected:
    // The file has to be written before it is opened. The plain image and the word list come from
    // the same document, so word positions and pixels belong together.
    void SetUp() override
    {
        pdf_ = dir_.path() / "panel.pdf";
        write_drawing(pdf_, {panel_page()});
        const PdfDocument document(pdf_);
        plain_ = to_qimage(render_page(document, 0, 100));
        words_ = document.page_words(0);
    }

    // Finds the first word with exactly this text. A missing word throws and so fails the test by
    // name, instead of reading past the end of the list. The reference points into words_, which
    // order() relies on.
    const Word& word(const std::string& text) const
    {
        const auto it = std::find_if(words_.begin(), words_.end(), [&](const Word& w) { return w.text == text; });
        if (it == words_.end())
            throw std::runtime_error("no word " + text);
        return *it;
    }
    // The distance from the start of the list is the word's index, the order in which the words
    // were read from the page.
    std::size_t order(const std::string& text) const { return std::size_t(&word(text) - words_.data()); }

    // One scale serves both directions because 1000 / 720 equals 700 / 504. The cast drops the
    // fraction: 100 pt becomes pixel 138.
    static QPoint centre(const Word& w)
    {
        return QPoint(int((w.x0 + w.x1) / 2 * SX), int((w.top + w.bottom) / 2 * SX));
    }

    // The plain page at the word's centre with the tints on top, in the order given.
    QColor expected(const std::string& text, const std::vector<QRgb>& tints) const
    {
        // Starts from the real pixel, as a word's centre may fall on ink, on paper or on a
        // smoothed edge.
        QColor c = plain_.pixelColor(centre(word(text)));
        for (QRgb t : tints)
            c = test::over(c, t);
        return c;
    }

    // A comment word gets area 1's noise paint when the loop reaches it and the comment
    // paint when it reaches its device: the page's word order decides which comes first.
    std::vector<QRgb> comment_tints(const std::string& comment, const std::string& device) const
    {
        // The sequence matters: the tint laid on last shows more strongly, so swapping the two
        // gives another colour.
        if (order(comment) < order(device))
            return {GRAY_TINT, ORANGE_TINT};
        return {ORANGE_TINT, GRAY_TINT};
    }

    // The drawing has to stay on disk for the whole test, since the spotlight is rendered from the
    // path and not from the document opened in SetUp.
    test::TempDir dir_;
    std::filesystem::path pdf_;
    QImage plain_;
    Words words_;
};

::testing::AssertionResult colour_is(const QColor& actual, const QColor& expected)
{
    // A tolerance of 3 leaves room for rounding when tints and darkness are blended. A failure
    // reports both colours.
    if (test::near(actual, expected, 3))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << testing::PrintToString(actual) << " instead of "
                                         << testing::PrintToString(expected);
}

TEST_F(SpotlightPageTest, TintsEachWordByItsRoleAndDarkensAllButTheAreas)
{
    const SpotlightPage page = render_spotlight_page(pdf_, 0, form(false));
    ASSERT_EQ(page.image.size(), QSize(1000, 700));
    EXPECT_EQ(page.image.format(), QImage::Format_RGB888);
    EXPECT_EQ(page.page_count, 1);
    EXPECT_EQ(page.page_index, 0);
    const QImage& im = page.image;

    EXPECT_TRUE(colour_is(im.pixelColor(centre(word("X10"))), expected("X10", {LIME_TINT})));
    EXPECT_TRUE(colour_is(im.pixelColor(centre(word("ポンプ"))), expected("ポンプ", comment_tints("ポンプ", "X10"))));
    EXPECT_TRUE(colour_is(im.pixelColor(centre(word("X11"))), expected("X11", {GRAY_TINT})));
    // An empty tint list expects the plain pixel: ABC lies inside the area, so it is not darkened,
    // and it gets no noise paint although it is no address.
    EXPECT_TRUE(colour_is(im.pixelColor(centre(word("ABC"))), expected("ABC", {})));
    // Darkness goes over the tint, so the expected colour is tinted first and darkened afterwards.
    EXPECT_TRUE(colour_is(im.pixelColor(centre(word("STRAY"))), test::darkened(expected("STRAY", {GRAY_TINT}))));
    // Area 2 is off: its words are only area 1's noise, and dark.
    EXPECT_TRUE(colour_is(im.pixelColor(centre(word("Y20"))), test::darkened(expected("Y20", {GRAY_TINT}))));
    EXPECT_TRUE(colour_is(im.pixelColor(centre(word("バルブ"))), test::darkened(expected("バルブ", {GRAY_TINT}))));
    // Blank paper: untouched inside the areas, a third of white outside.
    EXPECT_EQ(im.pixelColor(int(100 * SX), int(100 * SX)), test::WHITE);
    EXPECT_EQ(im.pixelColor(int(300 * SX), int(100 * SX)), test::WHITE);
    EXPECT_TRUE(colour_is(im.pixelColor(995, 695), QColor(85, 85, 85)));
    EXPECT_TRUE(colour_is(im.pixelColor(int(700 * SX), int(300 * SX)), QColor(85, 85, 85)));
}

TEST_F(SpotlightPageTest, AreaTwoAddsItsFramesItsHolesAndItsTints)
{
    const QImage im = render_spotlight_page(pdf_, 0, form(true)).image;
    EXPECT_TRUE(colour_is(im.pixelColor(centre(word("X10"))), expected("X10", {LIME_TINT})));
    // Area 1's pass comes first and treats Y20 as noise; area 2's pass then lays the device tint
    // over that grey.
    EXPECT_TRUE(colour_is(im.pixelColor(centre(word("Y20"))), expected("Y20", {GRAY_TINT, LIME_TINT})));
    // In area 2's pass a comment gets no noise paint; area 1's pass gave it one.
    EXPECT_TRUE(colour_is(im.pixelColor(centre(word("バルブ"))), expected("バルブ", {GRAY_TINT, ORANGE_TINT})));
    // Outside both areas one coat of grey is expected, not two: the second pass adds no noise
    // paint here.
    EXPECT_TRUE(colour_is(im.pixelColor(centre(word("STRAY"))), test::darkened(expected("STRAY", {GRAY_TINT}))));
}

// Runs of pure white along a row without words: one per hole.
int holes_on_row(const QImage& im, int y)
{
    int runs = 0;
    bool inside = false;
    for (int x = 0; x < im.width(); ++x) {
        const bool white = im.pixelColor(x, y) == test::WHITE;
        // Counts a run at its first white pixel only: white, white, dark, white makes two. The
        // previous pixel's state must therefore be updated after this line.
        runs += white && !inside;
        inside = white;
    }
    return runs;
}

TEST_F(SpotlightPageTest, FramesTheBoxesAndPunchesTwoOrFourHoles)
{
    const int y = int(420 * SX); // inside both areas' rows, clear of words
    const QColor dark(85, 85, 85);
    struct Edge {
        double points;
        int offset; // into the box from its edge
        QColor on, off;
    };
    // The offsets keep each sample on its own side of an edge. 144 pt is pixel 200, where two
    // boxes meet: column 199 is still red and column 200 already blue.
    const Edge edges[] = {
        {72, 1, test::RED, test::RED},     {144, -1, test::RED, test::RED}, {144, 0, test::BLUE, test::BLUE},
        {360, -1, test::BLUE, test::BLUE}, {432, 1, test::MAGENTA, dark},   {504, -1, test::MAGENTA, dark},
        {504, 0, test::CYAN, dark},        {648, -1, test::CYAN, dark},
    };
    for (const bool use_area2 : {false, true}) {
        SCOPED_TRACE(use_area2 ? "area 2 on" : "area 2 off");
        const QImage im = render_spotlight_page(pdf_, 0, form(use_area2)).image;
        // The frames between an address hole and its comment hole are not white, so the two count
        // separately: two holes for each area.
        EXPECT_EQ(holes_on_row(im, y), use_area2 ? 4 : 2);
        for (const Edge& e : edges) {
            const int x = int(e.points * SX) + e.offset;
            EXPECT_TRUE(colour_is(im.pixelColor(x, y), use_area2 ? e.on : e.off)) << "x " << x;
        }
        // The frames' top and bottom bands, and darkness just outside them.
        EXPECT_EQ(im.pixelColor(int(100 * SX), int(72 * SX) + 1), test::RED);
        EXPECT_EQ(im.pixelColor(int(300 * SX), int(432 * SX) - 1), test::BLUE);
        EXPECT_TRUE(colour_is(im.pixelColor(int(72 * SX) - 1, y), dark));
        EXPECT_TRUE(colour_is(im.pixelColor(int(300 * SX), int(432 * SX) + 1), dark));
    }
}

TEST_F(SpotlightPageTest, NoiseThresholdTextDecidesTheShortDevice)
{
    struct Case {
        const char* threshold;
        QRgb short_device, tall_device;
    };
    // X11 has half the font size of X10. At 80 only X11 falls below the threshold, at 0 neither
    // does, and at 150 both do. Text that is no number has the same effect as 80.
    for (const Case& c : {Case{"80", GRAY_TINT, LIME_TINT}, Case{"abc", GRAY_TINT, LIME_TINT},
                          Case{"0", LIME_TINT, LIME_TINT}, Case{"150", GRAY_TINT, GRAY_TINT}}) {
        SCOPED_TRACE(c.threshold);
        Profile p = form(false);
        p.noise_threshold = c.threshold;
        const QImage im = render_spotlight_page(pdf_, 0, p).image;
        EXPECT_TRUE(colour_is(im.pixelColor(centre(word("X11"))), expected("X11", {c.short_device})));
        EXPECT_TRUE(colour_is(im.pixelColor(centre(word("X10"))), expected("X10", {c.tall_device})));
    }
}

TEST_F(SpotlightPageTest, EmptyFieldsMakeEveryWordNoiseAndDarkenTheWholePage)
{
    Profile p;
    // The fields are cleared one by one because a fresh Profile may bring default limits, and
    // those would open an area.
    for (std::string* field : {&p.a1_addr_min, &p.a1_addr_max, &p.a1_comm_min, &p.a1_comm_max, &p.a1_y_min, &p.a1_y_max,
                               &p.a1_y_tol_up, &p.a1_y_tol})
        field->clear();
    const QImage im = render_spotlight_page(pdf_, 0, p).image;
    for (const char* text : {"X10", "ポンプ", "X11"})
        EXPECT_TRUE(colour_is(im.pixelColor(centre(word(text))), test::darkened(expected(text, {GRAY_TINT})))) << text;
    // Searches the whole page for a pixel that escaped the darkness. White at a third is 85, and
    // one more is allowed for rounding.
    int brightest = 0;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x)
            brightest = std::max(brightest, im.pixelColor(x, y).lightness());
    EXPECT_LE(brightest, 86);
}

TEST(SpotlightPage, RendersTheLastPageForAnIndexBeyondIt)
{
    test::TempDir dir;
    const auto pdf = dir.path() / "five.pdf";
    std::vector<PageSpec> pages;
    for (int i = 0; i < 5; ++i) // told apart by their widths: 720, 792, ... points
        pages.push_back(PageSpec{.width = 720.0 + 72 * i, .height = 504, .texts = {}, .lines = {}});
    write_drawing(pdf, pages);

    struct Case {
        int requested, rendered;
    };
    // Index 7 of five pages falls back to index 4, and the image width proves which page was
    // drawn: 72 pt more are 100 pixels more, so 1400 for the last page.
    for (const Case& c : {Case{0, 0}, Case{2, 2}, Case{4, 4}, Case{7, 4}}) {
        const SpotlightPage page = render_spotlight_page(pdf, c.requested, Profile{});
        EXPECT_EQ(page.page_index, c.rendered) << c.requested;
        EXPECT_EQ(page.page_count, 5);
        EXPECT_EQ(page.image.width(), 1000 + 100 * c.rendered) << c.requested;
    }
}

TEST(SpotlightPage, FailsWithTheCauseForNoPagesAMissingFileOrABadPattern)
{
    test::TempDir dir;
    const auto empty = dir.path() / "empty.pdf";
    // A document without pages has no last page to fall back to, so even index 0 is an error.
    write_drawing(empty, {});
    EXPECT_THROW(render_spotlight_page(empty, 0, Profile{}), PdfError);
    EXPECT_THROW(render_spotlight_page(dir.path() / "missing.pdf", 0, Profile{}), PdfError);

    const auto one = dir.path() / "one.pdf";
    write_drawing(one, {PageSpec{}});
    Profile bad;
    // The unclosed parenthesis makes the second prefix an invalid pattern. The file has a page, so
    // the pattern is what fails, and the error type differs from that of a bad PDF.
    bad.prefixes = "X, (";
    EXPECT_THROW(render_spotlight_page(one, 0, bad), std::invalid_argument);
}

} // namespace
} // namespace korvane
