#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace korvane {

/// The inputs of one workbook and where it is written: one input, or every input of a
/// merged run.
struct WorkbookJob {
    std::vector<std::filesystem::path> inputs;
    std::filesystem::path output;
};

/// Every file a run reads or writes.
struct RunFiles {
    std::vector<WorkbookJob> jobs;
    std::optional<std::filesystem::path> check_csv;
    std::optional<std::filesystem::path> settings; // the settings file read, if any
};

/// Throws std::runtime_error naming the files when a run would write over a file it
/// reads (an input or the settings file), read one file twice into one workbook, or
/// write two outputs to one file: the same
/// path, the same path in another case where file names ignore case, or one file
/// reached through symbolic links, hard links or "..". Looks at the names only, so it
/// runs before anything is read.
void refuse_shared_outputs(const RunFiles& files);

} // namespace korvane
