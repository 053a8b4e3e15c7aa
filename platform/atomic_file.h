#pragma once

#include <filesystem>
#include <string_view>

namespace korvane {

/// The path with symbolic links in its last part followed to their final target, which
/// need not exist. Throws std::runtime_error when the links loop or cannot be read.
std::filesystem::path resolve_links(const std::filesystem::path& path);

/// The file that a save to `path` replaces: symbolic links are followed to their
/// final target, which need not exist yet, so a link stays a link and its target gets
/// the new content. Throws std::runtime_error, with a message for the user naming the
/// path, when the path is empty, when the links loop, or when what is there is a
/// folder, a device, a FIFO or a socket, or a file that is read-only or that the user
/// may not write.
std::filesystem::path replaceable_target(const std::filesystem::path& path);

/// A file written in full beside its target and then renamed over it, so the target
/// is either the old file or the complete new one, never a partial write.
///
/// The constructor checks the target with replaceable_target() and creates an empty,
/// uniquely named temporary file ".korvane-save-XXXXXX.tmp" in the folder of the file
/// it replaces; the name does not grow with the target's. It throws
/// std::runtime_error when either fails. An existing target's permission bits carry
/// over, and so do its owner and group where the system allows; where it does not, a
/// file of another user (but the administrator) or a group that cannot be kept is
/// refused with std::runtime_error. Write to temp_path(), then call commit(), which flushes the file to disk,
/// renames it over the target and flushes the folder (throws on failure). A temporary
/// file that was never committed is removed by the destructor, or by the handler of
/// remove_temp_files_on_interrupt() (platform/interrupt_cleanup.h) when the program is interrupted.
class AtomicFile final {
public:
    explicit AtomicFile(const std::filesystem::path& target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    const std::filesystem::path& temp_path() const { return temp_path_; }
    void commit();

private:
    std::filesystem::path target_;
    std::filesystem::path temp_path_;
    int interrupt_slot_ = -1; // where the interrupt handler finds temp_path_, or -1
    bool committed_ = false;
};

/// Replaces the file at target with content through an AtomicFile. Throws on failure.
void write_file_atomically(const std::filesystem::path& target, std::string_view content);

} // namespace korvane
