#pragma once

// The colours of the window's look, shared by everything that draws.

namespace korvane {

inline constexpr const char* COLOR_BG = "#000000";
inline constexpr const char* COLOR_CARD = "#111111";
inline constexpr const char* COLOR_ACCENT = "#FAFAFA";
inline constexpr const char* COLOR_TEXT_MAIN = "#FFFFFF";
inline constexpr const char* COLOR_TEXT_SUB = "#A1A1AA";
inline constexpr const char* COLOR_BORDER = "#3F3F46";

/// The toolkit's blue theme accent: selections and the border of the widget with focus.
inline constexpr const char* THEME_BLUE = "#1F6AA5";

} // namespace korvane
