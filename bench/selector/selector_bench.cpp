// Page displays of the mouse selector, as the selector does them: open the PDF, read the
// page size, render at 100 dpi and resample to 680 pixels high, in bands on all cores.
//
//   korvane-bench-selector FILE PAGE [DISPLAYS [BANDS]]   (PAGE 1-based, DISPLAYS default 1,
//                                                         BANDS at most, default 4)
//
// One display per process is what bench/selector/run.sh times against mutool as a whole
// process; several show what later displays in a running program take (page stepping).
// Prints the time of each step of each display in milliseconds and the shown size.

#include "calibration/selector_page.h"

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

// One display; false when the shown image is not CANVAS_HEIGHT high.
bool display_page(const char* file, long long page, int bands)
{
    using namespace korvane;
    const auto start = Clock::now();
    const PdfDocument doc(file);
    const int index = clamp_page_index(page - 1, doc.page_count());
    const double opened_ms = ms_since(start);
    const SelectorPage shown = show_selector_page(doc, file, index, bands);
    const double total_ms = ms_since(start);
    std::printf("open %.2f render and resize %.2f total %.2f ms; %dx%d\n", opened_ms, total_ms - opened_ms, total_ms,
                shown.image.width(), shown.image.height());
    return shown.image.height() == CANVAS_HEIGHT;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: korvane-bench-selector FILE PAGE [DISPLAYS [BANDS]]\n");
        return 2;
    }
    try {
        const long long page = std::stoll(argv[2]);
        const int displays = argc >= 4 ? std::stoi(argv[3]) : 1;
        const int bands = argc == 5 ? std::stoi(argv[4]) : 4;
        for (int i = 0; i < displays; ++i) {
            if (!display_page(argv[1], page, bands))
                return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korvane-bench-selector: %s\n", e.what());
        return 1;
    }
}
