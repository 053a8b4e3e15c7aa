// One page display of the mouse selector, as the selector does it: open the PDF, read
// the page size, render at 100 dpi, close, resample to 680 pixels high. Run once per
// process so that bench/selector/run.sh can time it against mutool as a whole process.
//
//   korvane-bench-selector FILE PAGE      (PAGE 1-based)
//
// Prints the time of each step in milliseconds and the size of the shown image.

#include "calibration/selector_display.h"
#include "calibration/selector_page_image.h"
#include "engine/page_render.h"
#include "engine/pdf_document.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: korvane-bench-selector FILE PAGE\n");
        return 2;
    }
    try {
        using namespace korvane;
        const auto start = Clock::now();
        korvane::PageImage rendered;
        PageSize size;
        double opened_ms = 0;
        double rendered_ms = 0;
        {
            const PdfDocument doc(argv[1]);
            const int index = clamp_page_index(std::stoll(argv[2]) - 1, doc.page_count());
            size = doc.page_size(index);
            opened_ms = ms_since(start);
            rendered = render_page(doc, index, SELECTOR_DPI);
            rendered_ms = ms_since(start);
        }
        const SelectorDisplay display = selector_display(size.width, size.height, rendered.width, rendered.height);
        const QImage shown = selector_page_image(rendered, display);
        const double total_ms = ms_since(start);
        std::printf("open %.2f render %.2f resize %.2f total %.2f ms; %dx%d -> %dx%d\n", opened_ms,
                    rendered_ms - opened_ms, total_ms - rendered_ms, total_ms, rendered.width, rendered.height,
                    shown.width(), shown.height());
        return shown.height() == CANVAS_HEIGHT ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korvane-bench-selector: %s\n", e.what());
        return 1;
    }
}
