/*
 * Drives saving through a temporary file that takes the target's place on commit, using real files
 * in a TempDir. AtomicFile is taken in steps (construct, write to temp_path(), then commit or
 * destroy), while write_file_atomically is checked as one call. Many tests also compare the folder
 * listing, because a leftover temporary file would show up there. Awkward targets come from
 * parameter tables: a row sets up the situation and the shared body checks the exception text and
 * what remains in the folder.
 */
#include "platform/atomic_file.h"

#include "tests/support/files.h"
#include "tests/support/null_device.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;
using korvane::AtomicFile;
using korvane::write_file_atomically;
using korvane::test::entries;
using korvane::test::read_bytes;
using korvane::test::TempDir;
using korvane::test::write_bytes;

namespace {

} // namespace

TEST(AtomicFile, TempFileIsAnEmptyHiddenFileBesideTheTarget)
{
    TempDir dir;
    const fs::path target = dir.path() / "out.xlsx";
    AtomicFile first(target);
    AtomicFile second(target);
    // 250 letters plus ".xlsx" make 255 characters, the usual limit for one file name, so a
    // temporary name formed by extending the target's name could not be created here.
    AtomicFile long_name(dir.path() / (std::string(250, 'n') + ".xlsx"));

    EXPECT_EQ(first.temp_path().parent_path(), dir.path());
    // A name that tells what it is, and as long for any target.
    const std::string name = first.temp_path().filename().string();
    EXPECT_EQ(name.rfind(".korvane-save-", 0), 0u) << name;
    EXPECT_TRUE(name.ends_with(".tmp")) << name;
    EXPECT_EQ(long_name.temp_path().filename().string().size(), name.size());
    EXPECT_TRUE(fs::is_regular_file(first.temp_path()));
    EXPECT_EQ(fs::file_size(first.temp_path()), 0u);
    // Two saves of the same target can be open at once, so the target alone must not determine the
    // temporary name.
    EXPECT_NE(first.temp_path(), second.temp_path());
    EXPECT_FALSE(fs::exists(target));
}

TEST(AtomicFile, CommitReplacesTheTargetWithTheTempFile)
{
    TempDir dir;
    const fs::path target = dir.path() / "settings.json";
    write_bytes(target, "old contents");
    {
        AtomicFile file(target);
        // A writer that opens the path by name, as the workbook library does.
        write_bytes(file.temp_path(), "new");
        // Read between the write and commit(): until the commit, readers of the target must still
        // get the old bytes.
        EXPECT_EQ(read_bytes(target), "old contents");
        file.commit();
    }
    EXPECT_EQ(read_bytes(target), "new");
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"settings.json"});
}

TEST(AtomicFile, DestructorWithoutCommitLeavesTargetAndRemovesTempFile)
{
    TempDir dir;
    const fs::path target = dir.path() / "settings.json";
    write_bytes(target, "old contents");
    {
        // The inner braces matter: the destructor runs at the closing one, before the checks look
        // at the folder.
        AtomicFile file(target);
        write_bytes(file.temp_path(), "half written");
    }
    EXPECT_EQ(read_bytes(target), "old contents");
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"settings.json"});
}

TEST(AtomicFile, FailedCommitThrowsAndLeavesNoTempFile)
{
    TempDir dir;
    const fs::path target = dir.path() / "gone" / "settings.json";
    fs::create_directory(dir.path() / "gone");
    {
        AtomicFile file(target);
        // The folder goes away under the save, so the rename cannot succeed.
        fs::rename(dir.path() / "gone", dir.path() / "moved");
        EXPECT_THROW(file.commit(), std::runtime_error);
        // The folder returns before the scope ends, so the temporary path is valid again when the
        // destructor runs. Moved back later, the file would be out of the destructor's reach and
        // reappear in the listing.
        fs::rename(dir.path() / "moved", dir.path() / "gone");
    }
    EXPECT_EQ(entries(dir.path() / "gone"), std::vector<std::string>{});
}

TEST(AtomicFile, ALinkIsWrittenThroughAndStaysALink)
{
    TempDir dir;
    fs::create_directory(dir.path() / "shared");
    write_bytes(dir.path() / "shared/settings.json", "old");
    // Relative link text counts from the link's own folder, not the working directory. The chain
    // is link_to_link.json to link.json to shared/settings.json, and a plain rename onto the first
    // name would replace the link instead.
    fs::create_symlink("shared/settings.json", dir.path() / "link.json");
    fs::create_symlink("link.json", dir.path() / "link_to_link.json");
    // A link whose target does not exist yet gets it created.
    fs::create_symlink("shared/new.json", dir.path() / "dangling.json");

    write_file_atomically(dir.path() / "link_to_link.json", "new");
    write_file_atomically(dir.path() / "dangling.json", "created");

    EXPECT_TRUE(fs::is_symlink(dir.path() / "link.json"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link_to_link.json"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "dangling.json"));
    EXPECT_EQ(read_bytes(dir.path() / "shared/settings.json"), "new");
    EXPECT_EQ(read_bytes(dir.path() / "shared/new.json"), "created");
    EXPECT_EQ(entries(dir.path() / "shared"), (std::vector<std::string>{"new.json", "settings.json"}));
}

#ifndef _WIN32
struct RefusedTarget {
    // Becomes the end of the generated test name, so it must be unique and free of spaces or
    // punctuation.
    const char* name;
    void (*prepare)(const fs::path& target);
    // Text that the exception message must contain for this kind of target.
    const char* says;
};

// The lambdas capture nothing, which lets them convert to the plain function pointer in `prepare`.
// On POSIX, a rename needs write access to the folder and not to the file it replaces, so the
// ReadOnly row is refused only if the file's own permissions are looked at. LinkLoop points
// "target" at "target", which never resolves.
const RefusedTarget REFUSED_TARGETS[] = {
    {"Folder", [](const fs::path& t) { fs::create_directory(t); }, "フォルダ"},
    {"Fifo", [](const fs::path& t) { ::mkfifo(t.c_str(), 0644); }, "FIFO"},
    {"LinkToADevice", [](const fs::path& t) { fs::create_symlink(korvane::test::null_device(t.parent_path()), t); },
     "デバイス"},
    {"ReadOnly",
     [](const fs::path& t) {
         write_bytes(t, "old");
         fs::permissions(t, fs::perms::owner_read | fs::perms::group_read);
     },
     "読み取り専用"},
    {"LinkLoop", [](const fs::path& t) { fs::create_symlink(t.filename(), t); }, "循環"},
};

class AtomicFileRefusal : public testing::TestWithParam<RefusedTarget> { };

TEST_P(AtomicFileRefusal, ThrowsNamingTheFileAndTouchesNothing)
{
    TempDir dir;
    const fs::path target = dir.path() / "target";
    GetParam().prepare(target);
    // Taken after prepare(), so the prepared object itself belongs to the expected listing.
    const auto before = entries(dir.path());
    try {
        write_file_atomically(target, "new");
        // FAIL() also returns from the test, so the listing check is not reached after an
        // unexpected success.
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(GetParam().says), std::string::npos) << message;
        EXPECT_NE(message.find(target.string()), std::string::npos) << message;
    }
    EXPECT_EQ(entries(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, AtomicFileRefusal, testing::ValuesIn(REFUSED_TARGETS),
                         [](const auto& info) { return std::string(info.param.name); });
#endif

TEST(AtomicFile, AnEmptyPathIsRefused)
{
    // No commit follows, so the constructor itself has to throw.
    EXPECT_THROW(AtomicFile(fs::path()), std::runtime_error);
}

TEST(AtomicFile, ExistingTargetKeepsItsPermissions)
{
    TempDir dir;
    const fs::path target = dir.path() / "settings.json";
    write_bytes(target, "old");
    // 0640 differs from both the 0600 common for private temporary files and the 0644 a new file
    // gets under umask 022, so a match shows that the old target's mode was carried over.
    const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(target, mode);
    write_file_atomically(target, "new");
    EXPECT_EQ(fs::status(target).permissions(), mode);
}

#ifndef _WIN32
TEST(AtomicFile, NewTargetGetsTheRightsOfAnyNewFile)
{
    TempDir dir;
    const fs::path target = dir.path() / "list.xlsx";
    // The umask belongs to the whole process, so it is fixed only around the save and then
    // restored. With 022, the usual 0666 for new files becomes 0644, the value expected below.
    const mode_t old_mask = ::umask(022);
    write_file_atomically(target, "x");
    ::umask(old_mask);
    const auto expected =
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
    EXPECT_EQ(fs::status(target).permissions(), expected);
}
#endif

TEST(WriteFileAtomically, WritesTheBytesExactly)
{
    TempDir dir;
    const fs::path target = dir.path() / "設定.json";
    using namespace std::string_literals;
    // The `s` suffix keeps the full length; built from a plain literal, the string would end at
    // the \0. The \r\n and the lone \n would reveal any newline translation.
    const std::string content = "line one\r\nline two\n\0nul and \xE6\x97\xA5 after"s;
    write_file_atomically(target, content);
    EXPECT_EQ(read_bytes(target), content);

    // Empty content is still a save: the longer file must shrink to zero bytes, not stay as it
    // was.
    write_file_atomically(target, "");
    EXPECT_EQ(read_bytes(target), "");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

struct UnwritableTarget {
    const char* name;
    const char* parent; // created as a regular file when "file", left missing otherwise
};

class WriteFileAtomicallyFailure : public testing::TestWithParam<UnwritableTarget> { };

TEST_P(WriteFileAtomicallyFailure, ThrowsNamingThePathAndLeavesNothing)
{
    TempDir dir;
    const fs::path parent = dir.path() / "parent";
    // Wrapped in std::string to compare the text; two const char pointers would compare addresses.
    if (std::string(GetParam().parent) == "file")
        write_bytes(parent, "a file, not a folder");
    const fs::path target = parent / "settings.json";

    try {
        write_file_atomically(target, "content");
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(target.string()), std::string::npos) << message;
    }
    // The single entry in the "file" case is `parent` itself. Zero in the other case means the
    // missing folder was not created along the way.
    EXPECT_EQ(entries(dir.path()).size(), std::string(GetParam().parent) == "file" ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteFileAtomicallyFailure,
                         testing::Values(UnwritableTarget{"ParentIsAFile", "file"},
                                         UnwritableTarget{"ParentIsMissing", "missing"}),
                         [](const auto& info) { return std::string(info.param.name); });
