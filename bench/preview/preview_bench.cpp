// The rendering half of one preview command, as the preview window runs it: open the
// PDF, render the page at 100 dpi, read its words, paint the areas' passes and the
// spotlight, close. Run once per process so that bench/preview/run.sh can time it
// against mutool as a whole process.
//
//   korvane-bench-preview FILE PAGE [SETTINGS]     (PAGE 1-based)
//
// Uses the last used profile of the settings file SETTINGS, or the built-in default
// profile without one. Prints the time in milliseconds and the image's size.

#include "preview/spotlight.h"
#include "settings/settings_store.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: korvane-bench-preview FILE PAGE [SETTINGS]\n");
        return 2;
    }
    try {
        using namespace korvane;
        Profile form;
        if (argc == 4) {
            SettingsStore store(argv[3]);
            store.load_settings();
            form = store.profile(store.current_profile_name());
        }
        const int index = std::stoi(argv[2]) - 1;

        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        const SpotlightPage page = render_spotlight_page(argv[1], index, form);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();

        std::printf("spotlight %.2f ms; page %d of %d, %dx%d%s\n", ms, page.page_index + 1, page.page_count,
                    page.image.width(), page.image.height(), form.use_area2 ? ", two areas" : "");
        return page.page_index == index ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korvane-bench-preview: %s\n", e.what());
        return 1;
    }
}
