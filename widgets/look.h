#pragma once

// The look that every window of the program shares: its colours and its fonts.

#include <QColor>
#include <QFont>
#include <QString>

class QBoxLayout;
class QWidget;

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

namespace korvane::look {

/// The Windows fonts of the design: every text, and the entries' digits.
inline constexpr const char* TEXT_FAMILY = "Meiryo UI";
inline constexpr const char* ENTRY_FAMILY = "Consolas";

/// TEXT_FAMILY at a size in pixels, as every text of the program is set.
QFont text_font(int pixels, bool bold = false);

/// ENTRY_FAMILY at a size in pixels.
QFont entry_font(int pixels, bool bold = false);

/// Fills the widget's background with a colour ("#111111") or nothing ("transparent").
void set_background(QWidget* widget, const QString& colour);

/// Sets the colour of the widget's text.
void set_text_colour(QWidget* widget, const QString& colour);

/// The contrast ratio of two colours as WCAG 2 defines it: from 1 (the same
/// luminance) to 21 (black on white), whichever colour is the lighter.
double contrast_ratio(const QColor& one, const QColor& other);

/// Adds the widget with `pad` pixels on each side along the layout's direction;
/// neighbours' pads add up.
void add_padded(QBoxLayout* layout, QWidget* widget, int pad, int stretch = 0);

} // namespace korvane::look
