#include "preview/page_image.h"

#include <cstring>
#include <memory>
#include <utility>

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

QImage to_qimage(PageImage&& page)
{
    // A full page is several megabytes: the image keeps the page's buffer alive instead
    // of copying it, and frees it with its last copy.
    using Pixels = std::vector<std::uint8_t>;
    const int width = page.width;
    const int height = page.height;
    auto pixels = std::make_unique<Pixels>(std::move(page.rgb));
    page = PageImage{};
    const QImageCleanupFunction release = [](void* info) { delete static_cast<Pixels*>(info); };
    QImage image(pixels->data(), width, height, qsizetype(width) * 3, QImage::Format_RGB888, release, pixels.get());
    if (!image.isNull())
        pixels.release(); // owned by the image now
    return image;
}

} // namespace korvane
