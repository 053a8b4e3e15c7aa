/*
 * Pins down the arithmetic behind the preview in tables of input and result: fitting a page image
 * into a canvas, keeping a page index within the document, and turning the text of a page field
 * into an index. Each function is called directly with plain values, so no window or PDF is
 * needed.
 */
#include "preview/canvas_fit.h"
#include "preview/page_choice.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace korvane {
namespace {

TEST(FitToCanvas, ScalesByTheTighterSideAndCentres)
{
    struct Case {
        QSize image, canvas, size;
        QPoint centre;
    };
    // The smaller ratio wins and sizes round down: 1100 / 1654 = 0.665 is below 780 / 1169 =
    // 0.667, so the height is 1169 * 0.665 = 777.
    const Case cases[] = {
        {{1654, 1169}, {1100, 780}, {1100, 777}, {550, 390}}, // width decides
        {{1654, 1169}, {9, 780}, {1032, 730}, {530, 365}}, // not laid out: 1060 x 730
        {{1654, 1169}, {0, 0}, {1032, 730}, {530, 365}},
        {{1654, 1169}, {10, 780}, {10, 7}, {5, 390}}, // 10 counts as laid out
        {{1654, 1170}, {1100, 780}, {1100, 778}, {550, 390}},
        {{500, 1000}, {1101, 781}, {390, 781}, {550, 390}}, // height decides; odd sizes halve down
        {{200, 100}, {1000, 800}, {1000, 500}, {500, 400}}, // enlarged
        {{1654, 1169}, {1100, 0}, {1, 1}, {550, 0}}, // squeezed canvas: one pixel
    };
    for (const Case& c : cases) {
        const CanvasFit fit = fit_to_canvas(c.image, c.canvas);
        EXPECT_EQ(fit.size, c.size) << c.canvas.width() << "x" << c.canvas.height();
        EXPECT_EQ(fit.centre, c.centre) << c.canvas.width() << "x" << c.canvas.height();
    }
}

TEST(PageToRender, KeepsTheIndexWithinThePages)
{
    struct Case {
        int requested, pages, rendered;
    };
    for (const Case& c : {Case{0, 5, 0}, Case{4, 5, 4}, Case{7, 5, 4}, Case{9, 3, 2}, Case{0, 1, 0},
                          Case{INT_MAX, 2, 1}, Case{-1, 5, 0}})
        EXPECT_EQ(page_to_render(c.requested, c.pages), c.rendered) << c.requested << " of " << c.pages;
}

TEST(PageIndexFromField, ReadsAWholeNumberStepsFromItAndNeverGoesBelowZero)
{
    struct Case {
        const char* text;
        int step;
        std::optional<int> index;
    };
    // The field counts from one and the index from zero, so the result is number - 1 + step, held
    // between 0 and INT_MAX: "5" with +1 gives 5. Text that is no whole number gives no index,
    // which differs from index 0.
    const Case cases[] = {
        {"1", 0, 0},
        {"5", 0, 4},
        {"5", +1, 5},
        {"5", -1, 3},
        {"1", -1, 0},
        {"0", 0, 0},
        {"-3", 0, 0},
        {"99", 0, 98},
        {" 7 ", +1, 7},
        {"+2", 0, 1},
        {"３", 0, 2},
        {"１２", -1, 10},
        {"", 0, {}},
        {"abc", +1, {}},
        {"2.5", 0, {}},
        {"  ", -1, {}},
        {"1e2", 0, {}},
        {"2147483647", +1, INT_MAX},
        {"-2147483648", -1, 0},
        {"99999999999", 0, INT_MAX},
        {"-99999999999", +1, 0},
    };
    // The full-width digits take several bytes each, hence the UTF-8 conversion.
    for (const Case& c : cases)
        EXPECT_EQ(page_index_from_field(QString::fromUtf8(c.text), c.step), c.index)
            << "'" << c.text << "' step " << c.step;
}

} // namespace
} // namespace korvane
