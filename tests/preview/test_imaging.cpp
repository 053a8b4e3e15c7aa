#include "engine/page_render.h"
#include "fixtures/drawing.h"
#include "preview/lanczos_resize.h"
#include "preview/page_image.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QPainter>

#include <stdexcept>

namespace korvane {
namespace {

TEST(RenderPage, GivesThePageSizeAtTheResolutionOnWhiteWithInkWhereTextIs)
{
    test::TempDir dir;
    const auto pdf = dir.path() / "page.pdf";
    // 720 x 504 points: 1000 x 700 pixels at 100 dpi. A row of black blocks at the left.
    PageSpec page{.width = 720, .height = 504, .texts = {{"■■■■■", 72, 100, 36}}, .lines = {}};
    write_drawing(pdf, {page, PageSpec{}});
    const PdfDocument document(pdf);

    const PageImage image = render_page(document, 0, 100);
    ASSERT_EQ(image.width, 1000);
    ASSERT_EQ(image.height, 700);
    ASSERT_EQ(image.rgb.size(), 1000u * 700u * 3u);
    const auto pixel = [&](int x, int y) {
        const std::size_t at = (static_cast<std::size_t>(y) * 1000 + x) * 3;
        return QColor(image.rgb[at], image.rgb[at + 1], image.rgb[at + 2]);
    };
    EXPECT_EQ(pixel(5, 5), QColor(Qt::white));
    EXPECT_EQ(pixel(995, 695), QColor(Qt::white));
    // Inside the first block: x 72..108 pt, baseline 100, ink from about 70 to 100 pt.
    EXPECT_LT(pixel(125, 120).lightness(), 60);

    const PageImage a3 = render_page(document, 1, 100); // A3 landscape
    EXPECT_EQ(a3.width, 1654);
    EXPECT_EQ(a3.height, 1170); // 841.89 pt * 100 / 72 = 1169.3, rounded outwards
}

TEST(RenderPage, ThrowsPdfErrorForAPageThatDoesNotExist)
{
    test::TempDir dir;
    const auto pdf = dir.path() / "one.pdf";
    write_drawing(pdf, {PageSpec{}});
    const PdfDocument document(pdf);
    EXPECT_THROW(render_page(document, 1, 100), PdfError);
    EXPECT_THROW(render_page(document, -1, 100), PdfError);
}

PageImage small_page()
{
    // Width 3: 9 bytes a row, which QImage would pad to 12.
    PageImage page{3, 2, {}};
    for (int i = 0; i < 18; ++i)
        page.rgb.push_back(static_cast<std::uint8_t>(i * 10));
    return page;
}

void expect_small_page(const QImage& image)
{
    ASSERT_EQ(image.format(), QImage::Format_RGB888);
    ASSERT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0, 10, 20));
    EXPECT_EQ(image.pixelColor(2, 0), QColor(60, 70, 80));
    EXPECT_EQ(image.pixelColor(0, 1), QColor(90, 100, 110));
    EXPECT_EQ(image.pixelColor(2, 1), QColor(150, 160, 170));
}

TEST(ToQImage, CopiesPackedRowsIntoAnRgb888Image)
{
    PageImage page = small_page();
    const QImage image = to_qimage(page);
    page.rgb.assign(18, 0); // the image must not share the page's pixels
    expect_small_page(image);
}

TEST(ToQImage, TakesOverTheBufferOfAPageGivenAway)
{
    PageImage page = small_page();
    QImage image = to_qimage(std::move(page));
    EXPECT_TRUE(page.rgb.empty());
    EXPECT_EQ(page.width, 0);
    expect_small_page(image);

    // Painting works on the packed rows, and copies made before stay as they were.
    const QImage before = image;
    QPainter(&image).fillRect(1, 1, 2, 1, QColor(1, 2, 3));
    EXPECT_EQ(image.pixelColor(2, 1), QColor(1, 2, 3));
    EXPECT_EQ(image.pixelColor(0, 1), QColor(90, 100, 110));
    expect_small_page(before);
}

QImage two_halves(QSize size)
{
    QImage image(size, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter(&image).fillRect(0, 0, size.width() / 2, size.height(), Qt::black);
    return image;
}

TEST(LanczosResize, KeepsFlatAreasAndTheEdgePositionWhenShrinkingAndEnlarging)
{
    struct Case {
        QSize from, to;
    };
    for (const Case& c : {Case{{1654, 1169}, {1100, 777}}, Case{{200, 100}, {50, 25}},
                          Case{{40, 30}, {160, 120}}, Case{{300, 60}, {100, 60}},
                          Case{{60, 300}, {60, 100}}, Case{{101, 51}, {101, 51}}}) {
        SCOPED_TRACE(testing::Message() << c.from.width() << "x" << c.from.height() << " -> "
                                        << c.to.width() << "x" << c.to.height());
        const QImage out = lanczos_resize(two_halves(c.from), c.to);
        ASSERT_EQ(out.size(), c.to);
        EXPECT_EQ(out.format(), QImage::Format_RGB888);
        const int w = c.to.width(), y = c.to.height() / 2;
        // Far from the edge the halves stay pure, including the outermost pixels.
        EXPECT_EQ(out.pixelColor(0, y), QColor(Qt::black));
        EXPECT_EQ(out.pixelColor(w / 4, y), QColor(Qt::black));
        EXPECT_EQ(out.pixelColor(w - 1, y), QColor(Qt::white));
        EXPECT_EQ(out.pixelColor(3 * w / 4, 0), QColor(Qt::white));
        // The step stays where it was: dark just left of the middle, light just right.
        const double edge = w / 2.0;
        EXPECT_LT(out.pixelColor(int(edge) - 2, y).lightness(), 40);
        EXPECT_GT(out.pixelColor(int(edge) + 2, y).lightness(), 215);
    }
}

TEST(LanczosResize, AveragesFinePatternsWhenShrinking)
{
    // One-pixel stripes shrunk to a third: a resampler that picks pixels would keep
    // pure black or white; a filter gives the average grey everywhere.
    QImage stripes(300, 30, QImage::Format_RGB888);
    for (int x = 0; x < 300; ++x)
        for (int y = 0; y < 30; ++y)
            stripes.setPixelColor(x, y, x % 2 ? Qt::white : Qt::black);
    const QImage out = lanczos_resize(stripes, {100, 10});
    for (int x : {10, 50, 90})
        EXPECT_NEAR(out.pixelColor(x, 5).red(), 128, 24) << x;
}

TEST(LanczosResize, RefusesEmptyImagesAndSizes)
{
    EXPECT_THROW(lanczos_resize(QImage(), {10, 10}), std::invalid_argument);
    EXPECT_THROW(lanczos_resize(two_halves({10, 10}), {0, 10}), std::invalid_argument);
    EXPECT_THROW(lanczos_resize(two_halves({10, 10}), {10, -1}), std::invalid_argument);
}

} // namespace
} // namespace korvane
