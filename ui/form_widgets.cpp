/*
 * Creates the form's widgets and sets them out with exact pixel gaps. Widgets are made with a
 * parent that owns them, so the returned pointers are not for deletion. Frame and panel style
 * sheets select by object name, so the name has to be set before the sheet. The layout builders
 * clear margins and spacing, so the gaps given to pack and pack_in_row are not added to the
 * style's own.
 */
#include "ui/form_widgets.h"

#include "widgets/look.h"

#include <QBoxLayout>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace korvane::form {

namespace {

// The toolkit's look where the tables give none: corner radius and border of entries
// and buttons (their colours are the look's).
constexpr int ENTRY_BORDER = 2;
constexpr int CORNER_RADIUS = 6;

} // namespace

QString qt_text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Puts the widget in a row of its own, which carries the side margins. With x 20, top 10 and
// bottom 5, the column gets 10 pixels, the row with 20 free on each side, then 5 pixels. Gaps of
// neighbours add up: a next top of 10 leaves 15 between the two.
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

// The constructor installs the layout on the widget. A widget holds one layout, so the widget
// passed here, or to row_layout, must not have one yet.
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
    make_transparent(frame);
    return frame;
}

// The selector limits the rule to this frame: QLabel is a QFrame too, so a bare QFrame rule would
// also reach the labels inside.
void make_transparent(QFrame* frame)
{
    frame->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: transparent; border: none; }").arg(frame->objectName()));
}

QFrame* make_panel(QWidget* parent, const QString& name)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    highlight_panel(panel, false);
    return panel;
}

void highlight_panel(QFrame* panel, bool on)
{
    // The highlight's border is as wide as its padding is narrower, so nothing inside moves.
    const QString look = on ? QStringLiteral("background: %1; border: 2px dashed %2; padding: 0px;")
                                  .arg(QLatin1String(look::DROP_FILL), QLatin1String(look::DROP_EDGE))
                            : QStringLiteral("background: %1; border: 1px solid %2; padding: 1px;")
                                  .arg(QLatin1String(look::PANEL_FILL), QLatin1String(COLOR_BORDER));
    panel->setStyleSheet(QStringLiteral("QFrame#%1 { %2 border-radius: 10px; }").arg(panel->objectName(), look));
}

// Null fields of the look fall back before the sheet is built: no fill means transparent, no hover
// means the fill, no hover_text means the normal text colour. With neither hover field set, the
// button does not change under the mouse.
QPushButton* make_button(QWidget* parent, const QString& name, const QString& text, const ButtonLook& look)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    const QString fill = QString::fromLatin1(look.fill ? look.fill : "transparent");
    const QString text_color = QString::fromLatin1(look.text ? look.text : look::TOOLKIT_TEXT);
    const QString hover_text = look.hover_text ? QString::fromLatin1(look.hover_text) : text_color;
    // Every state keeps two pixels of edge, so the text does not move when focus comes.
    const QString edge = look.border
                             ? QStringLiteral("border: 1px solid %1; padding: 1px 9px;").arg(QLatin1String(look.border))
                             : QStringLiteral("border: 2px solid transparent; padding: 0 8px;");
    const QString hover = look.hover ? QString::fromLatin1(look.hover) : fill;
    const QString ring = QString::fromLatin1(look.focus ? look.focus : look::FOCUS_RING);
    // Border and padding have the same sum in each state: 1 + 9 or 2 + 8 pixels at the sides, 1 +
    // 1 or 2 + 0 above and below. Rules of equal weight are settled by order, so the disabled rule
    // comes last to override hover. The single arg call reads %10 as the tenth value, not as %1
    // and a zero.
    const QString sheet =
        QStringLiteral("QPushButton { background: %1; color: %2; %3 border-radius: %4px; }"
                       "QPushButton:hover { background: %5; color: %6; }"
                       "QPushButton:focus { border: 2px solid %7; padding: 0 8px; }"
                       "QPushButton:disabled { background: %8; color: %9; border: 2px dashed %10; padding: 0 8px; }")
            .arg(fill, text_color, edge, QString::number(CORNER_RADIUS), hover, hover_text, ring,
                 QLatin1String(look::DISABLED_FILL), QLatin1String(look::DISABLED_TEXT),
                 QLatin1String(look::CONTROL_EDGE));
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
    // Focus changes the border's colour and not its width, so the text stays in place. The numbers
    // follow the argument list: %6, the text colour, is used before %5.
    entry->setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: %2px solid %3; border-radius: %4px;"
                                        " color: %6; padding: 0 4px; }"
                                        "QLineEdit:focus { border-color: %5; }")
                             .arg(QLatin1String(COLOR_BG), QString::number(ENTRY_BORDER),
                                  QLatin1String(look::CONTROL_EDGE), QString::number(CORNER_RADIUS),
                                  QLatin1String(THEME_BLUE), QLatin1String(COLOR_TEXT_MAIN)));
    return entry;
}

QLineEdit* make_small_entry(QWidget* parent, const QString& name, const QString& text)
{
    QLineEdit* entry = make_entry(parent, name, entry_font(12, true), text);
    entry->setFixedSize(50, 28);
    return entry;
}

// The layout of grid_frame must already be a QGridLayout, since the cast is unchecked. Object
// names repeat from one entry to the next, so callers need the returned pointer to tell them
// apart.
QLineEdit* make_labelled_entry(QWidget* grid_frame, const QString& label_text, const QString& initial_text, int row,
                               int column)
{
    auto* grid = static_cast<QGridLayout*>(grid_frame->layout());
    QFrame* frame = make_frame(grid_frame, "input_frame");
    // The inset is set on the frame because column_layout sets the layout's own margins to 0.
    frame->setContentsMargins(10, 2, 10, 2);
    grid->addWidget(frame, row, column);
    grid->setColumnStretch(column, 1);

    auto* stack = column_layout(frame);
    stack->addWidget(make_label(frame, "input_label", label_text, text_font(11), COLOR_TEXT_SUB));
    QLineEdit* entry = make_entry(frame, "input_entry", entry_font(13, true), initial_text);
    entry->setFixedHeight(30);
    stack->addWidget(entry);
    return entry;
}

} // namespace korvane::form
