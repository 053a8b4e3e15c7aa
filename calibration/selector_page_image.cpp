#include "calibration/selector_page_image.h"

#include "preview/lanczos_resize.h"

namespace korvane {

QImage selector_page_image(const PageImage& page, const SelectorDisplay& display)
{
    // The resampler converts its source once anyway, so it reads the rendered pixels in
    // place: an owning copy (to_qimage) would cost a page-sized buffer for nothing.
    const QImage rendered(page.rgb.data(), page.width, page.height, static_cast<qsizetype>(page.width) * 3,
                          QImage::Format_RGB888);
    return lanczos_resize(rendered, QSize(display.canvas_width, display.canvas_height));
}

} // namespace korvane
