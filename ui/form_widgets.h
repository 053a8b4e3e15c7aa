#pragma once

// Small builders for the form: fonts, labels, frames, buttons and entries with the
// looks of the form tables, and the packing of widgets with the tables' spacings.

#include "widgets/look.h"

#include <QString>

#include <string_view>

class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace korvane::form {

/// A text of the program's own tables (UTF-8) as Qt holds it.
QString qt_text(std::string_view utf8);

/// Where a widget goes in a column that stacks from top to bottom: `x` on both sides,
/// `top` above and `bottom` below; `fill` takes the full width (else it is centred),
/// `grow` also takes spare height.
struct Pack {
    int x = 0;
    int top = 0;
    int bottom = 0;
    bool fill = false;
    bool grow = false;
};

void pack(QBoxLayout* column, QWidget* widget, const Pack& place);
/// Adds a widget to a row that runs left to right, with gaps on its left and right.
void pack_in_row(QBoxLayout* row, QWidget* widget, int left, int right, int stretch = 0);

/// A layout on the widget that stacks from top to bottom, without margins or spacing.
QVBoxLayout* column_layout(QWidget* widget);
/// A layout on the widget that runs left to right, without margins or spacing.
QHBoxLayout* row_layout(QWidget* widget);

using look::entry_font;
using look::text_font;

/// A label; without a colour it keeps the toolkit's text colour.
QLabel* make_label(QWidget* parent, const QString& name, const QString& text, const QFont& font,
                   const char* color = nullptr);
/// A frame without background or border.
QFrame* make_frame(QWidget* parent, const QString& name);
/// Takes the frame's background and border away.
void make_transparent(QFrame* frame);
/// A panel: look::PANEL_FILL, corner radius 10, border 1 in COLOR_BORDER.
QFrame* make_panel(QWidget* parent, const QString& name);
/// Shows a panel as the place where a dragged file would go (a dashed blue border on a
/// blue tint), or as usual.
void highlight_panel(QFrame* panel, bool on);

using look::ButtonLook;
/// A button in `look`, with a ring when it has focus and a dark, dashed look when disabled.
QPushButton* make_button(QWidget* parent, const QString& name, const QString& text, const ButtonLook& look);

/// An entry under its label in a frame of its own, put into the grid of `grid_frame` at
/// row and column; the column takes its share of the width.
QLineEdit* make_labelled_entry(QWidget* grid_frame, const QString& label_text, const QString& initial_text, int row,
                               int column);

/// An entry with text centred, background COLOR_BG, border COLOR_BORDER (THEME_BLUE
/// while it has focus), text COLOR_TEXT_MAIN.
QLineEdit* make_entry(QWidget* parent, const QString& name, const QFont& font, const QString& text = QString());
/// The 50 × 28 entry of a number in a row: the calibration page, the noise threshold.
QLineEdit* make_small_entry(QWidget* parent, const QString& name, const QString& text = QString());

} // namespace korvane::form
