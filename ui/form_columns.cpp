// Building the form's two columns: the file, calibration and device panels on the
// left, the tab view and the tool buttons on the right. The
// tabs' contents are built in form_inputs.cpp.

#include "ui/area_tab.h"
#include "ui/form_widgets.h"
#include "ui/main_window.h"
#include "widgets/look.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace korvane {

using form::pack;
using form::pack_in_row;

namespace {

// Given to each column on its inner side only, so two of these make up the space between the
// columns: 10 + 10 = 20.
constexpr int COLUMN_GAP = 10;

// The selectors are tied to the object name "tabs", which build_right_column sets; renaming the
// widget there would leave it unstyled. The border is 2px in every state and only its colour
// changes, so a tab keeps its size when it is selected or focused. Only the outer corners of the
// first and last tab are rounded, which makes the row look like one bar.
QString tabs_style()
{
    return QStringLiteral(
               "QTabWidget#tabs::pane { background: transparent; border: none; }"
               "QTabWidget#tabs::tab-bar { alignment: center; }"
               "QTabWidget#tabs > QWidget, QTabWidget#tabs QStackedWidget > QWidget { background: transparent; }"
               "QTabWidget#tabs QTabBar::tab { background: %1; color: %2; padding: 4px 12px;"
               " border: 2px solid %3; margin: 0; }"
               "QTabWidget#tabs QTabBar::tab:selected { background: %4; border-color: %4; }"
               "QTabWidget#tabs QTabBar::tab:selected:focus { border-color: %5; }"
               "QTabWidget#tabs QTabBar::tab:first { border-top-left-radius: 6px; border-bottom-left-radius: 6px; }"
               "QTabWidget#tabs QTabBar::tab:last { border-top-right-radius: 6px; border-bottom-right-radius: 6px; }")
        .arg(QLatin1String(look::DARK_FILL), QLatin1String(COLOR_TEXT_MAIN), QLatin1String(look::CONTROL_EDGE),
             QLatin1String(look::TAB_CHOSEN_FILL), QLatin1String(look::FOCUS_RING));
}

// The 50 × 28 entry of the page number and of the noise threshold.
QLineEdit* make_small_entry(QWidget* parent, const QString& name, const QString& text = QString())
{
    QLineEdit* entry = form::make_entry(parent, name, form::entry_font(12, true), text);
    entry->setFixedSize(50, 28);
    return entry;
}

} // namespace

// Creates the two column frames first, because the builders called below use them as parents and
// lay out their contents inside them.
void Korvane::build_columns(QWidget* content)
{
    cols_frame = form::make_frame(content, "cols_frame");
    auto* row = form::row_layout(cols_frame);
    left_col = form::make_frame(cols_frame, "left_col");
    right_col = form::make_panel(cols_frame, "right_col");
    // Both columns get the same weight of 1, so neither is favoured when the window's width
    // changes.
    pack_in_row(row, left_col, 0, COLUMN_GAP, 1);
    pack_in_row(row, right_col, COLUMN_GAP, 0, 1);
    build_left_column();
    build_right_column();
    // The cast is unchecked: `content` must already have a box layout when this function is
    // called.
    pack(static_cast<QBoxLayout*>(content->layout()), cols_frame, {.x = 10, .top = 5, .bottom = 5, .fill = true});
}

// Works in three steps: create the panel frames, let each builder fill its own, then pack them.
// The builders need their frame to exist, and the order of the pack calls decides the order from
// top to bottom.
void Korvane::build_left_column()
{
    auto* column = form::column_layout(left_col);
    file_frame = form::make_panel(left_col, "file_frame");
    calib_group = form::make_panel(left_col, "calib_group");
    prefix_frame = form::make_panel(left_col, "prefix_frame");
    build_file_panel();
    build_calibration_panel();
    build_device_panel();
    pack(column, file_frame, {.bottom = 15, .fill = true});
    pack(column, calib_group, {.bottom = 15, .fill = true});
    pack(column, prefix_frame, {.fill = true});
    // The stretch takes the spare height, so the panels stay together at the top when the right
    // column is taller.
    column->addStretch(1);
}

// Needs file_frame. The label and the list are kept as members because their contents change with
// the choice, while the icon never does and stays local.
void Korvane::build_file_panel()
{
    auto* column = form::column_layout(file_frame);
    auto* icon = form::make_label(file_frame, "file_icon_label", QStringLiteral("📂"), form::text_font(30));
    pack(column, icon, {.top = 15});
    file_label = form::make_label(file_frame, "file_label", QStringLiteral("PDFを選択、またはここにドロップ"),
                                  form::text_font(13), COLOR_TEXT_SUB);
    pack(column, file_label, {.top = 5, .bottom = 10});
    // Several chosen PDFs are listed by name; the one chosen here is what the tools show.
    file_list = new QListWidget(file_frame);
    file_list->setObjectName(QStringLiteral("file_list"));
    file_list->setFont(form::text_font(11));
    // Caps the list so that many PDFs scroll inside it rather than stretching the column.
    file_list->setMaximumHeight(110);
    file_list->setStyleSheet(
        QStringLiteral("QListWidget { background: %1; color: %2; border: 1px solid %3; }")
            .arg(QLatin1String(COLOR_BG), QLatin1String(COLOR_TEXT_MAIN), QLatin1String(COLOR_BORDER)));
    // Hidden from the start, as nothing has been chosen yet.
    file_list->hide();
    // The row is -1 when the list has no current item, for example after it is cleared. The upper
    // check covers a list and a selected_paths that differ in length for a moment; in both cases
    // the last selected path is kept.
    connect(file_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < selected_paths.size())
            selected_path = selected_paths.at(row);
    });
    pack(column, file_list, {.x = 20, .bottom = 10, .fill = true});
    browse_btn = form::make_button(file_frame, "browse_btn", QStringLiteral("参照"), look::BROWSE_BUTTON);
    browse_btn->setFixedSize(120, 35);
    connect(browse_btn, &QPushButton::clicked, this, &Korvane::select_file);
    pack(column, browse_btn, {.bottom = 15});
}

void Korvane::build_calibration_panel()
{
    auto* column = form::column_layout(calib_group);
    pg_input_frame = form::make_frame(calib_group, "pg_input_frame");
    auto* row = form::row_layout(pg_input_frame);
    pack_in_row(row,
                form::make_label(pg_input_frame, "pg_label", QStringLiteral("推測参照ページ:"), form::text_font(11),
                                 COLOR_TEXT_SUB),
                5, 5);
    // Starts at page 1, while the noise entry built by the same helper starts empty.
    calib_page_entry = make_small_entry(pg_input_frame, "calib_page_entry", QStringLiteral("1"));
    pack_in_row(row, calib_page_entry, 5, 5);
    pack(column, pg_input_frame, {.top = 15, .bottom = 5});

    // Its command, auto_calibrate, is connected with the other tools' buttons.
    auto_btn = form::make_button(calib_group, "auto_btn", QStringLiteral("✨ 自動キャリブレーション (AI推測)"),
                                 look::CALIBRATE_BUTTON);
    // Set after make_button, so this larger bold font replaces the one the button was made with.
    auto_btn->setFont(form::text_font(14, true));
    auto_btn->setFixedHeight(50);
    pack(column, auto_btn, {.x = 15, .top = 5, .bottom = 15, .fill = true});
}

// Takes both captions from the profile table, so the wording is kept in one place. The keys
// "prefixes" and "noise_threshold" must stay in that table, because the looked-up field is used
// here without a null check.
void Korvane::build_device_panel()
{
    auto* column = form::column_layout(prefix_frame);
    pack(column,
         form::make_label(prefix_frame, "prefix_label", form::qt_text(field_for_key("prefixes")->label),
                          form::text_font(12, true), COLOR_TEXT_MAIN),
         {.top = 15, .bottom = 5});
    prefix_entry = form::make_entry(prefix_frame, "prefix_entry", form::entry_font(15, true));
    prefix_entry->setFixedHeight(45);
    pack(column, prefix_entry, {.x = 20, .bottom = 10, .fill = true});

    // A frame of its own keeps the caption, the entry and the percent sign on one line inside the
    // panel's vertical layout.
    noise_frame = form::make_frame(prefix_frame, "noise_frame");
    auto* row = form::row_layout(noise_frame);
    pack_in_row(row,
                form::make_label(noise_frame, "noise_label", form::qt_text(field_for_key("noise_threshold")->label),
                                 form::text_font(11), COLOR_TEXT_SUB),
                5, 5);
    noise_entry = make_small_entry(noise_frame, "noise_entry");
    pack_in_row(row, noise_entry, 5, 5);
    // The sign is a separate label and not part of the entry's text. It is added without the side
    // margins of the other two, so it sits close to the number.
    row->addWidget(
        form::make_label(noise_frame, "percent_label", QStringLiteral("%"), form::text_font(11), COLOR_TEXT_SUB));
    pack(column, noise_frame, {.bottom = 15});
}

void Korvane::build_right_column()
{
    auto* column = form::column_layout(right_col);
    tabs = new QTabWidget(right_col);
    tabs->setObjectName(QStringLiteral("tabs"));
    tabs->setStyleSheet(tabs_style());
    // Turns off the base line that Qt draws along the tab bar, which would show against the
    // transparent pane.
    tabs->tabBar()->setDrawBase(false);
    // Areas count from 1: area 1 gets the 【列1】 title and anything else the 【列2】 title, so raising
    // the limit also needs a new title.
    for (int area = 1; area <= 2; ++area) {
        // Made without a parent; addTab hands the page to the tab view, which then owns it.
        auto* page = new AreaTab(area);
        take_area_entries(*page, area);
        tabs->addTab(page, area == 1 ? QStringLiteral("【列1】 メイン領域") : QStringLiteral("【列2】 サブ領域"));
    }
    // Only the tab view is packed to grow, so it takes the spare height and the buttons stay below
    // it; this column therefore needs no stretch at its end.
    pack(column, tabs, {.x = 10, .top = 5, .bottom = 5, .fill = true, .grow = true});

    // Their commands, open_mouse_selector and show_preview, are connected with the tools.
    mouse_btn = form::make_button(right_col, "mouse_btn",
                                  QStringLiteral("🖱️ マウスで領域を指定する (手動補正)"),
                                  look::SELECTOR_BUTTON);
    mouse_btn->setFont(form::text_font(13, true));
    mouse_btn->setFixedHeight(40);
    // No margin below, as the preview button brings its own 15 above; a value here would widen the
    // gap.
    pack(column, mouse_btn, {.x = 20, .top = 10, .bottom = 0, .fill = true});

    preview_btn =
        form::make_button(right_col, "preview_btn", QStringLiteral("スキャン領域をスポットライト表示（プレビュー）"),
                          look::PREVIEW_BUTTON);
    preview_btn->setFont(form::text_font(12, true));
    preview_btn->setFixedHeight(35);
    pack(column, preview_btn, {.x = 20, .top = 15, .bottom = 15, .fill = true});
}

} // namespace korvane
