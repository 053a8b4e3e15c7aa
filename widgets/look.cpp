#include "widgets/look.h"

#include <QBoxLayout>
#include <QPalette>
#include <QWidget>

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
    palette.setColor(QPalette::WindowText, QColor(colour));
    palette.setColor(QPalette::ButtonText, QColor(colour));
    widget->setPalette(palette);
}

void add_padded(QBoxLayout* layout, QWidget* widget, int pad, int stretch)
{
    layout->addSpacing(pad);
    layout->addWidget(widget, stretch);
    layout->addSpacing(pad);
}

} // namespace korvane::look
