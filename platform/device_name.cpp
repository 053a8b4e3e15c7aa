/*
 * Cuts the file name at its first dot, trims and upper-cases what is left, and compares it with
 * fixed names: "Com1 .pdf" becomes "COM1".
 */
#include "platform/device_name.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace korvane {

bool is_windows_device_name(const std::filesystem::path& path)
{
    const std::u32string name = path.filename().u32string();
    std::u32string base = name.substr(0, name.find(U'.'));
    // For an empty or all-blank base the search gives npos, and npos + 1 wraps to 0, so everything
    // is erased and nothing matches.
    base.erase(base.find_last_not_of(U" .") + 1);
    std::transform(base.begin(), base.end(), base.begin(),
                   [](char32_t c) { return c >= U'a' && c <= U'z' ? static_cast<char32_t>(c - U'a' + U'A') : c; });
    static constexpr std::array<std::u32string_view, 6> WHOLE = {U"CON", U"PRN", U"AUX", U"NUL", U"CONIN$", U"CONOUT$"};
    if (std::find(WHOLE.begin(), WHOLE.end(), base) != WHOLE.end())
        return true;
    constexpr std::u32string_view DIGITS = U"0123456789\u00B9\u00B2\u00B3";
    return base.size() == 4 && (base.starts_with(U"COM") || base.starts_with(U"LPT"))
           && DIGITS.find(base[3]) != std::u32string_view::npos;
}

} // namespace korvane
