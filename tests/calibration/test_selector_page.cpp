/*
 * Draws a page of a sample PDF with show_selector_page and checks its size, scale and pixels. The
 * number of bands may only affect how the work is divided, so every tested count must give an
 * image equal to the single-band one.
 */
#include "calibration/selector_page.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace korvane {
namespace {

const std::filesystem::path SAMPLE = KORVANE_SOURCE_DIR "/samples/panel_sample.pdf";

TEST(ShowSelectorPage, ShowsTheA3PageAtTheCanvasHeightTheSameInAnyNumberOfBands)
{
    const PdfDocument document(SAMPLE);
    const SelectorPage one = show_selector_page(document, SAMPLE, 1, 1);
    ASSERT_EQ(one.image.size(), QSize(961, CANVAS_HEIGHT));
    EXPECT_EQ(one.display.canvas_width, 961);
    EXPECT_DOUBLE_EQ(one.display.scale_to_pdf_y, one.display.pdf_h / CANVAS_HEIGHT);
    // Ink and paper both appear: the page was drawn, not left blank.
    int dark = 0;
    // Looks at every fourth pixel in both directions, which is enough to find ink.
    for (int y = 0; y < CANVAS_HEIGHT; y += 4)
        for (int x = 0; x < 961; x += 4)
            dark += one.image.pixelColor(x, y).lightness() < 128;
    EXPECT_GT(dark, 50);
    EXPECT_EQ(one.image.pixelColor(2, 2), QColor(Qt::white));
    for (int bands : {2, 3, 7}) {
        const SelectorPage banded = show_selector_page(document, SAMPLE, 1, bands);
        EXPECT_EQ(banded.image, one.image) << bands << " bands";
    }
}

TEST(ShowSelectorPage, FailsWithTheReadersErrorForAPageThatDoesNotExist)
{
    const PdfDocument document(SAMPLE);
    // Pages count from zero, so page_count() is the first index past the end.
    EXPECT_THROW(show_selector_page(document, SAMPLE, document.page_count(), 2), PdfError);
}

} // namespace
} // namespace korvane
