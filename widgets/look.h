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

// The colours of the form's controls. Every text stands 4.5:1 against what it is drawn
// on, and every control's outline 3:1 against the card and the panels, in every state
// (test_look_contrast).

/// The panels of the card's columns.
inline constexpr const char* PANEL_FILL = "#0A0A0A";
/// The toolkit's text, where a control has no colour of its own.
inline constexpr const char* TOOLKIT_TEXT = "#DCE4EE";
/// A dark control: the profile box, the area tabs, the browse button.
inline constexpr const char* DARK_FILL = "#27272A";
/// The outline of a control without a fill of its own to stand out with: entries, the
/// log, the profile box, tabs, the check box, a dark button; and a disabled button's
/// dashed edge.
inline constexpr const char* CONTROL_EDGE = "#71717A";
/// A button's ring when it has focus, unless its look gives one.
inline constexpr const char* FOCUS_RING = "#FFFFFF";
/// A disabled button: dark, with a dashed edge and dimmed but readable text.
inline constexpr const char* DISABLED_FILL = DARK_FILL;
inline constexpr const char* DISABLED_TEXT = "#A1A1AA";
/// The chosen area tab.
inline constexpr const char* TAB_CHOSEN_FILL = "#2563EB";
/// The area-2 check box's text and its ticked box.
inline constexpr const char* SWITCH_COLOUR = "#10B981";

/// A button's colours. A filled button's fill is its outline, so a fill and its hover
/// both stand 3:1 against the card and the panels, and its text 4.5:1 on both.
struct ButtonLook {
    const char* fill = nullptr; // nullptr: transparent
    const char* hover = nullptr;
    const char* text = nullptr; // nullptr: TOOLKIT_TEXT
    const char* hover_text = nullptr; // nullptr: as `text`
    const char* border = nullptr; // nullptr: no border
    const char* focus = nullptr; // the focus ring; nullptr: FOCUS_RING
};

inline constexpr ButtonLook SAVE_BUTTON{.fill = "#047857", .hover = "#037052", .text = "#FFFFFF"};
inline constexpr ButtonLook NEW_BUTTON{.fill = "#2563EB", .hover = "#2158D8", .text = "#FFFFFF"};
inline constexpr ButtonLook DELETE_BUTTON{.fill = "#DC2626", .hover = "#C42020", .text = "#FFFFFF"};
inline constexpr ButtonLook BROWSE_BUTTON{.fill = DARK_FILL, .hover = "#3F3F46", .border = CONTROL_EDGE};
inline constexpr ButtonLook CALIBRATE_BUTTON{.fill = "#7C3AED", .hover = "#7437E9", .text = "#FFFFFF"};
inline constexpr ButtonLook SELECTOR_BUTTON{.fill = "#047857", .hover = "#037052", .text = "#FFFFFF"};
inline constexpr ButtonLook PREVIEW_BUTTON{
    .hover = "#1E3A8A", .text = "#3B82F6", .hover_text = "#FFFFFF", .border = "#3B82F6"};
inline constexpr ButtonLook RUN_BUTTON{
    .fill = COLOR_ACCENT, .hover = "#D4D4D8", .text = "#000000", .focus = THEME_BLUE};

/// Every button look of the form.
inline constexpr ButtonLook BUTTON_LOOKS[] = {SAVE_BUTTON,      NEW_BUTTON,      DELETE_BUTTON,  BROWSE_BUTTON,
                                              CALIBRATE_BUTTON, SELECTOR_BUTTON, PREVIEW_BUTTON, RUN_BUTTON};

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
