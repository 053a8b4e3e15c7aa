#include "engine/ocr_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>

namespace korvane {
namespace {

// Dark bars on white: something for Tesseract to find a line in and read.
GrayImage bars()
{
    constexpr int width = 120;
    constexpr int height = 40;
    GrayImage image{width, height, std::vector<std::uint8_t>(width * height, 255)};
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 110; ++x)
            if (x / 6 % 2 == 0)
                image.pixels[static_cast<std::size_t>(y * width + x)] = 0;
    return image;
}

// The error stream carries the program's own messages to the user. Leptonica and
// Tesseract write their notes there (the Windows build's Leptonica, without image file
// formats, hundreds of lines for one page).
TEST(OcrReader, LeavesTheErrorStreamToTheProgram)
{
    testing::internal::CaptureStderr();
    {
        OcrReader reader;
        reader.read_address_line(bars(), 300, "XY0123456789");
        reader.read_comments(bars(), 10); // a resolution that Tesseract warns of
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(OcrReader, AFailureSaysWhatLeptonicaSaid)
{
    OcrReader reader;
    testing::internal::CaptureStderr();
    try {
        reader.read_comments(GrayImage{}, 300);
        ADD_FAILURE() << "an empty image was read";
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        EXPECT_TRUE(what.starts_with("OCRに失敗しました: Error in pixCreate")) << what;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Rows of dashes, as a list's lines of glyphs, running `degrees` clockwise from level as
// the image is seen.
GrayImage slanted_rows(double degrees)
{
    constexpr int width = 1200;
    constexpr int height = 900;
    GrayImage image{width, height, std::vector<std::uint8_t>(width * height, 255)};
    const double slope = std::tan(degrees * std::numbers::pi / 180);
    for (int row = 0; row < 12; ++row)
        for (int x = 100; x < 1100; ++x) {
            if (x / 15 % 3 == 2)
                continue;
            const int top = 100 + row * 60 + static_cast<int>(std::lround(x * slope));
            for (int y = top; y < top + 20; ++y)
                image.pixels[static_cast<std::size_t>(y * width + x)] = 0;
        }
    return image;
}

// The skew is the turn that levels the lines, whichever way they run.
TEST(OcrReader, FindsTheTurnThatLevelsSlantedLines)
{
    OcrReader reader;
    for (const double degrees : {0.0, 1.5, -2.0, 3.0, -4.5}) {
        const std::optional<double> skew = reader.skew(slanted_rows(degrees));
        ASSERT_TRUE(skew.has_value()) << degrees;
        EXPECT_NEAR(*skew, -degrees, 0.05) << degrees;
    }
}

TEST(OcrReader, FindsNoSkewWithoutLines)
{
    OcrReader reader;
    EXPECT_EQ(reader.skew(GrayImage{300, 200, std::vector<std::uint8_t>(300 * 200, 255)}), std::nullopt);
    EXPECT_EQ(reader.skew(GrayImage{}), std::nullopt);
}

} // namespace
} // namespace korvane
