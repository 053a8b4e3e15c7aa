// The two area tabs with their sixteen coordinate inputs, and the two operations
// that build and fill one entry.

#include "ui/form_widgets.h"
#include "ui/main_window.h"
#include "ui/palette.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace korvane {

using form::pack;

namespace {

// One of the eight coordinate inputs of an area tab, with its member in each area.
struct AreaInput {
    QLineEdit* Korvane::*area1;
    QLineEdit* Korvane::*area2;
    const char* name; // the member name of area 1
    bool y_grid;
    int row;
    int column;
    const char* label;
    const char* initial_text;
};

constexpr AreaInput AREA_INPUTS[] = {
    {&Korvane::addr_min, &Korvane::a2_addr_min, "addr_min", false, 0, 0, "アドレス始", ""},
    {&Korvane::addr_max, &Korvane::a2_addr_max, "addr_max", false, 0, 1, "アドレス終", ""},
    {&Korvane::comm_min, &Korvane::a2_comm_min, "comm_min", false, 1, 0, "コメント始", ""},
    {&Korvane::comm_max, &Korvane::a2_comm_max, "comm_max", false, 1, 1, "コメント終", ""},
    {&Korvane::y_min, &Korvane::a2_y_min, "y_min", true, 0, 0, "上部カット", ""},
    {&Korvane::y_max, &Korvane::a2_y_max, "y_max", true, 0, 1, "下部カット", ""},
    {&Korvane::y_tol_up, &Korvane::a2_y_tol_up, "y_tol_up", true, 1, 0, "上方向探索 (px)", "10"},
    {&Korvane::y_tol, &Korvane::a2_y_tol, "y_tol", true, 1, 1, "下方向探索 (px)", "25"},
};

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

} // namespace

void Korvane::build_area_tab(QWidget* page, int area)
{
    auto* column = form::column_layout(page);
    const QString prefix = area == 1 ? QStringLiteral("a1_") : QStringLiteral("a2_");
    if (area == 2) {
        chk_area2 = new QCheckBox(QStringLiteral("列2（サブ領域）をスキャンする"), page);
        chk_area2->setObjectName(QStringLiteral("chk_area2"));
        chk_area2->setFont(form::text_font(12, true));
        chk_area2->setStyleSheet(QStringLiteral("QCheckBox#chk_area2 { color: #10B981; border: 2px solid transparent;"
                                                " border-radius: 6px; padding: 2px 6px; }"
                                                "QCheckBox#chk_area2:focus { border-color: %1; }")
                                     .arg(QLatin1String(THEME_BLUE)));
        chk_area2->setChecked(false);
        pack(column, chk_area2, {.top = 5, .bottom = 10});
    }
    pack(column, make_group_label(page, prefix + "x_label", QStringLiteral("X座標（横方向）")),
         {.top = area == 1 ? 5 : 0, .bottom = 2});
    QFrame* x_grid = make_grid_frame(page, prefix + "x_grid");
    pack(column, x_grid, {.fill = true});
    pack(column, make_group_label(page, prefix + "y_label", QStringLiteral("Y座標＆コメント探索範囲")),
         {.top = 10, .bottom = 2});
    QFrame* y_grid = make_grid_frame(page, prefix + "y_grid");
    pack(column, y_grid, {.fill = true});
    column->addStretch(1);

    for (const AreaInput& input : AREA_INPUTS) {
        QLineEdit* entry = create_input(input.y_grid ? y_grid : x_grid, QString::fromUtf8(input.label),
                                        QString::fromUtf8(input.initial_text), input.row, input.column);
        const QString name = (area == 1 ? QString() : QStringLiteral("a2_")) + QLatin1String(input.name);
        entry->setObjectName(name);
        entry->parentWidget()->findChild<QLabel*>()->setObjectName(name + QStringLiteral("_label"));
        this->*(area == 1 ? input.area1 : input.area2) = entry;
    }
}

QLineEdit* Korvane::create_input(QWidget* grid_frame, const QString& label_text, const QString& initial_text, int row,
                                 int column)
{
    auto* grid = static_cast<QGridLayout*>(grid_frame->layout());
    QFrame* frame = form::make_frame(grid_frame, "input_frame");
    frame->setContentsMargins(10, 2, 10, 2);
    grid->addWidget(frame, row, column);
    grid->setColumnStretch(column, 1);

    auto* stack = form::column_layout(frame);
    stack->addWidget(form::make_label(frame, "input_label", label_text, form::text_font(11), COLOR_TEXT_SUB));
    QLineEdit* entry = form::make_entry(frame, "input_entry", form::entry_font(13, true), initial_text);
    entry->setFixedHeight(30);
    stack->addWidget(entry);
    return entry;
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
