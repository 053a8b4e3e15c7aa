#include "engine/page_render.h"

#include "engine/mupdf_guard.h"

#include <cstring>
#include <memory>

namespace korvane {

namespace {

struct PixmapDeleter {
    fz_context* ctx;
    void operator()(fz_pixmap* pixmap) const { fz_drop_pixmap(ctx, pixmap); }
};

} // namespace

PageImage render_page(const PdfDocument& document, int index, double dpi)
{
    fz_context* ctx = document.context();
    fz_document* doc = document.document();
    const float zoom = static_cast<float>(dpi / 72);
    fz_pixmap* raw = nullptr;
    guarded(ctx, [&] {
        raw = fz_new_pixmap_from_page_number(ctx, doc, index, fz_scale(zoom, zoom), fz_device_rgb(ctx), 0);
    });
    const std::unique_ptr<fz_pixmap, PixmapDeleter> pixmap(raw, PixmapDeleter{ctx});

    PageImage image;
    image.width = fz_pixmap_width(ctx, raw);
    image.height = fz_pixmap_height(ctx, raw);
    const std::size_t row = static_cast<std::size_t>(image.width) * 3;
    const std::size_t stride = static_cast<std::size_t>(fz_pixmap_stride(ctx, raw));
    const unsigned char* samples = fz_pixmap_samples(ctx, raw);
    image.rgb.resize(row * static_cast<std::size_t>(image.height));
    // MuPDF may pad its rows; ours are packed.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(image.rgb.data() + row * static_cast<std::size_t>(y), samples + stride * static_cast<std::size_t>(y), row);
    return image;
}

} // namespace korvane
