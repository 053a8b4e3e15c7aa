#include "preview/area_pass.h"

#include "spotlight_colors.h"

#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

namespace korvane {
namespace {

using test::GRAY_TINT;
using test::LIME_TINT;
using test::ORANGE_TINT;
using test::WHITE;

// Two pixels per point on a white page of 400 x 300 points.
const PageScale SCALE{2, 2};
// Address column 10..50, comment column 50..150, rows 10..140, 10 up and 25 down.
const ScanArea AREA{10, 50, 50, 150, 10, 140, 10, 25};
const DevicePattern PATTERN("X, Y");

Word word(const std::string& text, double x0, double top, double height = 10, double width = 20)
{
    return Word{text, x0, x0 + width, top, top + height};
}

QImage paint(const Words& words, double ratio = 0.8, bool is_area2 = false, const ScanArea& area = AREA)
{
    QImage im(800, 600, QImage::Format_RGB32);
    im.fill(Qt::white);
    draw_and_extract_area(im, SCALE, words, PATTERN, area, ratio, is_area2);
    return im;
}

QColor centre(const QImage& im, const Word& w)
{
    return im.pixelColor(int((w.x0 + w.x1) * SCALE.sx / 2), int((w.top + w.bottom) * SCALE.sy / 2));
}

QColor tinted(const std::vector<QRgb>& tints)
{
    QColor c = WHITE;
    for (QRgb t : tints)
        c = test::over(c, t);
    return c;
}

TEST(AreaPass, PaintsEachWordByItsRoleAndAddsUpRepeatedPaints)
{
    const Word device = word("X10", 20, 50);
    const Word other_device = word("X11", 20, 60);
    struct Case {
        const char* name;
        Words words;
        bool is_area2;
        std::vector<QRgb> tints; // on the last word, or on the first when `first`
        bool first = false;
    };
    const Case cases[] = {
        {"device", {device}, false, {LIME_TINT}},
        // Paints follow the word order: the device paints its window when the loop reaches
        // it, area 1's noise paint comes when the loop reaches the comment word itself.
        {"comment after its device", {device, word("起動", 60, 52)}, false, {ORANGE_TINT, GRAY_TINT}},
        {"comment in area 2's pass: no noise", {device, word("起動", 60, 52)}, true, {ORANGE_TINT}},
        {"comment of two devices deepens",
         {device, other_device, word("起動", 60, 55)},
         false,
         {ORANGE_TINT, ORANGE_TINT, GRAY_TINT}},
        {"comment before its device in word order",
         {word("起動", 60, 52), device},
         false,
         {GRAY_TINT, ORANGE_TINT},
         true},
        {"device-like word in a comment window", {device, word("Y20", 60, 52)}, true, {ORANGE_TINT}},
        {"comment exactly y_tol below", {device, word("a", 60, 75)}, true, {ORANGE_TINT}},
        {"comment exactly y_tol_up above", {device, word("a", 60, 40)}, true, {ORANGE_TINT}},
        {"comment just beyond y_tol", {device, word("a", 60, 75.5)}, false, {GRAY_TINT}},
        {"comment with x0 on comm_min", {device, word("a", 50, 52)}, false, {GRAY_TINT}},
        {"comment with top on y_max", {word("X1", 20, 130), word("a", 60, 140)}, false, {GRAY_TINT}},
        {"no address in the address column", {word("START", 20, 50)}, false, {}},
        {"word outside both columns", {word("TITLE", 200, 200)}, false, {GRAY_TINT}},
        {"word outside both columns in area 2's pass", {word("TITLE", 200, 200)}, true, {}},
        {"x0 on addr_min", {word("X1", 10, 50)}, false, {GRAY_TINT}},
        {"x0 on addr_max", {word("X1", 50, 50)}, false, {GRAY_TINT}},
        {"top on y_min", {word("X1", 20, 10)}, false, {GRAY_TINT}},
        {"short device is noise", {device, word("X12", 20, 80, 7.9)}, false, {GRAY_TINT}},
        {"short device is noise in area 2's pass too", {device, word("X12", 20, 80, 7.9)}, true, {GRAY_TINT}},
        {"device at exactly the ratio", {device, word("X12", 20, 80, 8)}, false, {LIME_TINT}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage im = paint(c.words, 0.8, c.is_area2);
        const QColor expected = tinted(c.tints);
        const QColor actual = centre(im, c.first ? c.words.front() : c.words.back());
        EXPECT_TRUE(test::near(actual, expected))
            << testing::PrintToString(actual) << " instead of " << testing::PrintToString(expected);
    }
}

TEST(AreaPass, NoiseRatioDecidesWhichDevicesAreNoise)
{
    const Words words = {word("X1", 20, 20, 10), word("X2", 20, 50, 7.9), word("X3", 20, 80, 8)};
    struct Case {
        double ratio;
        std::vector<bool> noise; // per word
    };
    const Case cases[] = {
        {0.8, {false, true, false}},
        {0.0, {false, false, false}},
        {-1.0, {false, false, false}},
        {1.5, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ratio " << c.ratio);
        const QImage im = paint(words, c.ratio);
        for (std::size_t i = 0; i < words.size(); ++i)
            EXPECT_TRUE(test::near(centre(im, words[i]), tinted({c.noise[i] ? GRAY_TINT : LIME_TINT})))
                << words[i].text;
    }
}

TEST(AreaPass, DevicesWithoutHeightAreNoNoiseAndGetTheirComments)
{
    // A flat box paints nothing of its own; its comment shows that it counted as a device.
    const Words words = {word("X1", 20, 50, 0), word("X2", 20, 80, 0), word("起動", 60, 52)};
    const QImage im = paint(words, 0.8);
    EXPECT_TRUE(test::near(centre(im, words[2]), tinted({ORANGE_TINT, GRAY_TINT})));
}

TEST(AreaPass, DrawsFramesInsideTheBoxesAndWordOutlines)
{
    // At two pixels a point the frames' bands are pixels 20-21 and 98-99 across the
    // address box, 100-101 and 298-299 across the comment box, rows 20-21 and 278-279.
    const int y = 200; // a row without words
    for (const bool is_area2 : {false, true}) {
        SCOPED_TRACE(is_area2 ? "area 2" : "area 1");
        const QImage im = paint({}, 0.8, is_area2);
        const QColor address = is_area2 ? test::MAGENTA : test::RED;
        const QColor comment = is_area2 ? test::CYAN : test::BLUE;
        EXPECT_EQ(im.pixelColor(19, y), WHITE);
        EXPECT_EQ(im.pixelColor(20, y), address);
        EXPECT_EQ(im.pixelColor(21, y), address);
        EXPECT_EQ(im.pixelColor(22, y), WHITE);
        EXPECT_EQ(im.pixelColor(99, y), address);
        EXPECT_EQ(im.pixelColor(100, y), comment);
        EXPECT_EQ(im.pixelColor(101, y), comment);
        EXPECT_EQ(im.pixelColor(299, y), comment);
        EXPECT_EQ(im.pixelColor(300, y), WHITE);
        EXPECT_EQ(im.pixelColor(60, 21), address);
        EXPECT_EQ(im.pixelColor(60, 279), address);
        EXPECT_EQ(im.pixelColor(60, 280), WHITE);
        EXPECT_EQ(im.pixelColor(200, 20), comment);
    }

    // The comment before its device, so that its last paint is the comment's.
    const Words words = {word("起動", 60, 52), word("X1", 20, 50), word("X2", 20, 80, 4), word("T", 200, 200)};
    const QImage im = paint(words);
    EXPECT_EQ(im.pixelColor(40, 100), test::LIME); // device's top-left corner
    EXPECT_EQ(im.pixelColor(120, 104), test::ORANGE); // the comment's
    EXPECT_EQ(im.pixelColor(40, 160), test::GRAY); // the short device's
    EXPECT_EQ(im.pixelColor(439, 419), test::GRAY); // the stray word's bottom-right
}

TEST(AreaPass, WordTintsLieOverTheFrames)
{
    // A comment reaching over the comment column's right edge tints the blue band.
    const Words words = {word("X1", 20, 50), word("長いコメント", 120, 52, 10, 60)};
    const QImage im = paint(words, 0.8, true);
    EXPECT_TRUE(test::near(im.pixelColor(299, 114), test::over(test::CYAN, ORANGE_TINT)));
}

TEST(AreaPass, SwappedBoundsFrameTheSameBox)
{
    const ScanArea swapped{50, 10, 150, 50, 140, 10, 10, 25};
    const QImage a = paint({}, 0.8, false, AREA);
    const QImage b = paint({}, 0.8, false, swapped);
    EXPECT_EQ(a, b);
}

} // namespace
} // namespace korvane
