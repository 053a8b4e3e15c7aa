#include "preview/spotlight.h"

#include "engine/page_render.h"
#include "engine/pdf_document.h"
#include "engine/scan_area.h"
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
    const DevicePattern device_re(form.prefixes);
    const ScanAreas areas = form_scan_areas(form);
    const double ratio = noise_ratio(form);
    // A page whose text is only lines shows what OCR reads of it, as a run would read it.
    const Words words =
        document.page_text(index, {OcrMode::automatic, &device_re, form.prefixes, areas, progress}).words;

    const PageSize size = document.page_size(index);
    const PageScale scale{im.width() / size.width, im.height() / size.height};
    draw_and_extract_area(im, scale, words, device_re, areas.area1, ratio, false);
    if (areas.area2)
        draw_and_extract_area(im, scale, words, device_re, *areas.area2, ratio, true);
    return {darken_outside_areas(std::move(im), scale, areas), document.page_count(), index};
}

} // namespace korvane
