#pragma once

#include <filesystem>
#include <utility>
#include <vector>

namespace korvane {

/// One input and the workbook it is written to.
using InputOutput = std::pair<std::filesystem::path, std::filesystem::path>;

/// Throws std::runtime_error naming both inputs and the file when two inputs would be
/// written to one file: the same path, the same path in another case where file names
/// ignore case, or one file reached through links or "..".
void refuse_shared_outputs(const std::vector<InputOutput>& jobs);

} // namespace korvane
