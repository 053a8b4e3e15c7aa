#include "engine/page_render.h"

#include "engine/mupdf_guard.h"
#include "engine/mupdf_handle.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

namespace korvane {

namespace {

using Page = MupdfHandle<fz_page>;

// The context's thinnest stroke for one drawing, then as it was.
class MinLineWidth final {
public:
    MinLineWidth(fz_context* ctx, float pixels)
        : ctx_(ctx)
        , before_(fz_graphics_min_line_width(ctx))
    {
        fz_set_graphics_min_line_width(ctx, pixels);
    }
    ~MinLineWidth() { fz_set_graphics_min_line_width(ctx_, before_); }
    MinLineWidth(const MinLineWidth&) = delete;
    MinLineWidth& operator=(const MinLineWidth&) = delete;

private:
    fz_context* ctx_;
    float before_;
};

Page load_page(const PdfDocument& document, int index)
{
    fz_context* ctx = document.context();
    fz_page* raw = nullptr;
    guarded(ctx, [&] { raw = fz_load_page(ctx, document.document(), index); });
    return hold(ctx, raw);
}

fz_matrix zoom_for(double dpi)
{
    const float zoom = static_cast<float>(dpi / 72);
    return fz_scale(zoom, zoom);
}

// The page's pixel rectangle at `ctm`, refused when it is too large to draw.
fz_irect pixel_box(fz_context* ctx, fz_page* page, fz_matrix ctm)
{
    fz_irect box{};
    guarded(ctx, [&] { box = fz_round_rect(fz_transform_rect(fz_bound_page(ctx, page), ctm)); });
    const long long width = static_cast<long long>(box.x1) - box.x0;
    const long long height = static_cast<long long>(box.y1) - box.y0;
    if (width > 0 && height > 0 && width * height > MAX_RENDER_PIXELS)
        throw PdfError("ページが大きすぎて描画できません (" + std::to_string(width) + " × " + std::to_string(height)
                       + " ピクセル、上限 " + std::to_string(MAX_RENDER_PIXELS / 1'000'000) + " メガピクセル)");
    return box;
}

// Draws the page's pixels inside `box` into `samples`, a buffer of the box's size in the
// colour space's components, on white.
void draw_page_into(fz_context* ctx, const Page& page, fz_matrix ctm, fz_colorspace* colorspace, fz_irect box,
                    unsigned char* samples)
{
    fz_pixmap* raw_pixmap = nullptr;
    guarded(ctx, [&] { raw_pixmap = fz_new_pixmap_with_bbox_and_data(ctx, colorspace, box, nullptr, 0, samples); });
    const MupdfHandle<fz_pixmap> pixmap = hold(ctx, raw_pixmap);
    fz_device* raw_device = nullptr;
    guarded(ctx, [&] {
        fz_clear_pixmap_with_value(ctx, raw_pixmap, 255);
        raw_device = fz_new_draw_device(ctx, fz_identity, raw_pixmap);
    });
    const MupdfHandle<fz_device> device = hold(ctx, raw_device);
    guarded(ctx, [&] {
        fz_run_page(ctx, page.get(), raw_device, ctm, nullptr);
        fz_close_device(ctx, raw_device);
    });
}

// The page's points turned by `turn` about the middle of its rectangle.
fz_matrix turned(fz_context* ctx, const Page& page, PageTurn turn)
{
    fz_rect bounds{};
    guarded(ctx, [&] { bounds = fz_bound_page(ctx, page.get()); });
    const float mid_x = (bounds.x0 + bounds.x1) / 2;
    const float mid_y = (bounds.y0 + bounds.y1) / 2;
    // MuPDF's page space runs down the page, so its positive angles turn clockwise as seen.
    return fz_concat(fz_concat(fz_translate(-mid_x, -mid_y), fz_rotate(static_cast<float>(turn.degrees))),
                     fz_translate(mid_x, mid_y));
}

} // namespace

PixelSize page_pixel_size(const PdfDocument& document, int index, double dpi)
{
    const Page page = load_page(document, index);
    const fz_irect box = pixel_box(document.context(), page.get(), zoom_for(dpi));
    return {box.x1 - box.x0, box.y1 - box.y0};
}

PageImage render_page(const PdfDocument& document, int index, double dpi)
{
    const PixelSize size = page_pixel_size(document, index, dpi);
    return render_page_rows(document, index, dpi, 0, size.height);
}

PageImage render_page_rows(const PdfDocument& document, int index, double dpi, int first_row, int row_count)
{
    fz_context* ctx = document.context();
    const Page page = load_page(document, index);
    const fz_matrix ctm = zoom_for(dpi);
    fz_irect box = pixel_box(ctx, page.get(), ctm);
    const int height = box.y1 - box.y0;
    if (first_row < 0 || row_count < 0 || first_row > height - row_count)
        throw std::invalid_argument("render_page_rows: rows outside the page");
    box.y0 += first_row;
    box.y1 = box.y0 + row_count;

    // MuPDF draws straight into our buffer; clipping to the band's box leaves the rest
    // of the page undrawn, and the pixels inside are those of the whole page.
    PageImage image;
    image.width = box.x1 - box.x0;
    image.height = row_count;
    image.rgb.resize(static_cast<std::size_t>(image.width) * 3 * static_cast<std::size_t>(row_count));
    if (image.rgb.empty())
        return image;
    draw_page_into(ctx, page, ctm, fz_device_rgb(ctx), box, image.rgb.data());
    return image;
}

GrayImage render_gray_clip(const PdfDocument& document, int index, double dpi, const PageRect& clip,
                           double min_line_pixels, PageTurn turn)
{
    fz_context* ctx = document.context();
    const Page page = load_page(document, index);
    const fz_matrix zoom = zoom_for(dpi);
    // The turned page keeps the page's rectangle: what turns out of it is not drawn.
    const fz_irect page_box = pixel_box(ctx, page.get(), zoom);
    const fz_matrix ctm = turn.degrees == 0 ? zoom : fz_concat(turned(ctx, page, turn), zoom);
    const fz_irect box = fz_intersect_irect(
        page_box,
        fz_round_rect(fz_transform_rect(fz_make_rect(static_cast<float>(clip.x0), static_cast<float>(clip.top),
                                                     static_cast<float>(clip.x1), static_cast<float>(clip.bottom)),
                                        zoom)));
    GrayImage image;
    image.width = std::max(0, box.x1 - box.x0);
    image.height = std::max(0, box.y1 - box.y0);
    image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    if (image.pixels.empty())
        return image;
    const MinLineWidth widened(ctx, static_cast<float>(min_line_pixels));
    draw_page_into(ctx, page, ctm, fz_device_gray(ctx), box, image.pixels.data());
    return image;
}

} // namespace korvane
