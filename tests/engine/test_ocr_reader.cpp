#include "engine/ocr_reader.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace korvane
