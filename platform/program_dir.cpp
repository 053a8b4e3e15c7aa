#include "platform/program_dir.h"

#include "platform/windows_api.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace korvane {

namespace fs = std::filesystem;

namespace {

// The reason the system gives follows in brackets.
constexpr std::string_view NO_PROGRAM_PATH = "プログラムのあるフォルダが分かりません";

#ifdef _WIN32
fs::path executable_path()
{
    // The path may be longer than MAX_PATH; grow until it fits.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            throw std::runtime_error(std::string(NO_PROGRAM_PATH) + " ("
                                     + std::system_category().message(GetLastError()) + ")");
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}
#elif defined(__linux__)
fs::path executable_path()
{
    std::error_code ec;
    fs::path path = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        throw std::runtime_error(std::string(NO_PROGRAM_PATH) + " (" + ec.message() + ")");
    return path;
}
#else
// Elsewhere only the working directory is known without platform calls.
fs::path executable_path()
{
    return fs::current_path() / "program";
}
#endif

} // namespace

fs::path program_directory()
{
    return executable_path().parent_path();
}

} // namespace korvane
