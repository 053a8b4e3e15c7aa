#include "ui/form_widgets.h"

#include "ui/palette.h"

#include <QBoxLayout>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace korvane::form {

namespace {

// The toolkit's look where the tables give none: corner radius and border of
// entries and buttons, and the text of a disabled button.
constexpr int ENTRY_BORDER = 2;
constexpr int CORNER_RADIUS = 6;
constexpr const char* DISABLED_TEXT = "#999999";
constexpr const char* BUTTON_HOVER = "#144870";

QFont font_of(const char* family, int pixels, bool bold)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

void pack(QBoxLayout* column, QWidget* widget, const Pack& place)
{
    column->addSpacing(place.top);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(place.x, 0, place.x, 0);
    row->setSpacing(0);
    if (place.fill) {
        row->addWidget(widget);
    } else {
        row->addStretch();
        row->addWidget(widget);
        row->addStretch();
    }
    column->addLayout(row, place.grow ? 1 : 0);
    column->addSpacing(place.bottom);
}

void pack_in_row(QBoxLayout* row, QWidget* widget, int left, int right, int stretch)
{
    row->addSpacing(left);
    row->addWidget(widget, stretch);
    row->addSpacing(right);
}

QVBoxLayout* column_layout(QWidget* widget)
{
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

QHBoxLayout* row_layout(QWidget* widget)
{
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

QFont text_font(int pixels, bool bold)
{
    return font_of("Meiryo UI", pixels, bold);
}

QFont entry_font(int pixels, bool bold)
{
    return font_of("Consolas", pixels, bold);
}

QLabel* make_label(QWidget* parent, const QString& name, const QString& text, const QFont& font, const char* color)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    if (color)
        label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(QLatin1String(color)));
    return label;
}

QFrame* make_frame(QWidget* parent, const QString& name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: transparent; border: none; }").arg(frame->objectName()));
    return frame;
}

QFrame* make_panel(QWidget* parent, const QString& name)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setStyleSheet(QStringLiteral("QFrame#%1 { background: #0A0A0A; border: 1px solid %2; border-radius: 10px; }")
                             .arg(panel->objectName(), QLatin1String(COLOR_BORDER)));
    return panel;
}

QPushButton* make_button(QWidget* parent, const QString& name, const QString& text, const ButtonLook& look)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    const QString fill = QString::fromLatin1(look.fill ? look.fill : "transparent");
    const QString text_color = QString::fromLatin1(look.text ? look.text : "palette(button-text)");
    const QString border =
        look.border ? QStringLiteral("1px solid %1").arg(QLatin1String(look.border)) : QStringLiteral("none");
    const QString hover = QString::fromLatin1(look.hover ? look.hover : BUTTON_HOVER);
    const QString sheet =
        QStringLiteral("QPushButton { background: %1; color: %2; border: %3;"
                       " border-radius: %4px; padding: 0 8px; }"
                       "QPushButton:hover { background: %5; }"
                       "QPushButton:disabled { color: %6; }")
            .arg(fill, text_color, border, QString::number(CORNER_RADIUS), hover, QLatin1String(DISABLED_TEXT));
    button->setStyleSheet(sheet);
    return button;
}

QLineEdit* make_entry(QWidget* parent, const QString& name, const QFont& font, const QString& text)
{
    auto* entry = new QLineEdit(text, parent);
    entry->setObjectName(name);
    entry->setFont(font);
    entry->setAlignment(Qt::AlignCenter);
    // Files dropped on an entry are for the main window, not text to insert.
    entry->setAcceptDrops(false);
    entry->setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: %2px solid %3; border-radius: %4px;"
                                        " color: #FFFFFF; padding: 0 4px; }")
                             .arg(QLatin1String(COLOR_BG), QString::number(ENTRY_BORDER), QLatin1String(COLOR_BORDER),
                                  QString::number(CORNER_RADIUS)));
    return entry;
}

} // namespace korvane::form
