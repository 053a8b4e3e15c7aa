/*
 * Renders one page of a PDF and paints on it what a scan with the form's settings would pick up.
 * Both areas are drawn into the same image, area 2 only when present, and the surroundings are
 * darkened last, over the finished drawing.
 */
#include "preview/spotlight.h"

#include "engine/page_render.h"
#include "engine/pdf_document.h"
#include "engine/scan_settings.h"
#include "preview/area_pass.h"
#include "preview/darkening.h"
#include "preview/page_choice.h"
#include "preview/page_image.h"

#include <utility>

namespace korvane {

SpotlightPage render_spotlight_page(const std::filesystem::path& pdf, int page_index, const Profile& form,
                                    const OcrProgress& progress)
{
    const PdfDocument document(pdf);
    if (document.page_count() <= 0)
        throw PdfError("PDFにページがありません: " + pdf.filename().string());
    const int index = page_to_render(page_index, document.page_count());

    QImage im = to_qimage(render_page(document, index, PREVIEW_DPI));
    // A page whose text is only lines shows what OCR reads of it, as a run would read it.
    const ScanSettings settings(form, OcrMode::automatic, progress);
    const Words words = document.page_text(index, settings.ocr).words;
    const ScanAreas& areas = settings.areas;

    const PageSize size = document.page_size(index);
    // Pixels per page unit on each axis, taken from the finished image so that its rounding to
    // whole pixels is included: 850 pixels over 612 units give about 1.389.
    const PageScale scale{im.width() / size.width, im.height() / size.height};
    draw_and_extract_area(im, scale, words, settings.pattern, areas.area1, settings.noise_ratio, false);
    if (areas.area2)
        draw_and_extract_area(im, scale, words, settings.pattern, *areas.area2, settings.noise_ratio, true);
    return {darken_outside_areas(std::move(im), scale, areas), document.page_count(), index};
}

} // namespace korvane
