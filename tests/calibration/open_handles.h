#pragma once

#include <filesystem>
#include <system_error>

namespace korvane::test {

/// How many of this process's file descriptors are open on `path` (Linux: /proc/self/fd).
inline int open_handles_on(const std::filesystem::path& path)
{
    namespace fs = std::filesystem;
    const fs::path target = fs::canonical(path);
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        if (fs::read_symlink(entry.path(), ec) == target)
            ++count;
    }
    return count;
}

} // namespace korvane::test
