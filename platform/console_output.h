#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace korvane {

/// While it lives, std::cout and std::cerr show their UTF-8 text on a Windows console
/// whatever the console's code page (932 on a Japanese system), through the console's
/// UTF-16 interface, and the console reads the escape sequences that redraw the
/// progress line. The console's code page and modes are left as they were found, so the
/// programs run after this one in the same console see no change. A stream redirected
/// to a file or a pipe, and every stream on other systems, gets the UTF-8 bytes as they
/// are.
class ConsoleOutput final {
public:
    ConsoleOutput();
    ~ConsoleOutput();
    ConsoleOutput(const ConsoleOutput&) = delete;
    ConsoleOutput& operator=(const ConsoleOutput&) = delete;

private:
    struct Streams;
    std::unique_ptr<Streams> streams_;
};

/// Writes UTF-8 text to the error stream at once, shown as ConsoleOutput shows it.
/// Allocates nothing, so an interrupt handler may call it; text beyond 1024 bytes is cut.
void write_error_now(std::string_view text);

/// The length of the longest start of `text` that does not end inside a UTF-8 sequence:
/// what a console can be given now, the rest waiting for the bytes that complete it.
std::size_t complete_utf8_length(std::string_view text);

} // namespace korvane
