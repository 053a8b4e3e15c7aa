// What only Windows has, run under Wine by scripts/test-windows.sh: names that are
// devices in every folder, and a file that another program holds open.
#include "platform/atomic_file.h"
#include "platform/windows_api.h"

#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using korvane::write_file_atomically;
using korvane::test::entries;
using korvane::test::read_bytes;
using korvane::test::TempDir;
using korvane::test::write_bytes;

namespace {

std::string utf8(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// The message of the refused save of `content` to `target`, or a failure.
std::string refusal(const fs::path& target)
{
    try {
        write_file_atomically(target, "new");
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    ADD_FAILURE() << "saved to " << utf8(target);
    return {};
}

TEST(WindowsFiles, DeviceNamesAreRefusedWithoutTouchingTheFolder)
{
    TempDir dir;
    for (const char* name : {"CON.xlsx", "nul", "COM1", "Aux .xlsx"}) {
        const fs::path target = dir.path() / fs::path(std::u8string(reinterpret_cast<const char8_t*>(name)));
        const std::string message = refusal(target);
        EXPECT_NE(message.find("デバイス"), std::string::npos) << name << ": " << message;
        EXPECT_NE(message.find(utf8(target)), std::string::npos) << name << ": " << message;
        EXPECT_EQ(entries(dir.path()), std::vector<std::string>{}) << name;
    }
    // Names that only begin like one are files.
    for (const char* name : {"CONSOLE.xlsx", "COM10"}) {
        const fs::path target = dir.path() / fs::path(std::u8string(reinterpret_cast<const char8_t*>(name)));
        write_file_atomically(target, "new");
        EXPECT_EQ(read_bytes(target), "new") << name;
    }
}

// As a spreadsheet program holds the workbook it shows: others may read, not replace.
TEST(WindowsFiles, AFileHeldOpenByAnotherProgramIsNamedAndKept)
{
    TempDir dir;
    const fs::path target = dir.path() / u8"一覧📊.xlsx";
    write_bytes(target, "old");
    const HANDLE held = CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const std::string message = refusal(target);
    CloseHandle(held);
    EXPECT_NE(message.find("他のプログラムが開いている"), std::string::npos) << message;
    EXPECT_NE(message.find(utf8(target)), std::string::npos) << message;
    EXPECT_EQ(read_bytes(target), "old");
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{utf8(target.filename())});
}

} // namespace
