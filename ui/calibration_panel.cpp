/*
 * Lays out the page entry above the calibration button and passes a click on as the panel's own
 * signal. The panel neither reads the page number nor starts anything itself: whoever handles the
 * signal asks page_text() for the input.
 */
#include "ui/calibration_panel.h"

#include "ui/form_widgets.h"
#include "widgets/look.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace korvane {

using form::pack;
using form::pack_in_row;

CalibrationPanel::CalibrationPanel(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("calib_group"));
    form::highlight_panel(this, false);
    auto* column = form::column_layout(this);
    QFrame* page_row = form::make_frame(this, "pg_input_frame");
    auto* row = form::row_layout(page_row);
    pack_in_row(
        row,
        form::make_label(page_row, "pg_label", QStringLiteral("推測参照ページ:"), form::text_font(11), COLOR_TEXT_SUB),
        5, 5);
    page_entry_ = form::make_small_entry(page_row, "calib_page_entry", QStringLiteral("1"));
    pack_in_row(row, page_entry_, 5, 5);
    pack(column, page_row, {.top = 15, .bottom = 5});

    QPushButton* button = form::make_button(this, "auto_btn", QStringLiteral("✨ 自動キャリブレーション (AI推測)"),
                                            look::CALIBRATE_BUTTON);
    button->setFont(form::text_font(14, true));
    button->setFixedHeight(50);
    // Signal to signal: the checked flag that clicked carries is dropped, as calibrate_clicked
    // takes no argument.
    connect(button, &QPushButton::clicked, this, &CalibrationPanel::calibrate_clicked);
    pack(column, button, {.x = 15, .top = 5, .bottom = 15, .fill = true});
    calibrate_button_ = button;
}

QString CalibrationPanel::page_text() const
{
    // Nothing is checked here, so the caller must expect an empty text or one that is not a
    // number.
    return page_entry_->text();
}

QList<QWidget*> CalibrationPanel::focus_order() const
{
    return {page_entry_, calibrate_button_};
}

} // namespace korvane
