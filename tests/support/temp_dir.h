#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace korvane::test {

/// A fresh directory under the system's temporary folder, removed with everything in it.
class TempDir final {
public:
    TempDir()
    {
        std::random_device random;
        for (;;) {
            path_ = std::filesystem::temp_directory_path() / ("korvane_test_" + std::to_string(random()));
            if (std::filesystem::create_directory(path_))
                return;
        }
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace korvane::test
