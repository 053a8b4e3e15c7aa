#pragma once

#include "cli/options.h"

#include <filesystem>
#include <ostream>

namespace korvane {

/// Exit statuses of korvane-extract; with several inputs the worst one wins.
enum ExitStatus : int { EXIT_SAVED = 0, EXIT_NOTHING_FOUND = 1, EXIT_FAILED = 2 };

/// Where the command writes and what it knows of its surroundings.
struct ExtractEnvironment {
    std::ostream& out;
    std::ostream& err;
    bool show_progress = false; // standard error is a terminal
    std::filesystem::path program_dir;
};

/// Extracts every input in turn and returns the worst exit status. Every failure is
/// reported as "エラー: {error}" on err; nothing here throws.
int run_extract(const ExtractOptions& options, const ExtractEnvironment& env);

} // namespace korvane
