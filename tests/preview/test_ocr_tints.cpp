// The spotlight tints the addresses OCR reads on a drawing whose text is only lines, as
// it tints text addresses, so the user can hold them against the drawing.

#include "engine/page_render.h"
#include "engine/pdf_document.h"
#include "fixtures/line_drawing.h"
#include "preview/page_image.h"
#include "preview/spotlight.h"
#include "spotlight_colors.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

constexpr double SCALE = PREVIEW_DPI / 72;
constexpr double TEXT_HEIGHT = 10;

TEST(OcrTints, AddressesReadByOcrAreTintedAsDevices)
{
    test::TempDir dir;
    const auto pdf = dir.path() / "lines.pdf";
    std::mt19937 rng(11);
    write_line_drawing(pdf, LineTextKind::outlines, {{line_rows(0, 10, false, rng), TEXT_HEIGHT}});
    const QImage plain = to_qimage(render_page(PdfDocument(pdf), 0, PREVIEW_DPI));
    const QImage tinted = render_spotlight_page(pdf, 0, line_drawing_profile()).image;

    int tinted_rows = 0;
    for (int row = 0; row < 10; ++row) {
        // Inside the prefix letter, half way up the capitals.
        const double baseline = LineLayout::FIRST_ROW_TOP + row * LineLayout::ROW_PITCH + TEXT_HEIGHT;
        const QPoint at(int((LineLayout::ADDRESS_X + 3) * SCALE), int((baseline - TEXT_HEIGHT / 2) * SCALE));
        if (test::near(tinted.pixelColor(at), test::over(plain.pixelColor(at), test::LIME_TINT), 3))
            ++tinted_rows;
    }
    // Every address OCR was sure of; none of a drawing of lines would be tinted without it.
    EXPECT_GE(tinted_rows, 8);
}

} // namespace
} // namespace korvane
