#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace korvane {

/// Whether the path's name ends in ".pdf", in any case.
bool is_pdf_name(const std::filesystem::path& path);

/// Natural order of names: a run of digits compares by its value, so "盤A_2.pdf" comes
/// before "盤A_10.pdf"; everything else by code point (UTF-8 bytes). Names equal so
/// ("01" and "1") fall back to plain order, so the order is total.
bool natural_less(std::string_view a, std::string_view b);

/// The PDFs directly in a folder (files whose name ends in ".pdf", sub-folders not
/// entered) in natural order of their names: a drawing set exported a sheet a file.
/// Throws std::runtime_error naming the folder when it cannot be read.
std::vector<std::filesystem::path> pdfs_in_folder(const std::filesystem::path& folder);

/// The inputs in their order, each folder among them replaced by its PDFs
/// (pdfs_in_folder); other paths are kept as given. Throws as pdfs_in_folder does, and
/// std::runtime_error naming a folder that holds no PDF.
std::vector<std::filesystem::path> drawing_files(const std::vector<std::filesystem::path>& inputs);

} // namespace korvane
