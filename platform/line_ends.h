#pragma once

#include <string>
#include <string_view>

namespace korvane {

// The files that users open in a text editor (the settings and the log) take the
// system's line ends.
#ifdef _WIN32
inline constexpr std::string_view LINE_END = "\r\n";
#else
inline constexpr std::string_view LINE_END = "\n";
#endif

/// The text with every '\n' written as LINE_END.
inline std::string with_system_line_ends(std::string_view text)
{
    std::string converted;
    converted.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        if (c == '\n')
            converted += LINE_END;
        else
            converted += c;
    }
    return converted;
}

} // namespace korvane
