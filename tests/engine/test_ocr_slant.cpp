#include "engine/ocr_slant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace korvane {
namespace {

// A line of glyph stems 2 pixels wide, 30 tall, 12 apart, leaning by `slant` (their tops
// to the right), on white.
GrayImage stems(double slant)
{
    GrayImage image{120, 40, std::vector<std::uint8_t>(120 * 40, 255)};
    for (int y = 5; y < 35; ++y)
        for (int stem = 0; stem < 6; ++stem) {
            const int x = 20 + 12 * stem + static_cast<int>(std::lround(slant * (20 - y)));
            for (int dx = 0; dx < 2; ++dx)
                image.pixels[static_cast<std::size_t>(y * image.width + x + dx)] = 0;
        }
    return image;
}

// The columns holding ink.
int inked_columns(const GrayImage& image)
{
    int count = 0;
    for (int x = 0; x < image.width; ++x)
        for (int y = 0; y < image.height; ++y)
            if (image.pixels[static_cast<std::size_t>(y * image.width + x)] < 128) {
                ++count;
                break;
            }
    return count;
}

TEST(StrokeSlant, FindsTheLeanOfSlantedStemsAndNoneOfUprightOnes)
{
    for (const double lean : {0.0, 0.05, 0.25, -0.25, 0.4}) {
        const double expected = std::abs(lean) < 0.1 ? 0 : lean;
        EXPECT_NEAR(stroke_slant(stems(lean)), expected, 0.051) << lean;
    }
    EXPECT_EQ(stroke_slant(GrayImage{}), 0);
    EXPECT_EQ(stroke_slant(GrayImage{10, 10, std::vector<std::uint8_t>(100, 255)}), 0);
}

TEST(StrokeSlant, ShearingStandsTheStemsUprightAndMapsColumnsBack)
{
    const GrayImage slanted = stems(0.25);
    const auto [upright, shear] = sheared(slanted, stroke_slant(slanted));
    EXPECT_EQ(upright.height, slanted.height);
    EXPECT_EQ(inked_columns(upright), 6 * 2);
    EXPECT_GT(inked_columns(slanted), 6 * 2 * 3);
    // The foot of the first stem, on row 34, lies at column 20 - 0.25 * 14 = 16.5.
    for (int x = 0; x < upright.width; ++x)
        if (upright.pixels[static_cast<std::size_t>(34 * upright.width + x)] < 128) {
            EXPECT_NEAR(shear.original_x(x, 34), 16.5, 1);
            break;
        }
    // No slant leaves the image as it is.
    const auto [same, none] = sheared(slanted, 0);
    EXPECT_EQ(same.pixels, slanted.pixels);
    EXPECT_EQ(none.original_x(7, 3), 7);
}

} // namespace
} // namespace korvane
