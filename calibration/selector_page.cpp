/*
 * Renders one PDF page and resamples it to the canvas size, splitting the work by rows. cut_bands
 * pairs each run of canvas rows with the rendered rows it needs, show_band draws one such run, and
 * show_selector_page runs the bands in parallel and copies them into one image.
 */
#include "calibration/selector_page.h"

#include "engine/page_render.h"
#include "engine/pdf_document.h"
#include "preview/lanczos_resize.h"

#include <algorithm>
#include <cstring>
#include <future>
#include <new>
#include <thread>
#include <vector>

namespace korvane {

namespace {

// Below this many canvas rows a band is not worth a thread.
constexpr int MIN_BAND_ROWS = 64;

struct Band {
    RowSpan target; ///< canvas rows
    RowSpan source; ///< rendered rows they draw on
};

std::vector<Band> cut_bands(int rendered_height, int canvas_height, int max_bands)
{
    // hardware_concurrency() may return 0 when the number is unknown.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // With 8 cores, 4 bands allowed and 680 rows, min(8, 4, 10) gives 4 bands; 100 rows give 1.
    // canvas_height must be at least 1 for the clamp to be valid.
    const int count = std::clamp(std::min({cores, max_bands, canvas_height / MIN_BAND_ROWS}), 1, canvas_height);
    std::vector<Band> bands;
    for (int i = 0; i < count; ++i) {
        // Each band ends where the same formula starts the next, so rounding leaves no gap or
        // overlap: 680 rows in 3 bands start at 0, 226 and 453.
        const int first = canvas_height * i / count;
        const RowSpan target{first, canvas_height * (i + 1) / count - first};
        bands.push_back({target, lanczos_source_rows(rendered_height, canvas_height, target)});
    }
    return bands;
}

// One band: its rendered rows resampled to its canvas rows.
QImage show_band(const PdfDocument& document, int index, QSize rendered, QSize canvas, const Band& band)
{
    PageImage rows = render_page_rows(document, index, SELECTOR_DPI, band.source.first, band.source.count);
    // The QImage only borrows the pixels, so rows must outlive it. The stride is passed because
    // the rows are packed, while QImage otherwise expects them aligned to 4 bytes.
    const QImage part(rows.rgb.data(), rows.width, rows.height, static_cast<qsizetype>(rows.width) * 3,
                      QImage::Format_RGB888);
    return lanczos_resize_rows(part, band.source, rendered, canvas, band.target);
}

} // namespace

SelectorPage show_selector_page(const PdfDocument& document, const std::filesystem::path& pdf, int index, int max_bands,
                                int canvas_height)
{
    SelectorPage page;
    const PageSize size = document.page_size(index);
    const PixelSize pixels = page_pixel_size(document, index, SELECTOR_DPI);
    page.display = selector_display(size.width, size.height, pixels.width, pixels.height, canvas_height);
    const QSize rendered(pixels.width, pixels.height);
    const QSize canvas(page.display.canvas_width, page.display.canvas_height);

    // A document is not shared between threads: every band but the first opens its own.
    const std::vector<Band> bands = cut_bands(pixels.height, canvas.height(), max_bands);
    std::vector<std::future<QImage>> others;
    for (std::size_t i = 1; i < bands.size(); ++i) {
        // pdf is captured by reference: futures from std::async wait in their destructors, so even
        // when a band throws, the threads end before this function returns.
        others.push_back(std::async(std::launch::async, [&pdf, index, rendered, canvas, band = bands[i]] {
            const PdfDocument own(pdf);
            return show_band(own, index, rendered, canvas, band);
        }));
    }
    std::vector<QImage> shown{show_band(document, index, rendered, canvas, bands.front())};
    // get() rethrows what a band's thread threw.
    for (auto& other : others)
        shown.push_back(other.get());

    page.image = QImage(canvas, shown.front().format());
    if (page.image.isNull())
        throw std::bad_alloc();
    // Whole rows are copied, padding included, which relies on every band having the canvas's
    // width and the first band's format.
    const auto row_bytes = static_cast<std::size_t>(page.image.bytesPerLine());
    for (std::size_t i = 0; i < bands.size(); ++i) {
        for (int y = 0; y < bands[i].target.count; ++y)
            std::memcpy(page.image.scanLine(bands[i].target.first + y), shown[i].constScanLine(y), row_bytes);
    }
    return page;
}

} // namespace korvane
