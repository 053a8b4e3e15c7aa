#pragma once

// Runs korvane-extract as a user does and collects what it printed.

#include "tests/support/files.h"
#include "tests/support/workbook_reader.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace korvane::test {

struct CliResult {
    int status = -1; // the exit status, or -1 when the program did not exit by itself
    std::string out;
    std::string err;
};

/// Runs the extractor with the arguments, its output kept in files in `scratch`. A run
/// that would never end is killed after a minute, so a hang fails instead of blocking.
inline CliResult run_extractor(const std::vector<std::string>& args, const std::filesystem::path& scratch)
{
    std::string command = "timeout -s KILL 60 " + shell_quote(KORVANE_EXTRACT_EXE);
    for (const auto& arg : args)
        command += " " + shell_quote(arg);
    command += " <" + std::string("/dev/null") + " >" + shell_quote((scratch / "out.txt").string()) + " 2>"
               + shell_quote((scratch / "err.txt").string());
    const int raw = std::system(command.c_str());
    CliResult result;
    // timeout reports a killed run as 128 + 9.
    result.status = WIFEXITED(raw) && WEXITSTATUS(raw) != 137 ? WEXITSTATUS(raw) : -1;
    result.out = read_bytes(scratch / "out.txt");
    result.err = read_bytes(scratch / "err.txt");
    return result;
}

} // namespace korvane::test
