#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace korvane::fuzz {

/// A folder of this process's own for the files a target must write, in memory-backed
/// /dev/shm where there is one; emptied by clear() and removed at exit.
class ScratchDir final {
public:
    explicit ScratchDir(const std::string& name)
    {
        std::error_code ec;
        const std::filesystem::path shm = "/dev/shm";
        const auto base = std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
        path_ = base / (name + "-" + std::to_string(::getpid()));
        clear();
    }
    ~ScratchDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    void clear() const
    {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace korvane::fuzz
