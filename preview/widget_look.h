#pragma once

#include <QFont>
#include <QString>

class QBoxLayout;
class QWidget;

namespace korvane::look {

/// "Meiryo UI" at a size in pixels, as every text of the program is set.
QFont text_font(int pixels, bool bold = false);

/// Fills the widget's background with a colour ("#111111") or nothing ("transparent").
void set_background(QWidget* widget, const QString& colour);

/// Sets the colour of the widget's text.
void set_text_colour(QWidget* widget, const QString& colour);

/// Adds the widget with `pad` pixels on each side along the layout's direction;
/// neighbours' pads add up.
void add_padded(QBoxLayout* layout, QWidget* widget, int pad, int stretch = 0);

} // namespace korvane::look
