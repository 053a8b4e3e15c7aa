/*
 * Builds the page of one scan area from PROFILE_FIELDS, so a table row for that area becomes an
 * input without further code here. The constructor first lays out the fixed parts from top to
 * bottom: the switch in area 2, then a heading and an empty grid for x, and the same for y. A
 * second pass over the table fills the grids. The switch and the entries go to FormFields with
 * their field and onto the focus list as they are made, so creation order is also Tab order.
 */
#include "ui/area_tab.h"

#include "settings/profile_fields.h"
#include "ui/form_fields.h"
#include "ui/form_widgets.h"
#include "widgets/look.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace korvane {

using form::pack;

namespace {

QLabel* make_group_label(QWidget* parent, const QString& name, const QString& text)
{
    return form::make_label(parent, name, text, form::text_font(11, true), COLOR_TEXT_SUB);
}

QFrame* make_grid_frame(QWidget* parent, const QString& name)
{
    QFrame* frame = form::make_frame(parent, name);
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    return frame;
}

// The object name and the selectors in the style sheet must match, or the box loses this look. The
// two-pixel border is transparent until focus colours it, so gaining focus does not shift the
// text.
QCheckBox* make_area_switch(QWidget* parent, const ProfileField& field)
{
    auto* box = new QCheckBox(form::qt_text(field.label), parent);
    box->setObjectName(QStringLiteral("chk_area2"));
    box->setFont(form::text_font(12, true));
    // The box is drawn here, not by the toolkit, whose unticked box hardly stood out
    // from the panel (1.6:1); ticked, it is filled.
    box->setStyleSheet(QStringLiteral("QCheckBox#chk_area2 { color: %2; border: 2px solid transparent;"
                                      " border-radius: 6px; padding: 2px 6px; }"
                                      "QCheckBox#chk_area2:focus { border-color: %1; }"
                                      "QCheckBox#chk_area2::indicator { width: 12px; height: 12px;"
                                      " border: 2px solid %3; border-radius: 3px; background: %4; }"
                                      "QCheckBox#chk_area2::indicator:checked { border-color: %2; background: %2; }")
                           .arg(QLatin1String(THEME_BLUE), QLatin1String(look::SWITCH_COLOUR),
                                QLatin1String(look::CONTROL_EDGE), QLatin1String(look::PANEL_FILL)));
    box->setChecked(false);
    return box;
}

// The entry's name: the field's key, without "a1_" in area 1.
QString entry_name(const ProfileField& field)
{
    // An area 1 key must begin with "a1_", since three characters are cut off unchecked:
    // "a1_addr_min" becomes "addr_min", while "a2_addr_min" stays whole.
    const std::string_view key = field.area == 1 ? field.key.substr(3) : field.key;
    return QString::fromLatin1(key.data(), qsizetype(key.size()));
}

} // namespace

AreaTab::AreaTab(int area, FormFields& fields, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tab_area%1").arg(area));
    auto* column = form::column_layout(this);
    const QString prefix = area == 1 ? QStringLiteral("a1_") : QStringLiteral("a2_");
    if (area == 2) {
        for (const ProfileField& field : PROFILE_FIELDS) {
            if (field.place != FormPlace::area_switch)
                continue;
            QCheckBox* box = make_area_switch(this, field);
            pack(column, box, {.top = 5, .bottom = 10});
            fields.add_switch(field, box);
            focus_order_.append(box);
        }
    }
    pack(column, make_group_label(this, prefix + "x_label", QStringLiteral("X座標（横方向）")),
         {.top = area == 1 ? 5 : 0, .bottom = 2});
    QFrame* x_grid = make_grid_frame(this, prefix + "x_grid");
    pack(column, x_grid, {.fill = true});
    pack(column, make_group_label(this, prefix + "y_label", QStringLiteral("Y座標＆コメント探索範囲")),
         {.top = 10, .bottom = 2});
    QFrame* y_grid = make_grid_frame(this, prefix + "y_grid");
    pack(column, y_grid, {.fill = true});
    // The stretch takes the spare height and keeps the grids at the top.
    column->addStretch(1);

    // Each grid takes its inputs two a row, in the table's order.
    int x_count = 0;
    int y_count = 0;
    for (const ProfileField& field : PROFILE_FIELDS) {
        if (field.area != area)
            continue;
        // A field of this area that is not placed in the x grid lands in the y grid, whatever its
        // place.
        const bool in_x = field.place == FormPlace::x_grid;
        const int cell = in_x ? x_count++ : y_count++;
        // Row and column follow from the grid's own count: its fourth input, cell 3, goes to row
        // 1, column 1.
        QLineEdit* entry = form::make_labelled_entry(in_x ? x_grid : y_grid, form::qt_text(field.label),
                                                     form::qt_text(field.default_text), cell / 2, cell % 2);
        entry->setObjectName(entry_name(field));
        // This takes the first label under the entry's parent, so each entry needs a parent that
        // holds no label but its own.
        entry->parentWidget()->findChild<QLabel*>()->setObjectName(entry_name(field) + QStringLiteral("_label"));
        fields.add_entry(field, entry);
        focus_order_.append(entry);
    }
}

} // namespace korvane
