#include "platform/interrupt_cleanup.h"

#include "platform/console_output.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <string>

#ifdef _WIN32
#include "platform/windows_api.h"
#else
#include <csignal>
#include <unistd.h>
#endif

namespace korvane {

namespace {

using Char = std::filesystem::path::value_type;

// The handler may only read memory that was in place before the signal, so the paths
// live in fixed slots; a few suffice, since a program saves one file at a time.
constexpr std::size_t SLOT_COUNT = 16;
constexpr std::size_t PATH_CAPACITY = 4096;

struct Slot {
    std::atomic<bool> taken{false};
    std::atomic<bool> ready{false}; // the path is complete
    std::array<Char, PATH_CAPACITY> path{};
};

std::array<Slot, SLOT_COUNT> slots;
std::atomic<int> status_on_interrupt{2};

constexpr char INTERRUPTED[] = "\nエラー: 中断しました\n";

void remove_registered()
{
    for (Slot& slot : slots) {
        if (!slot.ready.load())
            continue;
#ifdef _WIN32
        DeleteFileW(slot.path.data());
#else
        ::unlink(slot.path.data());
#endif
    }
}

#ifdef _WIN32
BOOL WINAPI on_console_event(DWORD)
{
    remove_registered();
    write_error_now(INTERRUPTED);
    ExitProcess(static_cast<UINT>(status_on_interrupt.load()));
}
#else
extern "C" void on_signal(int)
{
    remove_registered();
    write_error_now(INTERRUPTED);
    ::_exit(status_on_interrupt.load());
}
#endif

} // namespace

void remove_temp_files_on_interrupt(int exit_status)
{
    status_on_interrupt = exit_status;
#ifdef _WIN32
    SetConsoleCtrlHandler(on_console_event, TRUE);
#else
    struct sigaction action { };
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    // A closed terminal or a dropped remote session (SIGHUP) and Ctrl-\ (SIGQUIT) end
    // a save as surely as Ctrl-C does.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        // A signal ignored by whoever started us (nohup, a shell's background job) stays so.
        struct sigaction old { };
        if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
    }
#endif
}

int remove_on_interrupt(const std::filesystem::path& file)
{
    const auto& text = file.native();
    if (text.size() >= PATH_CAPACITY)
        return -1;
    for (std::size_t i = 0; i < SLOT_COUNT; ++i) {
        bool expected = false;
        if (!slots[i].taken.compare_exchange_strong(expected, true))
            continue;
        std::copy(text.begin(), text.end(), slots[i].path.begin());
        slots[i].path[text.size()] = Char{};
        slots[i].ready = true;
        return static_cast<int>(i);
    }
    return -1;
}

void keep_on_interrupt(int slot)
{
    if (slot < 0)
        return;
    slots[static_cast<std::size_t>(slot)].ready = false;
    slots[static_cast<std::size_t>(slot)].taken = false;
}

} // namespace korvane
