/*
 * Checks the dark layer laid over a page: which pixels its holes clear, and which colours remain
 * inside and outside them. The tests build plain images in memory, darken them and look for runs
 * of pure white, since darkened white is grey. Expected colours come from helpers that do their
 * own blending.
 */
#include "preview/darkening.h"

#include "spotlight_colors.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace korvane {
namespace {

// Runs of untouched white along one row: one per hole that the row crosses.
std::vector<std::pair<int, int>> white_runs(const QImage& im, int y)
{
    // Runs are half-open: white pixels 20 to 99 give {20, 100}. A run grows while the next white
    // pixel equals its end; otherwise a new one starts.
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < im.width(); ++x) {
        if (im.pixelColor(x, y) != test::WHITE)
            continue;
        if (!runs.empty() && runs.back().second == x)
            runs.back().second = x + 1;
        else
            runs.push_back({x, x + 1});
    }
    return runs;
}

QImage white(QSize size)
{
    QImage im(size, QImage::Format_RGB32);
    im.fill(Qt::white);
    return im;
}

TEST(Punch, ClearsThePixelsFromTheTruncatedCornersUpToTheOtherCorner)
{
    // 1.5 pixels a point: left 10.9 -> 16.35 -> 16, right 20.3 -> 30.45 -> 30,
    // top 3.3 -> 4.95 -> 4, bottom 7 -> 10.5 -> 10.
    QImage layer(50, 20, QImage::Format_ARGB32_Premultiplied);
    layer.fill(QColor::fromRgba(qRgba(0, 0, 0, 170)));
    punch(layer, {1.5, 1.5}, 10.9, 20.3, 3.3, 7);
    for (int x = 0; x < 50; ++x)
        for (int y = 0; y < 20; ++y) {
            // Right and bottom edges are exclusive, so the hole is 14 by 6 pixels.
            const bool hole = x >= 16 && x < 30 && y >= 4 && y < 10;
            ASSERT_EQ(layer.pixelColor(x, y).alpha(), hole ? 0 : 170) << x << ", " << y;
        }

    QImage swapped(50, 20, QImage::Format_ARGB32_Premultiplied);
    swapped.fill(QColor::fromRgba(qRgba(0, 0, 0, 170)));
    // Corners given the other way round must clear the same pixels.
    punch(swapped, {1.5, 1.5}, 20.3, 10.9, 7, 3.3);
    EXPECT_EQ(swapped, layer);
}

TEST(DarkenOutsideAreas, LeavesTwoHolesWithOneAreaAndFourWithTwoAndAThirdElsewhere)
{
    // Gaps between the boxes, so that each hole is a run of its own.
    const ScanArea area1{10, 50, 60, 150, 10, 140, 10, 25};
    // At two pixels a point its columns are 400..500 and 520..760 and its rows 40..240, so row 100
    // crosses both areas but row 279 only area 1.
    const ScanArea area2{200, 250, 260, 380, 20, 120, 10, 25};
    const PageScale scale{2, 2};
    const QImage one = darken_outside_areas(white({800, 600}), scale, {area1, std::nullopt});
    const QImage two = darken_outside_areas(white({800, 600}), scale, {area1, area2});
    EXPECT_EQ(one.format(), QImage::Format_RGB888);

    using Runs = std::vector<std::pair<int, int>>;
    EXPECT_EQ(white_runs(one, 100), (Runs{{20, 100}, {120, 300}}));
    EXPECT_EQ(white_runs(two, 100), (Runs{{20, 100}, {120, 300}, {400, 500}, {520, 760}}));
    EXPECT_EQ(white_runs(two, 279), (Runs{{20, 100}, {120, 300}})); // below area 2
    // Area 1 covers rows 20 to 279: its bottom, 140 * 2 = 280, is already dark, and so is row 19.
    EXPECT_EQ(white_runs(two, 280), Runs{});
    EXPECT_EQ(white_runs(two, 19), Runs{});

    const QColor third = test::darkened(test::WHITE);
    EXPECT_TRUE(test::near(third, QColor(85, 85, 85), 0));
    // The point 450, 100 lies in area 2's address column, which must stay dark when only area 1 is
    // given.
    for (const QPoint p : {QPoint(0, 0), QPoint(19, 100), QPoint(450, 100), QPoint(799, 599)})
        EXPECT_TRUE(test::near(one.pixelColor(p), third, 1)) << p.x() << ", " << p.y();
    EXPECT_TRUE(test::near(two.pixelColor(799, 599), third, 1));
}

TEST(DarkenOutsideAreas, KeepsPaintedColoursInHolesAndDividesThemByThreeOutside)
{
    QImage page = white({100, 100});
    page.fill(QColor(30, 150, 240));
    // The comment column has no width, so the address box 10..20 is the only hole.
    const ScanArea area{10, 20, 0, 0, 10, 20, 10, 25};
    const QImage out = darken_outside_areas(page, {1, 1}, {area, std::nullopt});
    EXPECT_EQ(out.pixelColor(15, 15), QColor(30, 150, 240));
    EXPECT_TRUE(test::near(out.pixelColor(50, 50), QColor(10, 50, 80), 1));
}

TEST(DarkenOutsideAreas, EmptyFieldsDarkenTheWholePage)
{
    const ScanArea empty = form_scan_area({});
    const QImage out = darken_outside_areas(white({300, 200}), {1.4, 1.4}, {empty, empty});
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            ASSERT_LE(out.pixelColor(x, y).red(), 86) << x << ", " << y;
}

} // namespace
} // namespace korvane
