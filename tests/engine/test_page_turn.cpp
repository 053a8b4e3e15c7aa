// A scan fed in askew is read straightened: the turn that undoes its skew, and a page drawn
// turned, its clips in points of the turned page.

#include "engine/page_render.h"
#include "engine/page_turn.h"
#include "engine/pdf_document.h"
#include "fixtures/raw_pdf.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace korvane {
namespace {

struct SkewCase {
    double skew;
    double turn;
};

class Straightening : public testing::TestWithParam<SkewCase> { };

// A scanner's few degrees are undone, either way; a page a hair off level or drawn far
// askew on purpose is read as it is.
TEST_P(Straightening, UndoesOnlyAScannersSkew)
{
    EXPECT_EQ(straightening(GetParam().skew), PageTurn{GetParam().turn});
}

INSTANTIATE_TEST_SUITE_P(Skews, Straightening,
                         testing::Values(SkewCase{0, 0}, SkewCase{0.05, 0}, SkewCase{-0.09, 0}, SkewCase{0.1, 0.1},
                                         SkewCase{-1.5, -1.5}, SkewCase{2, 2}, SkewCase{-5, -5}, SkewCase{5.5, 0},
                                         SkewCase{-7, 0}, SkewCase{45, 0}));

constexpr double PAGE_WIDTH = 400;
constexpr double PAGE_HEIGHT = 300;
constexpr double DPI = 144;

struct TurnCase {
    double degrees;
    PageRect clip;
};

class TurnedRender : public testing::TestWithParam<TurnCase> {
protected:
    // A page holding one dark square, 10 points wide, centred on (x, y).
    std::filesystem::path square_page(double x, double y)
    {
        const auto pdf = dir_.path() / "square.pdf";
        write_raw_pdf(pdf, {RawPage{PAGE_WIDTH,
                                    PAGE_HEIGHT,
                                    "0 g " + std::to_string(x - 5) + " " + std::to_string(y - 5) + " 10 10 re f\n",
                                    {},
                                    {}}});
        return pdf;
    }

    test::TempDir dir_;
};

struct Point {
    double x = 0;
    double y = 0;
};

// Where the square's ink lies in the clip drawn turned, in page points: the middle of its
// dark pixels.
Point ink_middle(const GrayImage& image, const PageRect& clip)
{
    double x = 0;
    double y = 0;
    double weight = 0;
    for (int row = 0; row < image.height; ++row)
        for (int col = 0; col < image.width; ++col) {
            const double dark = 255 - image.pixels[static_cast<std::size_t>(row * image.width + col)];
            x += dark * (col + 0.5);
            y += dark * (row + 0.5);
            weight += dark;
        }
    EXPECT_GT(weight, 0);
    const double scale = 72 / DPI;
    return {clip.x0 + x / weight * scale, clip.top + y / weight * scale};
}

// The square lies where turning the page clockwise about its middle takes it, seen from
// any clip of the turned page.
TEST_P(TurnedRender, DrawsThePageTurnedAboutItsMiddle)
{
    constexpr double x = 300;
    constexpr double y = 80;
    const PdfDocument document(square_page(x, y));
    const TurnCase& c = GetParam();
    const GrayImage image = render_gray_clip(document, 0, DPI, c.clip, 0, PageTurn{c.degrees});
    EXPECT_EQ(image.width, static_cast<int>(std::lround((c.clip.x1 - c.clip.x0) * DPI / 72)));
    const double angle = c.degrees * std::numbers::pi / 180;
    const double dx = x - PAGE_WIDTH / 2;
    const double dy = y - PAGE_HEIGHT / 2;
    const Point found = ink_middle(image, c.clip);
    EXPECT_NEAR(found.x, PAGE_WIDTH / 2 + dx * std::cos(angle) - dy * std::sin(angle), 0.25) << c.degrees;
    EXPECT_NEAR(found.y, PAGE_HEIGHT / 2 + dx * std::sin(angle) + dy * std::cos(angle), 0.25) << c.degrees;
}

constexpr PageRect WHOLE{0, 0, PAGE_WIDTH, PAGE_HEIGHT};
constexpr PageRect CORNER{250, 20, 350, 140};

INSTANTIATE_TEST_SUITE_P(Turns, TurnedRender,
                         testing::Values(TurnCase{0, WHOLE}, TurnCase{3, WHOLE}, TurnCase{-3, WHOLE},
                                         TurnCase{0, CORNER}, TurnCase{2, CORNER}, TurnCase{-5, CORNER},
                                         TurnCase{10, CORNER}));

} // namespace
} // namespace korvane
