#pragma once

#include <filesystem>

namespace korvane {

/// Returns the folder that holds the running program's executable, where the settings
/// and log files live. Throws std::runtime_error when the system cannot tell.
std::filesystem::path program_directory();

} // namespace korvane
