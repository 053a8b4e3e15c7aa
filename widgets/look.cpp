/*
 * Makes the shared fonts, recolours widgets, measures contrast and pads widgets in a box layout.
 * The colour setters change a copy of the widget's palette and set it back, so its other roles
 * survive.
 */
#include "widgets/look.h"

#include <QBoxLayout>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace korvane::look {

namespace {

QFont font_of(const char* family, int pixels, bool bold)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

QFont text_font(int pixels, bool bold)
{
    return font_of(TEXT_FAMILY, pixels, bold);
}

QFont entry_font(int pixels, bool bold)
{
    return font_of(ENTRY_FAMILY, pixels, bold);
}

void set_background(QWidget* widget, const QString& colour)
{
    // The palette keeps its old colour; only the filling stops.
    if (colour == "transparent") {
        widget->setAutoFillBackground(false);
        return;
    }
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, QColor(colour));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void set_text_colour(QWidget* widget, const QString& colour)
{
    QPalette palette = widget->palette();
    // Labels draw with WindowText and push buttons with ButtonText, so both are set.
    palette.setColor(QPalette::WindowText, QColor(colour));
    palette.setColor(QPalette::ButtonText, QColor(colour));
    widget->setPalette(palette);
}

namespace {

// A colour's relative luminance: its sRGB channels made linear, weighted as the eye
// sees them.
double luminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

} // namespace

double contrast_ratio(const QColor& one, const QColor& other)
{
    // The braced list makes minmax return values; with two plain arguments it would return
    // references to temporaries that are gone by the next line.
    const auto [dark, light] = std::minmax({luminance(one), luminance(other)});
    // For #808080 on black the luminances are about 0.216 and 0, so 0.266 / 0.05 gives about 5.3.
    return (light + 0.05) / (dark + 0.05);
}

void add_padded(QBoxLayout* layout, QWidget* widget, int pad, int stretch)
{
    layout->addSpacing(pad);
    layout->addWidget(widget, stretch);
    layout->addSpacing(pad);
}

} // namespace korvane::look
