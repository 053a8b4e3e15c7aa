#pragma once

// Pages whose address columns and expected calibration results are known to the point.
// Addresses are set at size 10 in IPAGothic: a word's box runs from baseline - 8.8 to
// baseline + 1.2, and each Latin glyph is 5 points wide.

#include "calibration/calibration_areas.h"
#include "fixtures/drawing.h"

#include <cstdio>
#include <string>
#include <vector>

namespace korvane::test {

inline void add_column(PageSpec& page, const char* prefix, int first, double x, double baseline, int rows)
{
    for (int i = 0; i < rows; ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "%s%X", prefix, first + i);
        page.texts.push_back({text, x, baseline + 20 * i, 10});
    }
}

/// Two columns (X10..X14 at x 50.3, Y20..Y23 at x 600.7), comments beside them that are no
/// addresses, and a stray M100 far right.
inline PageSpec two_column_page()
{
    PageSpec page; // A3 landscape, 1190.55 wide
    add_column(page, "X", 0x10, 50.3, 100.5, 5);
    add_column(page, "Y", 0x20, 600.7, 200.5, 4);
    page.texts.push_back({"非常停止", 80, 100.5, 9});
    page.texts.push_back({"運転準備完了", 630, 200.5, 9});
    page.texts.push_back({"M100", 1000, 500.5, 10});
    return page;
}

/// What calibration writes for two_column_page().
inline const ScanAreas TWO_COLUMN_AREAS = {
    .area1 = {45, 70, 80, 580, 81, 191},
    .area2 = ScanArea{595, 620, 630, 1170, 181, 271},
};

/// One column of D1..D4 at x 3.2 on an A4 portrait page, so its left bound is negative.
inline PageSpec edge_column_page()
{
    PageSpec page;
    page.width = 595.3;
    page.height = 841.9;
    add_column(page, "D", 1, 3.2, 300.5, 4);
    return page;
}

/// What calibration writes for edge_column_page(): -1.8 is written as -1.
inline const ScanAreas EDGE_COLUMN_AREAS = {.area1 = {-1, 18, 28, 575, 281, 371}, .area2 = {}};

/// A page with text but no address.
inline PageSpec wordy_page()
{
    PageSpec page;
    page.texts.push_back({"盤内配線図", 100, 100, 20});
    page.texts.push_back({"XYZ", 100, 200, 10});
    return page;
}

} // namespace korvane::test
