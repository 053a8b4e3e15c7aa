/*
 * Checks which paths count as Windows device names, with one list that must match and one that
 * must not.
 */
#include "platform/device_name.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace korvane {
namespace {

std::filesystem::path path_of(const char* utf8)
{
    // char8_t input is read as UTF-8 on every platform; plain char would use the native narrow
    // encoding.
    return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(utf8)));
}

TEST(WindowsDeviceName, IsTheBaseNameInAnyCaseWithAnySuffix)
{
    for (const char* name :
         {"CON", "CON.xlsx", "folder/con.pdf", "nul", "NUL.tar.gz", "Aux .xlsx", "PRN.", "prn ", "COM1", "com9.pdf",
          "COM0", "LPT1", "lpt5.xlsx", "COM\u00B9", "LPT\u00B3.pdf", "CONIN$", "conout$.txt"})
        EXPECT_TRUE(is_windows_device_name(path_of(name))) << name;
    // The last component decides: folder/con.pdf matches, CON/panel.pdf does not.
    for (const char* name : {"CONSOLE.xlsx", "COM10", "COM", "LPT.xlsx", "NULL.pdf", "盤CON.xlsx", ".CON",
                             "CON/panel.pdf", "COMA", "C0N.pdf", "panel.CON", ""})
        EXPECT_FALSE(is_windows_device_name(path_of(name))) << name;
}

} // namespace
} // namespace korvane
