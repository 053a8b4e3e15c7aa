#include "cli/extract_command.h"
#include "cli/options.h"
#include "engine/allocator_tuning.h"
#include "engine/run_report.h"
#include "korvane_version.h"
#include "platform/console_output.h"
#include "platform/interrupt_cleanup.h"
#include "platform/program_dir.h"

#include <cstdio>
#include <iostream>
#include <stdexcept>

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

int main(int argc, char** argv)
{
    using namespace korvane;
    // The messages are UTF-8; a console on the Japanese code page would garble them.
    const ConsoleOutput console;
    keep_freed_memory_for_reuse();
    // Ctrl-C during a save would otherwise leave the hidden temporary file behind.
    remove_temp_files_on_interrupt(EXIT_FAILED);
    ExtractOptions options;
    try {
        options = parse_extract_options(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::cerr << error_line(e.what()) << "\n\n" << extract_usage();
        return EXIT_FAILED;
    }
    if (options.help) {
        std::cout << extract_usage();
        return EXIT_SAVED;
    }
    if (options.version) {
        std::cout << "korvane-extract " KORVANE_VERSION "\n";
        return EXIT_SAVED;
    }

    std::filesystem::path program_dir;
    try {
        program_dir = program_directory();
    } catch (const std::exception&) {
        // Without it only the settings beside the program are missed; defaults apply.
    }
    const ExtractEnvironment env{std::cout, std::cerr, isatty(fileno(stderr)) != 0, program_dir};
    return run_extract(options, env);
}
