/*
 * Goes once through PROFILE_FIELDS and builds an input for each field placed in this panel,
 * stacked in table order. The field's place picks one of two builders, which add their widgets to
 * the column and return the entry. The constructor then registers that entry with FormFields and
 * adds it to the Tab order.
 */
#include "ui/device_panel.h"

#include "settings/profile_fields.h"
#include "ui/form_fields.h"
#include "ui/form_widgets.h"
#include "widgets/look.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace korvane {

using form::pack;
using form::pack_in_row;

namespace {

// Names are built from the field's name, not its key: "noise" with "_entry" gives "noise_entry".
// Code that looks widgets up by object name depends on these suffixes.
QString widget_name(const ProfileField& field, const char* suffix)
{
    return form::qt_text(field.name) + QLatin1String(suffix);
}

// The bold label over an entry as wide as the panel.
QLineEdit* add_line(QFrame* panel, QBoxLayout* column, const ProfileField& field)
{
    pack(column,
         form::make_label(panel, widget_name(field, "_label"), form::qt_text(field.label), form::text_font(12, true),
                          COLOR_TEXT_MAIN),
         {.top = 15, .bottom = 5});
    QLineEdit* entry = form::make_entry(panel, widget_name(field, "_entry"), form::entry_font(15, true));
    entry->setFixedHeight(45);
    pack(column, entry, {.x = 20, .bottom = 10, .fill = true});
    return entry;
}

// A centred row of label, short entry and unit.
QLineEdit* add_row(QFrame* panel, QBoxLayout* column, const ProfileField& field)
{
    // The row has a frame of its own, so label, entry and unit enter the panel's column as one
    // item.
    QFrame* frame = form::make_frame(panel, widget_name(field, "_frame"));
    auto* row = form::row_layout(frame);
    pack_in_row(row,
                form::make_label(frame, widget_name(field, "_label"), form::qt_text(field.label), form::text_font(11),
                                 COLOR_TEXT_SUB),
                5, 5);
    QLineEdit* entry = form::make_small_entry(frame, widget_name(field, "_entry"));
    pack_in_row(row, entry, 5, 5);
    // The unit is optional, and a null pointer means that the row ends with the entry.
    if (field.unit != nullptr)
        row->addWidget(form::make_label(frame, form::qt_text(field.unit->name), form::qt_text(field.unit->text),
                                        form::text_font(11), COLOR_TEXT_SUB));
    pack(column, frame, {.bottom = 15});
    return entry;
}

} // namespace

DevicePanel::DevicePanel(FormFields& fields, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("prefix_frame"));
    form::highlight_panel(this, false);
    auto* column = form::column_layout(this);
    for (const ProfileField& field : PROFILE_FIELDS) {
        // Stays null only for fields placed elsewhere, and those leave through the continue before
        // the entry is registered.
        QLineEdit* entry = nullptr;
        if (field.place == FormPlace::device_line)
            entry = add_line(this, column, field);
        else if (field.place == FormPlace::device_row)
            entry = add_row(this, column, field);
        else
            continue;
        fields.add_entry(field, entry);
        focus_order_.append(entry);
    }
}

} // namespace korvane
