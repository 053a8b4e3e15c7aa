// An interrupted save removes its temporary file and ends with the error status.

#include "platform/atomic_file.h"
#include "platform/interrupt_cleanup.h"

#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

constexpr int INTERRUPTED_STATUS = 2;

// A child that starts a save of `target`, writes part of it and waits; the parent sends
// `signal` once the temporary file exists. Returns the child's wait status.
int interrupted_save(const fs::path& target, int signal)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        remove_temp_files_on_interrupt(INTERRUPTED_STATUS);
        AtomicFile file(target);
        write_bytes(file.temp_path(), "half a workbook");
        [[maybe_unused]] const auto written = ::write(ready[1], "r", 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    const bool started = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    if (started)
        ::kill(pid, signal);
    else
        ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return started ? status : -1;
}

class InterruptedSave : public testing::TestWithParam<int> { };

TEST_P(InterruptedSave, RemovesTheTemporaryFileAndExitsWithTheErrorStatus)
{
    TempDir dir;
    write_bytes(dir.path() / "list.xlsx", "old");
    const int status = interrupted_save(dir.path() / "list.xlsx", GetParam());
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself: " << status;
    EXPECT_EQ(WEXITSTATUS(status), INTERRUPTED_STATUS);
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"list.xlsx"});
    EXPECT_EQ(read_bytes(dir.path() / "list.xlsx"), "old");
}

// SIGHUP: a closed terminal or a dropped remote session; SIGQUIT: Ctrl-\.
INSTANTIATE_TEST_SUITE_P(Signals, InterruptedSave, testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

TEST(InterruptCleanup, ForgetsWhatIsNoLongerAtRisk)
{
    TempDir dir;
    const fs::path kept = dir.path() / "kept";
    write_bytes(kept, "x");
    const int slot = remove_on_interrupt(kept);
    ASSERT_GE(slot, 0);
    keep_on_interrupt(slot);
    // The slot is free for the next file, and the forgotten one is not removed with it.
    const pid_t pid = ::fork();
    if (pid == 0) {
        remove_temp_files_on_interrupt(INTERRUPTED_STATUS);
        ::raise(SIGTERM);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == INTERRUPTED_STATUS) << status;
    EXPECT_TRUE(fs::exists(kept));
}

TEST(InterruptCleanup, ASignalIgnoredFromTheStartStaysIgnored)
{
    // As nohup, or a shell starting a background job, leaves the program.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGINT, SIG_IGN);
        remove_temp_files_on_interrupt(INTERRUPTED_STATUS);
        ::raise(SIGINT);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

} // namespace
} // namespace korvane::test
