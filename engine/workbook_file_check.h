#pragma once

#include <filesystem>

namespace korvane {

/// Reads a finished workbook back before it may replace anything: the zip's directory
/// must be whole, every part must be stored or deflated, inflate to its recorded size
/// and checksum, and every XML part must end with the closing tag of its root element.
/// A write that failed unnoticed (a full disk under the writer's temporary files) leaves
/// a part cut short, which this finds even where the zip around it is consistent.
/// Throws std::runtime_error, with a Japanese description of the first fault and the
/// part it is in, when the file is not such a workbook.
void verify_workbook_file(const std::filesystem::path& path);

} // namespace korvane
