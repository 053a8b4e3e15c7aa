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

// Every colour of the program's windows is named here once; the other names and the
// windows use the names.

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
inline constexpr const char* FOCUS_RING = COLOR_TEXT_MAIN;
/// A disabled button: dark, with a dashed edge and dimmed but readable text.
inline constexpr const char* DISABLED_FILL = DARK_FILL;
inline constexpr const char* DISABLED_TEXT = COLOR_TEXT_SUB;
/// The blue of the new-profile button and of the chosen area tab.
inline constexpr const char* STRONG_BLUE = "#2563EB";
inline constexpr const char* TAB_CHOSEN_FILL = STRONG_BLUE;
/// The green of the area-2 check box and of the selector's apply button.
inline constexpr const char* EMERALD = "#10B981";
/// The area-2 check box's text and its ticked box.
inline constexpr const char* SWITCH_COLOUR = EMERALD;
/// The green of the buttons that keep what was set: saving a profile, the mouse selector.
inline constexpr const char* KEEP_FILL = "#047857";
inline constexpr const char* KEEP_HOVER = "#037052";
/// The bright blue of the preview button, of a panel that a dragged file would be dropped
/// on, and of the selector's area-1 comment box.
inline constexpr const char* BRIGHT_BLUE = "#3B82F6";
/// A panel that a dragged file would be dropped on: dashed in BRIGHT_BLUE on a blue tint.
inline constexpr const char* DROP_FILL = "#0B1A2E";
inline constexpr const char* DROP_EDGE = BRIGHT_BLUE;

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

inline constexpr ButtonLook SAVE_BUTTON{.fill = KEEP_FILL, .hover = KEEP_HOVER, .text = COLOR_TEXT_MAIN};
inline constexpr ButtonLook NEW_BUTTON{.fill = STRONG_BLUE, .hover = "#2158D8", .text = COLOR_TEXT_MAIN};
inline constexpr ButtonLook DELETE_BUTTON{.fill = "#DC2626", .hover = "#C42020", .text = COLOR_TEXT_MAIN};
inline constexpr ButtonLook BROWSE_BUTTON{.fill = DARK_FILL, .hover = COLOR_BORDER, .border = CONTROL_EDGE};
inline constexpr ButtonLook CALIBRATE_BUTTON{.fill = "#7C3AED", .hover = "#7437E9", .text = COLOR_TEXT_MAIN};
inline constexpr ButtonLook SELECTOR_BUTTON{.fill = KEEP_FILL, .hover = KEEP_HOVER, .text = COLOR_TEXT_MAIN};
inline constexpr ButtonLook PREVIEW_BUTTON{
    .hover = "#1E3A8A", .text = BRIGHT_BLUE, .hover_text = COLOR_TEXT_MAIN, .border = BRIGHT_BLUE};
inline constexpr ButtonLook RUN_BUTTON{.fill = COLOR_ACCENT, .hover = "#D4D4D8", .text = COLOR_BG, .focus = THEME_BLUE};

/// Every button look of the form.
inline constexpr ButtonLook BUTTON_LOOKS[] = {SAVE_BUTTON,      NEW_BUTTON,      DELETE_BUTTON,  BROWSE_BUTTON,
                                              CALIBRATE_BUTTON, SELECTOR_BUTTON, PREVIEW_BUTTON, RUN_BUTTON};

// The toolkit's dark appearance with its blue theme, where a window sets no colour.
inline constexpr const char* TOOLKIT_WINDOW = "#242424";
inline constexpr const char* TOOLKIT_SURFACE = "#2B2B2B";
inline constexpr const char* TOOLKIT_BASE = "#343638";
inline constexpr const char* TOOLKIT_BUTTON = "#3A3A3A";
inline constexpr const char* TOOLKIT_DISABLED_TEXT = "#7A7A7A";
inline constexpr const char* TOOLKIT_PLACEHOLDER = "#9E9E9E";

// The tool windows: the mouse selector, the preview and the legend.
/// The band of the page controls in a tool window's toolbar.
inline constexpr const char* PAGE_GROUP_FILL = "#222222";
/// The edge of the mouse selector's toolbar.
inline constexpr const char* TOOLBAR_EDGE = "#333333";
/// The boxes that the mouse selector draws and the marks of its choices, one per area key.
inline constexpr const char* AREA1_ADDRESS_KEY = "#EF4444";
inline constexpr const char* AREA1_COMMENT_KEY = BRIGHT_BLUE;
inline constexpr const char* AREA2_ADDRESS_KEY = "#EC4899";
inline constexpr const char* AREA2_COMMENT_KEY = "#06B6D4";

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
