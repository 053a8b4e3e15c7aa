// The spotlight tints exactly the words the run reads: rows a viewer does not show
// (clipped, covered, hidden annotations) get no tint, rows drawn by annotations do.

#include "engine/page_render.h"
#include "engine/pdf_document.h"
#include "fixtures/viewer_cases.h"
#include "preview/page_image.h"
#include "preview/spotlight.h"
#include "spotlight_colors.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

constexpr double SCALE = PREVIEW_DPI / 72;

// A point inside the box of the address drawn at the spot: its first glyph's left half,
// a little above the baseline.
QPoint inside_address(const TextSpot& spot)
{
    return QPoint(int((spot.x + 2) * SCALE), int((spot.baseline - 3) * SCALE));
}

class ViewerTints : public testing::TestWithParam<ViewerCase> { };

// The cases with rows drawn where no viewer shows them, or drawn by annotations.
std::vector<ViewerCase> cases_with_spots()
{
    std::vector<ViewerCase> cases = viewer_cases();
    std::erase_if(cases, [](const ViewerCase& c) { return c.unseen.empty() && c.annotated.empty(); });
    return cases;
}

TEST_P(ViewerTints, TintsTheAddressesAViewerShowsAndNoOthers)
{
    const ViewerCase& c = GetParam();
    test::TempDir dir;
    const auto pdf = dir.path() / "case.pdf";
    write_raw_pdf(pdf, {c.page});
    const QImage plain = to_qimage(render_page(PdfDocument(pdf), 0, PREVIEW_DPI));
    const QImage tinted = render_spotlight_page(pdf, 0, viewer_case_profile()).image;

    for (const TextSpot& spot : c.unseen) {
        const QPoint at = inside_address(spot);
        EXPECT_TRUE(test::near(tinted.pixelColor(at), plain.pixelColor(at)))
            << "unseen address at " << spot.baseline << " is tinted";
    }
    for (const TextSpot& spot : c.annotated) {
        const QPoint at = inside_address(spot);
        EXPECT_TRUE(test::near(tinted.pixelColor(at), test::over(plain.pixelColor(at), test::LIME_TINT), 3))
            << "annotation address at " << spot.baseline << " is not tinted as a device";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewerTints, testing::ValuesIn(cases_with_spots()),
                         [](const testing::TestParamInfo<ViewerCase>& info) { return info.param.name; });

} // namespace
} // namespace korvane
