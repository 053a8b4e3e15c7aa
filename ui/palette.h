#pragma once

// The six colours of the window's look, shared by every Part that draws.

namespace korvane {

inline constexpr const char* COLOR_BG = "#000000";
inline constexpr const char* COLOR_CARD = "#111111";
inline constexpr const char* COLOR_ACCENT = "#FAFAFA";
inline constexpr const char* COLOR_TEXT_MAIN = "#FFFFFF";
inline constexpr const char* COLOR_TEXT_SUB = "#A1A1AA";
inline constexpr const char* COLOR_BORDER = "#3F3F46";

} // namespace korvane
