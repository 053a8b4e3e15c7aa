/*
 * Replaces a file by writing a randomly named sibling and renaming it over the target. AtomicFile
 * owns the sibling from construction on, and its destructor removes it unless commit succeeded.
 * write_file_atomically runs the whole sequence of create, write, flush, sync, close and commit;
 * an exception at any step before the rename leaves the target untouched.
 */
#include "settings/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace korvane {

namespace fs = std::filesystem;

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

std::string utf8_of(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

std::runtime_error file_error(const std::string& what, const fs::path& path, int error)
{
    if (error == 0)
        error = EIO; // the C library left no reason
    return std::runtime_error(what + " '" + utf8_of(path) + "': " + std::generic_category().message(error));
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
    // Both bounds are inclusive and sizeof counts the terminating NUL: 62 characters give 63, so
    // the last index is 61.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof ALPHABET - 2);
    std::string suffix(6, ' ');
    for (char& c : suffix)
        c = ALPHABET[pick(generator)];
    return suffix;
}

// Stays in the target's own folder because a plain rename cannot cross file systems. For "a.json"
// the name looks like ".a.json.Ab3xYz"; a taken name is retried with a new suffix, up to 100
// attempts, while another error ends the loop at once.
fs::path create_temp_beside(const fs::path& target)
{
    std::u8string stem(u8".");
    stem += target.filename().u8string();
    stem += u8".";
    int error = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string suffix = random_suffix();
        fs::path candidate = target.parent_path() / (stem + std::u8string(suffix.begin(), suffix.end()));
        errno = 0;
        // Creating the file claims the name; FilePtr closes it again and the caller gets only the
        // path.
        if (FilePtr file{open_file(candidate, true)})
            return candidate;
        error = errno;
        if (error != EEXIST)
            break;
    }
    throw file_error("cannot create a temporary file beside", target, error);
}

// An existing target keeps its permissions through the replacement.
void copy_permissions(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    const fs::file_status status = fs::status(from, ec);
    if (!ec && fs::is_regular_file(status))
        fs::permissions(to, status.permissions(), ec);
}

void sync_to_disk(std::FILE* file)
{
#ifdef _WIN32
    _commit(_fileno(file));
#else
    ::fsync(fileno(file));
#endif
}

} // namespace

AtomicFile::AtomicFile(fs::path target)
    : target_(std::move(target))
    , temp_path_(create_temp_beside(target_))
{
    copy_permissions(target_, temp_path_);
}

AtomicFile::~AtomicFile()
{
    if (committed_)
        return;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove(temp_path_, ec);
}

void AtomicFile::commit()
{
    std::error_code ec;
    fs::rename(temp_path_, target_, ec);
    if (ec)
        throw std::runtime_error("cannot replace '" + utf8_of(target_) + "': " + ec.message());
    // Set only after the rename succeeded, so a failed commit still gets its temporary file
    // removed.
    committed_ = true;
}

void write_file_atomically(const fs::path& target, std::string_view content)
{
    // Declared before the stream and so destroyed after it: on an error the stream closes first,
    // then the temporary file is removed.
    AtomicFile file(target);
    errno = 0;
    FilePtr out{open_file(file.temp_path(), false)};
    if (!out)
        throw file_error("cannot open", file.temp_path(), errno);
    const bool written =
        std::fwrite(content.data(), 1, content.size(), out.get()) == content.size() && std::fflush(out.get()) == 0;
    const int error = errno;
    if (!written)
        throw file_error("cannot write", file.temp_path(), error);
    // Flushed to disk before the rename, so a crash cannot leave an empty target.
    sync_to_disk(out.get());
    // release() keeps FilePtr from closing the stream a second time. Closing comes before commit
    // because Windows refuses to rename a file opened this way.
    if (std::fclose(out.release()) != 0)
        throw file_error("cannot close", file.temp_path(), errno);
    file.commit();
}

} // namespace korvane
