// How korvane-extract replaces a workbook: through links, keeping the file's rights, with
// names of any length, on disk before and after the rename; and what it says about
// settings values that it reads other than as they are written.

#include "fixtures/drawing.h"
#include "fixtures/drawing_set.h"
#include "fixtures/sample_settings.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

const fs::path SAMPLES = fs::path(KORVANE_SOURCE_DIR) / "samples";
const std::string SAMPLE_SETTINGS = (SAMPLES / "korvane_settings.json").string();

class ExtractSave : public testing::Test {
protected:
    std::string path(const std::string& name) const { return (work_ / name).string(); }
    std::string sample()
    {
        fs::copy_file(SAMPLES / "panel_sample.pdf", work_ / "panel.pdf");
        return path("panel.pdf");
    }
    CliResult run(const std::vector<std::string>& args) { return run_extractor(args, scratch_.path()); }

    TempDir scratch_;
    const fs::path work_ = [this] {
        fs::create_directory(scratch_.path() / "work");
        return scratch_.path() / "work";
    }();
};

TEST_F(ExtractSave, ALinkStaysALinkAndItsTargetGetsTheWorkbookWithItsRights)
{
    fs::create_directory(work_ / "shared");
    write_bytes(work_ / "shared/list.xlsx", "old");
    const auto rights = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(work_ / "shared/list.xlsx", rights);
    fs::create_symlink("shared/list.xlsx", work_ / "link.xlsx");

    const CliResult r = run({"--settings", SAMPLE_SETTINGS, "-o", path("link.xlsx"), sample()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(work_ / "link.xlsx"));
    EXPECT_EQ(fs::read_symlink(work_ / "link.xlsx"), "shared/list.xlsx");
    EXPECT_EQ(read_workbook(work_ / "shared/list.xlsx").at("max_row"), 159);
    EXPECT_EQ(fs::status(work_ / "shared/list.xlsx").permissions(), rights);
    EXPECT_EQ(entries(work_ / "shared"), std::vector<std::string>{"list.xlsx"});
}

// A replaced workbook keeps its owner and group where the system allows, as editors do;
// where it does not, the file is not taken from another user. Runs as root, to make
// files of other users, and runs the extractor as one of them.
class ExtractSaveOwner : public ExtractSave {
protected:
    static constexpr uid_t USER = 64101;
    static constexpr uid_t OTHER_USER = 64102;
    static constexpr gid_t GROUP = 64100;

    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "making files of other users needs root";
        fs::permissions(scratch_.path(), fs::perms::all);
        fs::permissions(work_, fs::perms::all);
    }
    std::string old_file(uid_t owner, gid_t group, fs::perms rights)
    {
        write_bytes(work_ / "list.xlsx", "old");
        EXPECT_EQ(::chown(path("list.xlsx").c_str(), owner, group), 0);
        fs::permissions(work_ / "list.xlsx", rights);
        return path("list.xlsx");
    }
    // The extractor run as USER, a member of GROUP.
    CliResult run_as_user(const std::vector<std::string>& args)
    {
        std::vector<std::string> as_user = {"--settings", SAMPLE_SETTINGS};
        as_user.insert(as_user.end(), args.begin(), args.end());
        std::string command = "setpriv --reuid=" + std::to_string(USER) + " --regid=" + std::to_string(USER)
                              + " --groups=" + std::to_string(GROUP) + " " + shell_quote(KORVANE_EXTRACT_EXE);
        for (const auto& arg : as_user)
            command += " " + shell_quote(arg);
        command += " >" + shell_quote(path("out.txt")) + " 2>" + shell_quote(path("err.txt"));
        const int raw = std::system(command.c_str());
        CliResult result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_bytes(work_ / "out.txt"),
                         read_bytes(work_ / "err.txt")};
        fs::remove(work_ / "out.txt");
        fs::remove(work_ / "err.txt");
        return result;
    }
    struct stat status_of(const std::string& file) const
    {
        struct stat st { };
        EXPECT_EQ(::stat(file.c_str(), &st), 0);
        return st;
    }
};

TEST_F(ExtractSaveOwner, TheAdministratorKeepsAUsersFileTheirs)
{
    const std::string list = old_file(USER, GROUP, fs::perms::owner_read | fs::perms::owner_write);
    const CliResult r = run({"--settings", SAMPLE_SETTINGS, "-o", list, sample()});
    ASSERT_EQ(r.status, 0) << r.err;
    const struct stat st = status_of(list);
    EXPECT_EQ(st.st_uid, USER);
    EXPECT_EQ(st.st_gid, GROUP);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(read_workbook(list).at("max_row"), 159);
}

TEST_F(ExtractSaveOwner, AGroupMemberKeepsTheGroupOfTheAdministratorsFile)
{
    const std::string list = old_file(0, GROUP, fs::perms(0664));
    const std::string input = sample();
    const CliResult r = run_as_user({"-o", list, input});
    ASSERT_EQ(r.status, 0) << r.err;
    const struct stat st = status_of(list);
    EXPECT_EQ(st.st_gid, GROUP) << "the group's members keep the file";
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_EQ(read_workbook(list).at("max_row"), 159);
}

TEST_F(ExtractSaveOwner, AnotherUsersFileIsNotTakenFromThem)
{
    const std::string list = old_file(OTHER_USER, GROUP, fs::perms(0666));
    const std::string input = sample();
    const CliResult r = run_as_user({"-o", list, input});
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_EQ(r.err, "エラー: 保存先のファイルは別のユーザー (uid " + std::to_string(OTHER_USER)
                         + ") のもので、所有者を引き継げないため置き換えません: " + list
                         + " (Operation not permitted)\n");
    EXPECT_EQ(status_of(list).st_uid, OTHER_USER);
    EXPECT_EQ(read_bytes(work_ / "list.xlsx"), "old");
    EXPECT_EQ(entries(work_), (std::vector<std::string>{"list.xlsx", "panel.pdf"}));
}

// A folder the user may not search, or not write: the system's own reason, not a guess at
// the kind of file.
TEST_F(ExtractSaveOwner, AFolderWithoutPermissionIsNamedWithTheSystemsReason)
{
    const std::string input = sample();
    fs::create_directory(work_ / "closed");
    fs::permissions(work_ / "closed", fs::perms::none);
    fs::create_directory(work_ / "read_only");
    fs::permissions(work_ / "read_only", fs::perms(0555));
    const CliResult closed = run_as_user({"-o", path("closed/o.xlsx"), input});
    EXPECT_EQ(closed.status, 2);
    EXPECT_EQ(closed.err, "エラー: 保存先を調べられません: " + path("closed/o.xlsx") + " (Permission denied)\n");
    const CliResult read_only = run_as_user({"-o", path("read_only/o.xlsx"), input});
    EXPECT_EQ(read_only.status, 2);
    EXPECT_EQ(read_only.err, "エラー: 保存先のフォルダに一時ファイルを作れません: " + path("read_only/o.xlsx")
                                 + " (Permission denied)\n");
}

TEST_F(ExtractSave, AnOutputNameNearTheFileSystemLimitIsWritten)
{
    const std::string name = std::string(250, 'n') + ".xlsx"; // 255 bytes, the usual limit
    const CliResult r = run({"--settings", SAMPLE_SETTINGS, "-o", path(name), sample()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(entries(work_), (std::vector<std::string>{name, "panel.pdf"}));
}

// The order of the system calls shows that the new file is on disk before it takes the
// old one's place, and the folder's entry after.
TEST_F(ExtractSave, TheWorkbookIsFlushedBeforeTheRenameAndItsFolderAfter)
{
    if (std::system("command -v strace >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "strace is not installed";
    const fs::path trace = scratch_.path() / "trace.txt";
    // LeakSanitizer, in a sanitizer build, cannot work under a tracer.
    const std::string command =
        "ASAN_OPTIONS=detect_leaks=0 strace -f -y -e trace=fsync,fdatasync,rename,renameat,renameat2 -o "
        + shell_quote(trace.string()) + " " + shell_quote(KORVANE_EXTRACT_EXE) + " --settings "
        + shell_quote(SAMPLE_SETTINGS) + " -o " + shell_quote(path("o.xlsx")) + " " + shell_quote(sample())
        + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        GTEST_SKIP() << "strace cannot trace here";

    std::vector<std::string> calls;
    std::istringstream lines(read_bytes(trace));
    for (std::string line; std::getline(lines, line);)
        if (line.find("sync(") != std::string::npos || line.find("rename") != std::string::npos)
            calls.push_back(line.substr(line.find_first_not_of(' ', line.find(' ')))); // without the pid
    ASSERT_EQ(calls.size(), 3u) << read_bytes(trace);
    EXPECT_NE(calls[0].find("sync("), std::string::npos) << calls[0];
    EXPECT_NE(calls[0].find("/.korvane-save-"), std::string::npos) << calls[0];
    EXPECT_EQ(calls[1].rfind("rename", 0), 0u) << calls[1];
    EXPECT_NE(calls[1].find(path("o.xlsx")), std::string::npos) << calls[1];
    EXPECT_NE(calls[2].find("<" + work_.string() + ">) = 0"), std::string::npos) << calls[2];
}

TEST_F(ExtractSave, ValuesReadOtherThanWrittenAreWarnedOfOncePerKeyAndReadAsBefore)
{
    const std::string settings = path("s.json");
    std::ofstream(settings) << R"({"profiles": {"盤": {"use_area2": "true", "noise_threshold": 80,
        "a1_addr_min": "NaN", "a1_addr_max": "Infinity", "a1_y_tol": null, "a2_addr_min": "NaN"}},
        "last_used": "盤"})";
    const std::string input = sample();
    const CliResult r = run({"--settings", settings, "-o", path("o.xlsx"), input});
    // The values as they are read, written as they should be: the same result.
    std::ofstream(path("clean.json")) << R"({"profiles": {"盤": {"use_area2": false, "noise_threshold": "80",
        "a1_addr_min": "0", "a1_addr_max": "0", "a1_y_tol": "25", "a2_addr_min": "NaN"}}, "last_used": "盤"})";
    const CliResult clean = run({"--settings", path("clean.json"), "-o", path("o.xlsx"), input});
    EXPECT_EQ(clean.err, "");
    EXPECT_EQ(r.status, clean.status);
    EXPECT_EQ(r.out, clean.out);
    const std::string file = " (設定ファイル: " + settings + ")\n";
    EXPECT_EQ(
        r.err,
        "警告: プロファイル \"盤\" の noise_threshold の値 80 は文字列ではないため、\"80\" として使います" + file
            + "警告: プロファイル \"盤\" の a1_addr_min の値 \"NaN\" は数として読めないため、0 を使います" + file
            + "警告: プロファイル \"盤\" の a1_addr_max の値 \"Infinity\" は数として読めないため、0 を使います" + file
            + "警告: プロファイル \"盤\" の a1_y_tol の値 null は文字列ではないため、既定の \"25\" を使います" + file
            + "警告: プロファイル \"盤\" の use_area2 の値 \"true\" は true でも false でもないため、false "
              "を使います"
            + file);

    // A last_used that names no profile: the defaults, and one line that says so.
    std::ofstream(settings, std::ios::trunc) << R"({"profiles": {"A": {}}, "last_used": "Z"})";
    const CliResult missing = run({"--settings", settings, "-o", path("o.xlsx"), input});
    EXPECT_EQ(
        missing.err.rfind("警告: last_used の \"Z\" という名前のプロファイルはないため、既定値を使います" + file, 0),
        0u)
        << missing.err;
    EXPECT_EQ(missing.err.find("警告", 1), std::string::npos) << missing.err;
}

// Ctrl-C, SIGTERM, SIGHUP or SIGQUIT in the middle of a run: the usual error status, and nothing left
// beside the drawing (the temporary file of an interrupted save included, which
// tests/settings/test_interrupt_cleanup.cpp catches in the act).
TEST_F(ExtractSave, AnInterruptedRunExitsWithTheErrorStatusAndLeavesNothing)
{
    DrawingSetOptions options;
    options.pages = 1500; // read in a second or more, long enough to be caught reading
    write_drawing(work_ / "big.pdf", make_drawing_set(options));
    write_bytes(work_ / "s.json", sample_settings_json());
    const fs::path err = scratch_.path() / "err.txt";

    // SIGHUP: a closed terminal or a dropped remote session; SIGQUIT: Ctrl-\.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        // The last run's lines must not pass for this one's.
        fs::remove(err);
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int out = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, STDERR_FILENO);
            ::execl(KORVANE_EXTRACT_EXE, KORVANE_EXTRACT_EXE, "--settings", path("s.json").c_str(), "-o",
                    path("big_LIST.xlsx").c_str(), path("big.pdf").c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Once a page line is out, the program is reading and its handler in place.
        int status = 0;
        bool ended = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!ended && read_bytes(err).find("解析中") == std::string::npos
               && std::chrono::steady_clock::now() < deadline)
            ended = ::waitpid(pid, &status, WNOHANG) == pid;
        ASSERT_FALSE(ended) << "the run ended before it could be interrupted";
        ::kill(pid, signal);
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << "signal " << signal << ", status " << status;
        EXPECT_EQ(entries(work_), (std::vector<std::string>{"big.pdf", "s.json"})) << "signal " << signal;
    }
}

} // namespace
} // namespace korvane::test
