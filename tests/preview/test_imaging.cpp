/*
 * Checks the steps that take a PDF page to a picture of the wanted size: rendering to packed RGB
 * rows, handing those rows to a QImage, and resampling the image with a Lanczos filter. Rendering
 * and resampling can both work on a band of rows, and the tests hold such bands byte for byte
 * against the rows of one whole run. Most inputs are made on the spot, as drawings in a temporary
 * directory or as generated images, so the expected sizes and colours follow from numbers in the
 * tests. Out-of-range requests have to end in exceptions.
 */
#include "engine/page_render.h"
#include "fixtures/drawing.h"
#include "preview/lanczos_resize.h"
#include "preview/page_image.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>

namespace korvane {
namespace {

TEST(RenderPage, GivesThePageSizeAtTheResolutionOnWhiteWithInkWhereTextIs)
{
    test::TempDir dir;
    const auto pdf = dir.path() / "page.pdf";
    // 720 x 504 points: 1000 x 700 pixels at 100 dpi. A row of black blocks at the left.
    PageSpec page{.width = 720, .height = 504, .texts = {{"■■■■■", 72, 100, 36}}, .lines = {}};
    // The second page is a default PageSpec, which serves below as the A3 page whose size is not a
    // whole number of pixels.
    write_drawing(pdf, {page, PageSpec{}});
    const PdfDocument document(pdf);

    const PageImage image = render_page(document, 0, 100);
    // These checks end the test on a mismatch, because pixel() below indexes the buffer with a
    // fixed width of 1000 and would read the wrong bytes, or past the end, for another size.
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

    // 420 mm are 1190.55 pt, and 1190.55 * 100 / 72 = 1653.5, so the width goes up to 1654.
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
    // Page indexes start at zero, so 1 is the first index past a one-page document.
    EXPECT_THROW(render_page(document, 1, 100), PdfError);
    EXPECT_THROW(render_page(document, -1, 100), PdfError);
}

TEST(RenderPage, BandsOfRowsAreTheRowsOfTheWholePage)
{
    // The sample's A3 page: lines and text of every size cross the band edges.
    const std::filesystem::path sample = KORVANE_SOURCE_DIR "/samples/panel_sample.pdf";
    const PdfDocument document(sample);
    const PageImage whole = render_page(document, 1, 100);
    ASSERT_EQ(whole.height, 1170);
    const std::size_t row = static_cast<std::size_t>(whole.width) * 3;
    // The first three bands follow each other without a gap: 333 + 1 + 836 = 1170 rows. The last
    // two are the bottom row alone and an empty band, which is a valid request and gives an image
    // of height 0.
    for (const auto& [first, count] : {std::pair{0, 333}, {333, 1}, {334, 836}, {1169, 1}, {500, 0}}) {
        SCOPED_TRACE(testing::Message() << "rows " << first << " + " << count);
        const PageImage band = render_page_rows(document, 1, 100, first, count);
        ASSERT_EQ(band.width, whole.width);
        ASSERT_EQ(band.height, count);
        // The sizes are settled before std::equal, which reads as many bytes from the whole page
        // as the band holds.
        ASSERT_EQ(band.rgb.size(), row * count);
        EXPECT_TRUE(std::equal(band.rgb.begin(), band.rgb.end(), whole.rgb.begin() + row * first));
    }
    // With 1170 rows, 1169 + 2 ends one row too far. An empty band is refused as well when it
    // starts beyond the end, as at 1171.
    for (const auto& [first, count] : {std::pair{-1, 5}, {1169, 2}, {0, -1}, {1171, 0}})
        EXPECT_THROW(render_page_rows(document, 1, 100, first, count), std::invalid_argument) << first;
}

TEST(RenderPage, RefusesAPageOfMoreThanAHundredMegapixelsAtTheAskedResolution)
{
    test::TempDir dir;
    const auto pdf = dir.path() / "huge.pdf";
    // 200 x 200 inches: 20 000 x 20 000 pixels at 100 dpi, 1800 x 1800 at 9.
    write_drawing(pdf, {PageSpec{.width = 14400, .height = 14400, .texts = {}, .lines = {}}});
    const PdfDocument document(pdf);
    // The limit counts the whole page, not the rows asked for: ten rows would be only 200 000
    // pixels, but the page has 400 million. Asking for the size alone fails in the same way.
    for (const auto& refuse : std::initializer_list<std::function<void()>>{
             [&] { render_page(document, 0, 100); }, [&] { render_page_rows(document, 0, 100, 0, 10); },
             [&] { page_pixel_size(document, 0, 100); }}) {
        // The message is checked too, since it has to name the pixel size that was refused.
        // ADD_FAILURE is reached only when the call returns normally.
        try {
            refuse();
            ADD_FAILURE() << "drawn";
        } catch (const PdfError& e) {
            EXPECT_NE(std::string(e.what()).find("20000 × 20000"), std::string::npos) << e.what();
        }
    }
    // The same page passes at a lower resolution: 14400 * 9 / 72 = 1800 pixels a side, 3.24
    // megapixels.
    const PageImage small = render_page(document, 0, 9);
    EXPECT_EQ(small.width, 1800);
    EXPECT_EQ(small.height, 1800);
}

// Bytes count up in tens from 0 to 170, so each pixel's colour tells its place: the red of (x, y)
// is (y * 3 + x) * 30.
PageImage small_page()
{
    // Width 3: 9 bytes a row, which QImage would pad to 12.
    PageImage page{3, 2, {}};
    for (int i = 0; i < 18; ++i)
        page.rgb.push_back(static_cast<std::uint8_t>(i * 10));
    return page;
}

// Looks at both ends of both rows, which exposes a wrong row stride: row 1 starts at byte 9 with
// value 90, while a stride of 12 would give 120. A failed ASSERT leaves only this helper, not the
// calling test.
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
    // Reading the page after the move is intended: the conversion has to leave it empty with width
    // 0, not with a size that no longer matches its buffer.
    EXPECT_TRUE(page.rgb.empty());
    EXPECT_EQ(page.width, 0);
    expect_small_page(image);

    // Painting works on the packed rows, and copies made before stay as they were.
    const QImage before = image;
    // The painter is a temporary, so painting has ended by the end of this statement, before the
    // pixels are read. The rectangle covers (1, 1) and (2, 1) and leaves (0, 1) alone.
    QPainter(&image).fillRect(1, 1, 2, 1, QColor(1, 2, 3));
    EXPECT_EQ(image.pixelColor(2, 1), QColor(1, 2, 3));
    EXPECT_EQ(image.pixelColor(0, 1), QColor(90, 100, 110));
    expect_small_page(before);
}

// Black on the left, white on the right. An odd width gives the extra column to white: 101 columns
// split into 50 black and 51 white.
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
    // The sizes cover shrinking, enlarging, a change of width only, of height only, and no change
    // at all.
    for (const Case& c : {Case{{1654, 1169}, {1100, 777}}, Case{{200, 100}, {50, 25}}, Case{{40, 30}, {160, 120}},
                          Case{{300, 60}, {100, 60}}, Case{{60, 300}, {60, 100}}, Case{{101, 51}, {101, 51}}}) {
        SCOPED_TRACE(testing::Message() << c.from.width() << "x" << c.from.height() << " -> " << c.to.width() << "x"
                                        << c.to.height());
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
        // The filter may blur the step itself, so the samples stand two pixels to each side: for a
        // width of 50, columns 23 and 27.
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
    // The range is 104 to 152. A plain mean of the three source columns under each of these pixels
    // (black, white, black) would be 85 and fail, so the filter has to reach further than one
    // output pixel.
    for (int x : {10, 50, 90})
        EXPECT_NEAR(out.pixelColor(x, 5).red(), 128, 24) << x;
}

// Random bytes make every row different, so a band shifted by one row cannot match by chance. The
// fixed seed gives the same image on each run.
QImage noise(QSize size)
{
    QImage image(size, QImage::Format_RGB888);
    std::mt19937 random(7);
    for (int y = 0; y < size.height(); ++y) {
        // Rows are filled through scanLine because QImage pads them to four bytes: 413 pixels take
        // 1239 bytes but occupy 1240.
        uchar* line = image.scanLine(y);
        for (int x = 0; x < size.width() * 3; ++x)
            line[x] = static_cast<uchar>(random());
    }
    return image;
}

TEST(LanczosResize, BandsResampledApartAreTheRowsOfTheWholeResize)
{
    struct Case {
        QSize from, to;
    };
    for (const Case& c : {Case{{413, 292}, {240, 170}}, Case{{40, 30}, {100, 77}}, Case{{300, 60}, {100, 60}},
                          Case{{90, 90}, {90, 90}}, Case{{50, 400}, {50, 41}}}) {
        SCOPED_TRACE(testing::Message() << c.from.width() << "x" << c.from.height() << " -> " << c.to.width() << "x"
                                        << c.to.height());
        const QImage source = noise(c.from);
        const QImage whole = lanczos_resize(source, c.to);
        const int h = c.to.height();
        // Three bands that cover the target once: for h = 170, rows 0 to 55, row 56 and rows 57 to
        // 169.
        for (const RowSpan target : {RowSpan{0, h / 3}, RowSpan{h / 3, 1}, RowSpan{h / 3 + 1, h - h / 3 - 1}}) {
            const RowSpan rows = lanczos_source_rows(c.from.height(), h, target);
            // Row 0 of the part is row rows.first of the source, so the resize gets the span and
            // the full source size along with it to place the filter correctly.
            const QImage part = source.copy(0, rows.first, c.from.width(), rows.count);
            const QImage band = lanczos_resize_rows(part, rows, c.from, c.to, target);
            ASSERT_EQ(band.size(), QSize(c.to.width(), target.count));
            // Compared row by row over the pixel bytes only, as padding at the end of a row is not
            // part of the picture.
            for (int y = 0; y < target.count; ++y)
                ASSERT_EQ(std::memcmp(band.constScanLine(y), whole.constScanLine(target.first + y), c.to.width() * 3),
                          0)
                    << "row " << target.first + y;
        }
    }
}

TEST(LanczosResize, RefusesABandWithoutTheRowsItsFilterReaches)
{
    const QImage source = noise({100, 200});
    const RowSpan target{20, 20};
    const RowSpan rows = lanczos_source_rows(200, 100, target);
    // The band must start below the top of the source, so that the row dropped next is one the
    // filter needs.
    EXPECT_GT(rows.first, 0);
    const QImage short_top = source.copy(0, rows.first + 1, 100, rows.count - 1);
    EXPECT_THROW(lanczos_resize_rows(short_top, {rows.first + 1, rows.count - 1}, {100, 200}, {50, 100}, target),
                 std::invalid_argument);
    const QImage short_bottom = source.copy(0, rows.first, 100, rows.count - 1);
    EXPECT_THROW(lanczos_resize_rows(short_bottom, {rows.first, rows.count - 1}, {100, 200}, {50, 100}, target),
                 std::invalid_argument);
    // Here the source is complete, but target rows 90 to 100 run past a height of 100.
    EXPECT_THROW(lanczos_resize_rows(source, {0, 200}, {100, 200}, {50, 100}, {90, 11}), std::invalid_argument);
}

TEST(LanczosResize, RefusesEmptyImagesAndSizes)
{
    EXPECT_THROW(lanczos_resize(QImage(), {10, 10}), std::invalid_argument);
    EXPECT_THROW(lanczos_resize(two_halves({10, 10}), {0, 10}), std::invalid_argument);
    EXPECT_THROW(lanczos_resize(two_halves({10, 10}), {10, -1}), std::invalid_argument);
}

} // namespace
} // namespace korvane
