// The look's colours can be read: every text stands 4.5:1 against what it is drawn on,
// and every control's outline 3:1 against the surfaces it stands on (the card and the
// panels), in every state: normal, hover (which is also how a pressed button looks),
// focus, disabled, unticked and ticked.

#include "widgets/look.h"

#include <gtest/gtest.h>

#include <QColor>

namespace korvane::look {
namespace {

constexpr double TEXT_CONTRAST = 4.5;
constexpr double OUTLINE_CONTRAST = 3;
const char* const SURFACES[] = {COLOR_CARD, PANEL_FILL};

double contrast(const char* one, const char* other)
{
    return contrast_ratio(QColor(QString::fromLatin1(one)), QColor(QString::fromLatin1(other)));
}

void expect_text(const char* what, const char* text, const char* back)
{
    EXPECT_GE(contrast(text, back), TEXT_CONTRAST) << what << ": " << text << " on " << back;
}

void expect_outline(const char* what, const char* outline)
{
    for (const char* surface : SURFACES)
        EXPECT_GE(contrast(outline, surface), OUTLINE_CONTRAST) << what << ": " << outline << " on " << surface;
}

TEST(LookContrast, TheContrastRatioIsWcags)
{
    EXPECT_DOUBLE_EQ(contrast("#000000", "#FFFFFF"), 21);
    EXPECT_DOUBLE_EQ(contrast("#FFFFFF", "#000000"), 21);
    EXPECT_DOUBLE_EQ(contrast("#777777", "#777777"), 1);
    // The faults this look had: black on the hovered run button, the unticked box.
    EXPECT_NEAR(contrast("#000000", "#144870"), 2.2, 0.05);
    EXPECT_NEAR(contrast("#343638", "#0A0A0A"), 1.6, 0.05);
}

TEST(LookContrast, EveryButtonInEveryState)
{
    for (const ButtonLook& button : BUTTON_LOOKS) {
        const char* text = button.text ? button.text : TOOLKIT_TEXT;
        const char* hover_text = button.hover_text ? button.hover_text : text;
        ASSERT_TRUE(button.hover);
        // A button without a fill shows its text on the surface, and its border as outline.
        if (button.fill) {
            expect_text("button", text, button.fill);
        } else {
            for (const char* surface : SURFACES)
                expect_text("button without fill", text, surface);
        }
        expect_text("hovered button", hover_text, button.hover);
        if (button.border) {
            expect_outline("button's border", button.border);
        } else {
            ASSERT_TRUE(button.fill);
            expect_outline("button's fill", button.fill);
            expect_outline("hovered button's fill", button.hover);
        }
        expect_outline("focus ring", button.focus ? button.focus : FOCUS_RING);
    }
    expect_text("disabled button", DISABLED_TEXT, DISABLED_FILL);
    expect_outline("disabled button's edge", CONTROL_EDGE);
}

TEST(LookContrast, EntriesListsTabsAndTheCheckBox)
{
    // Entries and the log: white on black, outlined, blue with focus.
    expect_text("entry", COLOR_TEXT_MAIN, COLOR_BG);
    expect_outline("entry's edge", CONTROL_EDGE);
    EXPECT_GE(contrast(CONTROL_EDGE, COLOR_BG), OUTLINE_CONTRAST);
    expect_outline("focused entry's edge", THEME_BLUE);
    // The profile box and its list, whose highlight stands out from the list.
    expect_text("profile box", TOOLKIT_TEXT, DARK_FILL);
    expect_text("profile list", TOOLKIT_TEXT, COLOR_BG);
    expect_text("highlighted name", COLOR_TEXT_MAIN, THEME_BLUE);
    EXPECT_GE(contrast(THEME_BLUE, COLOR_BG), OUTLINE_CONTRAST);
    // The area tabs.
    expect_text("tab", COLOR_TEXT_MAIN, DARK_FILL);
    expect_text("chosen tab", COLOR_TEXT_MAIN, TAB_CHOSEN_FILL);
    expect_outline("chosen tab", TAB_CHOSEN_FILL);
    // The area-2 check box: its text, its empty box and its ticked box.
    expect_text("check box", SWITCH_COLOUR, PANEL_FILL);
    expect_outline("unticked box", CONTROL_EDGE);
    expect_outline("ticked box", SWITCH_COLOUR);
    // Labels.
    for (const char* label : {COLOR_TEXT_MAIN, COLOR_TEXT_SUB, COLOR_ACCENT})
        for (const char* surface : SURFACES)
            expect_text("label", label, surface);
}

} // namespace
} // namespace korvane::look
