// The two operations that build and fill one entry of the form.

#include "ui/form_widgets.h"
#include "ui/main_window.h"

#include <QLineEdit>

namespace korvane {

QLineEdit* Korvane::create_input(QWidget* grid_frame, const QString& label_text, const QString& initial_text, int row,
                                 int column)
{
    return form::make_labelled_entry(grid_frame, label_text, initial_text, row, column);
}

void Korvane::update_entry(QLineEdit* entry, const QString& value)
{
    entry->setText(value);
}

void Korvane::update_entry(QLineEdit* entry, long long value)
{
    entry->setText(QString::number(value));
}

} // namespace korvane
