#pragma once

// Kills a save in a child process at chosen points: at the entry of its k-th system call
// (deterministic: every change a save makes to the file system is a system call, so
// trying every k tries every state the files can be left in), or after a delay.

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

namespace korvane::test {

enum class SaveEnd { killed, completed };

namespace detail {

// The child: quiet standard output, then the save, then out without exit handlers.
[[noreturn]] inline void run_save(const std::function<void()>& save, bool traced)
{
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    if (traced) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            ::_exit(3);
        ::raise(SIGSTOP); // the parent starts counting here
    }
    save();
    ::_exit(0);
}

} // namespace detail

/// Runs `save` in a child to its end. Throws std::runtime_error when the child fails.
inline void save_to_end(const std::function<void()>& save)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("cannot fork");
    if (pid == 0)
        detail::run_save(save, false);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the save's child failed, status " + std::to_string(status));
}

/// True when this process may trace its children (some containers forbid it).
inline bool tracing_permitted()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) == 0 ? 0 : 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// Runs `save` in a child and kills it as it enters its `k`-th system call (1-based);
/// gives completed when the save ended before that. The child inherits everything the
/// caller prepared. Throws std::runtime_error when tracing fails.
inline SaveEnd save_killed_at_call(const std::function<void()>& save, int k)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("cannot fork");
    if (pid == 0)
        detail::run_save(save, true);

    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFSTOPPED(status))
        throw std::runtime_error("the traced child did not stop");
    ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    int entries = 0;
    bool inside = false;
    long pass_signal = 0;
    for (;;) {
        if (::ptrace(PTRACE_SYSCALL, pid, nullptr, reinterpret_cast<void*>(pass_signal)) != 0)
            throw std::runtime_error("cannot resume the traced child");
        pass_signal = 0;
        ::waitpid(pid, &status, 0);
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                throw std::runtime_error("the save's child failed, status " + std::to_string(status));
            return SaveEnd::completed;
        }
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            pass_signal = WSTOPSIG(status); // a signal of the child's own
            continue;
        }
        // Stops alternate between entering and leaving a call.
        inside = !inside;
        if (inside && ++entries == k) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return SaveEnd::killed;
        }
    }
}

/// Runs `save` in a child and kills it after `delay`, unless it ended before.
inline SaveEnd save_killed_after(const std::function<void()>& save, std::chrono::microseconds delay)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("cannot fork");
    if (pid == 0)
        detail::run_save(save, false);
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL); // a child that has ended stays until reaped, so this is safe
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        return SaveEnd::killed;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return SaveEnd::completed;
    throw std::runtime_error("the save's child failed, status " + std::to_string(status));
}

} // namespace korvane::test
