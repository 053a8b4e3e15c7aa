#include "calibration/selector_page_image.h"

#include "preview/lanczos_resize.h"
#include "preview/page_image.h"

namespace korvane {

QImage selector_page_image(const PageImage& page, const SelectorDisplay& display)
{
    return lanczos_resize(to_qimage(page), QSize(display.canvas_width, display.canvas_height));
}

} // namespace korvane
