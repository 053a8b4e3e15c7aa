#pragma once

// Runs a piece of work in a child process, so that a crash or a hang in it becomes a
// test failure with a name instead of the end of the test program.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <typeinfo>

namespace korvane::test {

/// A time limit for reading a file in a child process that only a hang reaches: far
/// beyond what any file needs, also under the sanitizers on a busy machine, where ctest
/// runs as many OCR-heavy reads side by side as there are cores (a damaged sample read by
/// OCR took 178 s there, a third-party file beside them 86 s).
inline constexpr std::chrono::seconds HANG_LIMIT{600};

/// How the work in a child process ended.
struct ChildOutcome {
    enum class End {
        returned, ///< the work returned; `text` is what it returned
        threw, ///< the work threw; `text` is the exception's kind and message
        crashed, ///< killed by a signal or exited early (a sanitizer report, abort)
        timed_out, ///< still running at the time limit, then killed
    };
    End end = End::crashed;
    std::string text;

    bool finished() const { return end == End::returned || end == End::threw; }
};

inline const char* describe(ChildOutcome::End end)
{
    switch (end) {
    case ChildOutcome::End::returned:
        return "returned";
    case ChildOutcome::End::threw:
        return "threw";
    case ChildOutcome::End::crashed:
        return "crashed";
    case ChildOutcome::End::timed_out:
        return "timed out";
    }
    return "?";
}

namespace detail {

inline void write_all(int fd, const std::string& text)
{
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

// The child reports "R<text>" or "T<kind>: <message>" and leaves without running any
// exit handler of the test program.
[[noreturn]] inline void run_child(int fd, const std::function<std::string()>& work)
{
    std::string report;
    try {
        report = "R" + work();
    } catch (const std::exception& e) {
        report = std::string("T") + typeid(e).name() + ": " + e.what();
    } catch (...) {
        report = "Tunknown exception";
    }
    write_all(fd, report);
    ::_exit(0);
}

} // namespace detail

/// Runs `work` in a forked child and waits for it at most `limit`; a child still running
/// then is killed. The parent must have no threads of its own running (forking copies
/// only the calling thread). Throws std::runtime_error when it cannot fork.
inline ChildOutcome run_in_child(const std::function<std::string()>& work, std::chrono::milliseconds limit)
{
    int fds[2];
    if (::pipe(fds) != 0)
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
        ::close(fds[0]);
        detail::run_child(fds[1], work);
    }
    ::close(fds[1]);

    const auto deadline = std::chrono::steady_clock::now() + limit;
    const auto left_ms = [&] {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
    };
    std::string report;
    bool timed_out = false;
    for (;;) {
        pollfd pfd{fds[0], POLLIN, 0};
        const int ready = ::poll(&pfd, 1, left_ms());
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            timed_out = true;
            break;
        }
        char buffer[65536];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        report.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);

    int status = 0;
    while (!timed_out && ::waitpid(pid, &status, WNOHANG) == 0) {
        if (left_ms() == 0)
            timed_out = true;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (timed_out) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return {ChildOutcome::End::timed_out, "no end within " + std::to_string(limit.count()) + " ms"};
    }
    if (WIFSIGNALED(status))
        return {ChildOutcome::End::crashed, std::string("signal ") + strsignal(WTERMSIG(status))};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || report.empty())
        return {ChildOutcome::End::crashed, "exit status " + std::to_string(WEXITSTATUS(status))};
    const bool returned = report.front() == 'R';
    return {returned ? ChildOutcome::End::returned : ChildOutcome::End::threw, report.substr(1)};
}

} // namespace korvane::test
