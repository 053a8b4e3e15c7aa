#pragma once

#include <filesystem>
#include <string_view>

namespace korvane {

/// A file written in full beside its target and then renamed over it, so the target
/// is either the old file or the complete new one, never a partial write.
///
/// The constructor creates an empty, uniquely named temporary file in the target's
/// folder (throws std::runtime_error when it cannot). Write to temp_path(), then call
/// commit(), which renames it over the target (throws on failure). A temporary file
/// that was never committed is removed by the destructor.
class AtomicFile final {
public:
    explicit AtomicFile(std::filesystem::path target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    const std::filesystem::path& temp_path() const { return temp_path_; }
    void commit();

private:
    std::filesystem::path target_;
    std::filesystem::path temp_path_;
    bool committed_ = false;
};

/// Replaces the file at target with content through an AtomicFile. Throws on failure.
void write_file_atomically(const std::filesystem::path& target, std::string_view content);

} // namespace korvane
