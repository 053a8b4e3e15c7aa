#pragma once

#include "engine/ocr_request.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

/// What the command line asks for.
struct ExtractOptions {
    std::optional<std::filesystem::path> settings_file;
    std::optional<std::string> profile_name;
    std::optional<std::filesystem::path> output;
    std::optional<std::filesystem::path> check_csv; // the check sheet's rows as CSV too
    std::vector<std::filesystem::path> inputs; // PDFs and folders of PDFs
    bool merge = false; // all inputs into one workbook, read as one document
    int jobs = 0; // reader threads per input; 0: one per core
    OcrMode ocr = OcrMode::automatic;
    bool help = false;
    bool version = false;
};

/// Parses the arguments after the program name. Throws std::invalid_argument with a
/// message for the user when they make no sense (unknown option, missing value, no
/// input, -o or --check with several inputs but no --merge, an --ocr other than auto,
/// always or never).
ExtractOptions parse_extract_options(const std::vector<std::string>& args);

/// Throws std::invalid_argument when -o or --check is given for `input_count` inputs
/// (folders counted by their PDFs) that make several workbooks, without --merge.
void refuse_outputs_of_several(const ExtractOptions& options, std::size_t input_count);

/// The text printed for --help.
const char* extract_usage();

} // namespace korvane
