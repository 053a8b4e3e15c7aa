// korvane-bench-ocr SETTINGS.json DRAWING.pdf OUT.xlsx [JOBS]
//
// Writes the workbook as korvane-extract --ocr=auto does, with the settings file's current
// profile and JOBS readers (default one per core), and prints on one line the wall time of
// the extraction in seconds, the pages, the pages read by OCR and the OCR recognitions it made. Exit status: 0
// done, 1 a failed extraction, 2 a usage error.

#include "engine/extraction.h"
#include "engine/ocr_reader.h"
#include "settings/settings_store.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    using namespace korvane;
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: korvane-bench-ocr SETTINGS.json DRAWING.pdf OUT.xlsx [JOBS]\n");
        return 2;
    }
    try {
        SettingsStore store(argv[1]);
        store.load_settings();
        const Profile profile = store.profile(store.current_profile_name());
        const int jobs = argc == 5 ? std::stoi(argv[4]) : 0;
        int pages = 0;
        int ocr_pages = 0;
        ScanObserver observer;
        observer.page_started = [&](int, int count) { pages = count; };
        observer.page_read_by_ocr = [&](const std::string&, std::size_t) { ++ocr_pages; };
        const auto start = std::chrono::steady_clock::now();
        extract_to_workbook(profile, argv[2], argv[3], observer, jobs, OcrMode::automatic);
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
        std::printf("seconds %.3f pages %d ocr_pages %d ocr_calls %zu\n", seconds.count(), pages, ocr_pages,
                    ocr_call_count());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korvane-bench-ocr: %s\n", e.what());
        return 1;
    }
    return 0;
}
