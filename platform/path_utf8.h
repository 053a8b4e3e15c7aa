#pragma once

#include <filesystem>
#include <string>

namespace korvane {

/// A path as UTF-8 text, whatever the system's own encoding of paths: for messages,
/// and for libraries that take UTF-8 file names on every platform.
std::string path_utf8(const std::filesystem::path& path);

} // namespace korvane
