#include "platform/console_output.h"

#include "platform/windows_api.h"

#include <algorithm>
#include <iostream>
#include <streambuf>
#include <string>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace korvane {

namespace {

bool continues_sequence(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The bytes of the sequence that `lead` starts, or 1 for a byte that starts none.
std::size_t sequence_length(unsigned char lead)
{
    if (lead >= 0xF0 && lead <= 0xF7)
        return 4;
    if (lead >= 0xE0)
        return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

#ifdef _WIN32
// Whether the handle is a console, and if so its mode.
bool console_mode(HANDLE handle, DWORD& mode)
{
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

// Writes UTF-16 text to a console in full; what the console refuses is lost, as a
// console write to a closed window would be.
void write_console(HANDLE console, const wchar_t* text, std::size_t length)
{
    while (length > 0) {
        DWORD written = 0;
        const DWORD part = static_cast<DWORD>(std::min<std::size_t>(length, 8192));
        if (!WriteConsoleW(console, text, part, &written, nullptr) || written == 0)
            return;
        text += written;
        length -= written;
    }
}

// A stream buffer that converts complete UTF-8 sequences to UTF-16 for the console
// whenever the stream is flushed (std::cerr after every output, std::cout at a line's
// std::endl and at exit).
class ConsoleBuffer final : public std::streambuf {
public:
    explicit ConsoleBuffer(HANDLE console)
        : console_(console)
    {
    }

protected:
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            pending_ += traits_type::to_char_type(c);
        return traits_type::not_eof(c);
    }

    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        pending_.append(text, static_cast<std::size_t>(count));
        return count;
    }

    int sync() override
    {
        const std::size_t ready = complete_utf8_length(pending_);
        if (ready == 0)
            return 0;
        const int size = static_cast<int>(ready);
        std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, pending_.data(), size, nullptr, 0)),
                          L'\0');
        MultiByteToWideChar(CP_UTF8, 0, pending_.data(), size, wide.data(), static_cast<int>(wide.size()));
        write_console(console_, wide.data(), wide.size());
        pending_.erase(0, ready);
        return 0;
    }

private:
    HANDLE console_;
    std::string pending_;
};

// One standard stream on a console: its buffer, and what is restored at the end.
struct ConsoleStream {
    std::ostream& stream;
    HANDLE console;
    DWORD mode;
    ConsoleBuffer buffer;
    std::streambuf* previous;

    ConsoleStream(std::ostream& s, HANDLE handle, DWORD old_mode)
        : stream(s)
        , console(handle)
        , mode(old_mode)
        , buffer(handle)
        , previous(s.rdbuf(&buffer))
    {
        // "\r\033[K" redraws the progress line; a console takes it as text unless asked.
        SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    }

    ~ConsoleStream()
    {
        stream.flush();
        stream.rdbuf(previous);
        SetConsoleMode(console, mode);
    }

    ConsoleStream(const ConsoleStream&) = delete;
    ConsoleStream& operator=(const ConsoleStream&) = delete;
};
#endif

} // namespace

#ifdef _WIN32
struct ConsoleOutput::Streams {
    std::unique_ptr<ConsoleStream> out;
    std::unique_ptr<ConsoleStream> err;
};

namespace {

std::unique_ptr<ConsoleStream> on_console(std::ostream& stream, DWORD which)
{
    const HANDLE handle = GetStdHandle(which);
    DWORD mode = 0;
    if (!console_mode(handle, mode))
        return nullptr;
    return std::make_unique<ConsoleStream>(stream, handle, mode);
}

} // namespace

ConsoleOutput::ConsoleOutput()
    : streams_(std::make_unique<Streams>())
{
    streams_->out = on_console(std::cout, STD_OUTPUT_HANDLE);
    streams_->err = on_console(std::cerr, STD_ERROR_HANDLE);
}
#else
struct ConsoleOutput::Streams { };

ConsoleOutput::ConsoleOutput() = default;
#endif

ConsoleOutput::~ConsoleOutput() = default;

void write_error_now(std::string_view text)
{
    text = text.substr(0, complete_utf8_length(text.substr(0, 1024)));
#ifdef _WIN32
    const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    if (DWORD mode = 0; console_mode(handle, mode)) {
        wchar_t wide[1024];
        const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide, 1024);
        write_console(handle, wide, static_cast<std::size_t>(std::max(length, 0)));
        return;
    }
    _write(2, text.data(), static_cast<unsigned>(text.size()));
#else
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, text.data(), text.size());
#endif
}

std::size_t complete_utf8_length(std::string_view text)
{
    // The last sequence starts at most three bytes before the end.
    std::size_t start = text.size();
    for (std::size_t back = 0; back < 4 && start > 0; ++back) {
        --start;
        const auto byte = static_cast<unsigned char>(text[start]);
        if (!continues_sequence(byte))
            return start + sequence_length(byte) > text.size() ? start : text.size();
    }
    // Only continuation bytes at the end: nothing to wait for.
    return text.size();
}

} // namespace korvane
