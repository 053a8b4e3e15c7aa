#include "preview/lanczos_resize.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>

namespace korvane {

namespace {

struct ImageUnref {
    void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using PixmanImage = std::unique_ptr<pixman_image_t, ImageUnref>;

struct FilterFree {
    void operator()(pixman_fixed_t* params) const { std::free(params); }
};
using FilterParams = std::unique_ptr<pixman_fixed_t, FilterFree>;

struct AxisFilter {
    pixman_kernel_t reconstruct;
    pixman_kernel_t sample;
    int subsample_bits;
};

// `scale` is source pixels per target pixel. Shrinking samples each target pixel with
// the Lanczos window stretched over its source pixels; enlarging reconstructs the
// source between its pixels with the window. Target centres fall between source pixels
// and are rounded to 2^bits positions: enough that the rounding stays under 1/128 of a
// target pixel. An axis left as it is takes each pixel as it stands.
AxisFilter axis_filter(double scale)
{
    if (scale == 1)
        return {PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_IMPULSE, 0};
    int bits = 0;
    while (bits < 12 && scale * (1 << bits) <= 128)
        ++bits;
    if (scale > 1)
        return {PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_LANCZOS3, bits};
    return {PIXMAN_KERNEL_LANCZOS3, PIXMAN_KERNEL_IMPULSE, bits};
}

PixmanImage wrap(QImage& image, pixman_format_code_t format)
{
    pixman_image_t* wrapped =
        pixman_image_create_bits(format, image.width(), image.height(), reinterpret_cast<uint32_t*>(image.bits()),
                                 static_cast<int>(image.bytesPerLine()));
    if (!wrapped)
        throw std::bad_alloc();
    return PixmanImage(wrapped);
}

// One resampling by pixman between two images of the same 32-bit format, scaled from
// `whole` to `whole_to`. `from` holds the rows of `whole` from `from_top` on, and the
// result is rows `to_top` on of the resampled whole, `size` in all: the filter's phase
// depends only on where a target row falls in the whole image, so a band computed this
// way is the band of the whole result, pixel for pixel.
QImage resample(QImage& from, int from_top, QSize whole, QSize whole_to, int to_top, QSize size,
                pixman_format_code_t code)
{
    QImage to(size, from.format());
    if (to.isNull())
        throw std::bad_alloc();
    const PixmanImage src = wrap(from, code);
    const PixmanImage dst = wrap(to, code);
    const double sx = double(whole.width()) / whole_to.width();
    const double sy = double(whole.height()) / whole_to.height();
    pixman_transform_t transform;
    pixman_transform_init_scale(&transform, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy));
    transform.matrix[1][2] = pixman_int_to_fixed(-from_top);
    pixman_image_set_transform(src.get(), &transform);
    pixman_image_set_repeat(src.get(), PIXMAN_REPEAT_PAD);

    const AxisFilter fx = axis_filter(sx);
    const AxisFilter fy = axis_filter(sy);
    int n_values = 0;
    const FilterParams params(pixman_filter_create_separable_convolution(
        &n_values, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy), fx.reconstruct, fy.reconstruct, fx.sample,
        fy.sample, fx.subsample_bits, fy.subsample_bits));
    if (!params || !pixman_image_set_filter(src.get(), PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params.get(), n_values))
        throw std::bad_alloc();

    pixman_image_composite32(PIXMAN_OP_SRC, src.get(), nullptr, dst.get(), 0, to_top, 0, 0, 0, 0, size.width(),
                             size.height());
    return to;
}

// Pixels of the kernel's reach beyond its three lobes, for the rounding of the phase.
constexpr int SPARE_ROWS = 2;

} // namespace

RowSpan lanczos_source_rows(int source_height, int target_height, RowSpan target)
{
    const double scale = double(source_height) / target_height;
    const double reach = 3 * std::max(scale, 1.0) + SPARE_ROWS;
    const double top = (target.first + 0.5) * scale - reach;
    const double bottom = (target.first + target.count - 0.5) * scale + reach;
    const int first = std::clamp(static_cast<int>(std::floor(top)), 0, source_height);
    const int end = std::clamp(static_cast<int>(std::ceil(bottom)) + 1, first, source_height);
    return {first, end - first};
}

QImage lanczos_resize_rows(const QImage& part, RowSpan source, QSize whole_size, QSize size, RowSpan target)
{
    if (part.isNull() || whole_size.isEmpty())
        throw std::invalid_argument("lanczos_resize: empty source image");
    if (size.isEmpty())
        throw std::invalid_argument("lanczos_resize: empty target size");
    const RowSpan needed = lanczos_source_rows(whole_size.height(), size.height(), target);
    if (part.width() != whole_size.width() || part.height() != source.count || target.first < 0 || target.count <= 0
        || target.first > size.height() - target.count || needed.first < source.first
        || needed.first + needed.count > source.first + source.count)
        throw std::invalid_argument("lanczos_resize: the rows given do not cover the rows asked for");

    // Both formats are 32-bit words in native order, as pixman's fast paths want them.
    const bool alpha = part.hasAlphaChannel();
    const QImage::Format format = alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const pixman_format_code_t code = alpha ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8;
    QImage image = part.convertToFormat(format);
    if (image.isNull())
        throw std::bad_alloc();

    // The kernel is separable: across, then down, costs 2 × 6 taps a pixel per unit of
    // scale where one pass over both axes would cost their product.
    if (whole_size.width() != size.width()) {
        const QSize across(size.width(), image.height());
        image = resample(image, 0, {whole_size.width(), 1}, {size.width(), 1}, 0, across, code);
    }
    if (whole_size.height() != size.height()) {
        const QSize across(size.width(), whole_size.height());
        image = resample(image, source.first, across, size, target.first, {size.width(), target.count}, code);
    } else if (source.first != target.first || source.count != target.count) {
        image = image.copy(0, target.first - source.first, size.width(), target.count);
    }
    return image.convertToFormat(part.format());
}

QImage lanczos_resize(const QImage& source, QSize size)
{
    if (source.isNull())
        throw std::invalid_argument("lanczos_resize: empty source image");
    const RowSpan all{0, source.height()};
    return lanczos_resize_rows(source, all, source.size(), size, {0, size.height()});
}

} // namespace korvane
