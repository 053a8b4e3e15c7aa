#include "platform/atomic_file.h"

#include "platform/device_name.h"
#include "platform/file_kind.h"
#include "platform/interrupt_cleanup.h"
#include "platform/path_utf8.h"
#include "platform/windows_api.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace korvane {

namespace fs = std::filesystem;

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

std::runtime_error file_error(const std::string& what, const fs::path& path, int error)
{
    if (error == 0)
        error = EIO; // the C library left no reason
    return std::runtime_error(what + ": " + path_utf8(path) + " (" + std::generic_category().message(error) + ")");
}

// "x" creates the file only if it does not exist yet. Unlike mkstemp it leaves the
// mode to the umask, so the committed file gets the same rights as any new file.
std::FILE* open_file(const fs::path& path, bool exclusive)
{
#ifdef _WIN32
    return _wfopen(path.c_str(), exclusive ? L"wbx" : L"wb");
#else
    return std::fopen(path.c_str(), exclusive ? "wbx" : "wb");
#endif
}

std::string random_suffix()
{
    static constexpr char ALPHABET[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof ALPHABET - 2);
    std::string suffix(6, ' ');
    for (char& c : suffix)
        c = ALPHABET[pick(generator)];
    return suffix;
}

// A name of fixed length, so a target name near the file system's limit still gets
// one, and one that tells whoever finds it after a crash what it is.
fs::path create_temp_beside(const fs::path& target)
{
    int error = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = target.parent_path() / (".korvane-save-" + random_suffix() + ".tmp");
        errno = 0;
        if (FilePtr file{open_file(candidate, true)})
            return candidate;
        error = errno;
        if (error != EEXIST)
            break;
    }
    throw file_error("保存先のフォルダに一時ファイルを作れません", target, error);
}

// An existing target keeps its permissions through the replacement.
void copy_permissions(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    const fs::file_status status = fs::status(from, ec);
    if (!ec && fs::is_regular_file(status))
        fs::permissions(to, status.permissions(), ec);
}

// An existing target keeps its owner and group, as far as the system allows: only an
// administrator may give a file away. Where the owner cannot be kept, the new file would
// be the saver's, and the old owner would keep only what the group and other bits give
// them; that is refused rather than done, but for a file of the administrator, who keeps
// every right anyway. A group that cannot be kept is refused too, since its members
// would lose the file.
void keep_owner([[maybe_unused]] const fs::path& from, [[maybe_unused]] const fs::path& to)
{
#ifndef _WIN32
    struct stat old { };
    if (::stat(from.c_str(), &old) != 0 || !S_ISREG(old.st_mode))
        return;
    if (::chown(to.c_str(), old.st_uid, old.st_gid) == 0)
        return;
    const int error = errno;
    constexpr uid_t ADMINISTRATOR = 0;
    if (old.st_uid != ::geteuid() && old.st_uid != ADMINISTRATOR)
        throw file_error("保存先のファイルは別のユーザー (uid " + std::to_string(old.st_uid)
                             + ") のもので、所有者を引き継げないため置き換えません",
                         from, error);
    if (::chown(to.c_str(), static_cast<uid_t>(-1), old.st_gid) != 0)
        throw file_error("保存先のファイルのグループ (gid " + std::to_string(old.st_gid)
                             + ") を引き継げないため置き換えません",
                         from, errno);
#endif
}

// Flushes a file from the system's cache to the disk.
void sync_file(const fs::path& path)
{
#ifdef _WIN32
    const int fd = _wopen(path.c_str(), _O_RDWR | _O_BINARY);
#else
    const int fd = ::open(path.c_str(), O_RDONLY);
#endif
    if (fd < 0)
        throw file_error("保存中のファイルを開けません", path, errno);
#ifdef _WIN32
    const int result = _commit(fd);
    const int error = errno;
    _close(fd);
#else
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
#endif
    if (result != 0)
        throw file_error("保存中のファイルをディスクに書き込めません", path, error);
}

// Flushes a folder's entries, so a rename in it is on disk. Best effort: the file is in
// place by then, and Windows cannot open a folder for this (its renames are journaled).
void sync_folder([[maybe_unused]] const fs::path& folder)
{
#ifndef _WIN32
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
#endif
}

#ifdef _WIN32
// Replaces `target` with `temp`. The file system's own reasons are kept for the rare
// cases; the common one, the workbook open in a spreadsheet program, is said plainly.
void replace_file(const fs::path& temp, const fs::path& target)
{
    if (MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return;
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED)
        throw std::runtime_error("保存先のファイルを他のプログラムが開いているため、置き換えられません: "
                                 + path_utf8(target));
    throw std::runtime_error("保存先を置き換えられません: " + path_utf8(target) + " ("
                             + std::system_category().message(static_cast<int>(error)) + ")");
}
#else
void replace_file(const fs::path& temp, const fs::path& target)
{
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec)
        throw file_error("保存先を置き換えられません", target, ec.value());
}
#endif

bool may_write(const fs::path& file, fs::perms perms)
{
    constexpr auto ANY_WRITE = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if ((perms & ANY_WRITE) == fs::perms::none)
        return false; // read-only even for an administrator, as editors treat it
#ifdef _WIN32
    return _waccess(file.c_str(), 2) == 0;
#else
    return ::access(file.c_str(), W_OK) == 0;
#endif
}

} // namespace

fs::path resolve_links(const fs::path& path)
{
    // Relative targets count from the link's folder.
    constexpr int MAX_LINKS = 40;
    fs::path target = path;
    std::error_code ec;
    for (int links = 0; fs::is_symlink(fs::symlink_status(target, ec)); ++links) {
        if (links == MAX_LINKS)
            throw std::runtime_error("シンボリックリンクが循環しています: " + path_utf8(path));
        const fs::path next = fs::read_symlink(target, ec);
        if (ec)
            throw file_error("リンクを読めません", target, ec.value());
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}

fs::path replaceable_target(const fs::path& path)
{
    if (path.empty())
        throw std::runtime_error("保存先のファイル名が空です");
    const fs::path target = resolve_links(path);
#ifdef _WIN32
    if (is_windows_device_name(target))
        throw std::runtime_error(std::string("保存先は通常のファイルではなく")
                                 + file_kind_name(fs::file_type::character) + "です: " + path_utf8(path));
#endif
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(target, ec);
    // A name too long, or a folder on the way that may not be searched: not a kind of file.
    if (ec && status.type() != fs::file_type::not_found)
        throw file_error("保存先を調べられません", path, ec.value());
    if (status.type() == fs::file_type::not_found) {
        if (!target.has_filename())
            throw std::runtime_error("保存先はフォルダです: " + path_utf8(path));
        return target;
    }
    if (!fs::is_regular_file(status))
        throw std::runtime_error(std::string("保存先は通常のファイルではなく") + file_kind_name(status.type())
                                 + "です: " + path_utf8(path));
    if (!may_write(target, status.permissions()))
        throw std::runtime_error("保存先のファイルは読み取り専用か、書き込みが許されていません: " + path_utf8(path));
    return target;
}

AtomicFile::AtomicFile(const fs::path& target)
    : target_(replaceable_target(target))
    , temp_path_(create_temp_beside(target_))
    , interrupt_slot_(remove_on_interrupt(temp_path_))
{
    try {
        keep_owner(target_, temp_path_);
    } catch (...) {
        std::error_code ec;
        fs::remove(temp_path_, ec);
        keep_on_interrupt(interrupt_slot_);
        throw;
    }
    copy_permissions(target_, temp_path_);
}

AtomicFile::~AtomicFile()
{
    if (!committed_) {
        std::error_code ec;
        fs::remove(temp_path_, ec);
    }
    // Only once the file is gone, so an interrupt in between still removes it.
    keep_on_interrupt(interrupt_slot_);
}

void AtomicFile::commit()
{
    // On disk before the rename, so a crash cannot leave an empty or partial target.
    sync_file(temp_path_);
    replace_file(temp_path_, target_);
    committed_ = true;
    sync_folder(target_.parent_path());
}

void write_file_atomically(const fs::path& target, std::string_view content)
{
    AtomicFile file(target);
    errno = 0;
    FilePtr out{open_file(file.temp_path(), false)};
    if (!out)
        throw file_error("保存中のファイルを開けません", file.temp_path(), errno);
    const bool written =
        std::fwrite(content.data(), 1, content.size(), out.get()) == content.size() && std::fflush(out.get()) == 0;
    const int error = errno;
    if (!written)
        throw file_error("保存中のファイルに書き込めません", file.temp_path(), error);
    if (std::fclose(out.release()) != 0)
        throw file_error("保存中のファイルに書き込めません", file.temp_path(), errno);
    file.commit();
}

} // namespace korvane
