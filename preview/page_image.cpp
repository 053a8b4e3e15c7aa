#include "preview/page_image.h"

#include <cstring>

namespace korvane {

QImage to_qimage(const PageImage& page)
{
    QImage image(page.width, page.height, QImage::Format_RGB888);
    const std::size_t row = static_cast<std::size_t>(page.width) * 3;
    // QImage pads its rows to four bytes; the page's rows are packed.
    for (int y = 0; y < page.height; ++y)
        std::memcpy(image.scanLine(y), page.rgb.data() + row * static_cast<std::size_t>(y), row);
    return image;
}

} // namespace korvane
