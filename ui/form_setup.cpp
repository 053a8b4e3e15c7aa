// Building the form: the card, the profile bar and the run/progress/log rows. The two
// columns are built in form_columns.cpp and form_inputs.cpp.

#include "ui/activity_log.h"
#include "ui/form_widgets.h"
#include "ui/main_window.h"
#include "widgets/footed_scroll_area.h"
#include "widgets/look.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace korvane {

using form::pack;
using form::pack_in_row;

namespace {

constexpr int CARD_MARGIN = 20;

QString card_style()
{
    return QStringLiteral("QScrollArea#card { background: %1; border: 1px solid %2; border-radius: 15px; }"
                          "QWidget#card_content, QWidget#card_footer { background: transparent; }")
        .arg(QLatin1String(COLOR_CARD), QLatin1String(COLOR_BORDER));
}

// The list opens below the box (combobox-popup: 0), not with the current name over the
// box, where a click would choose it again; its highlight stands out from the list.
QString dropdown_style()
{
    return QStringLiteral("QComboBox#prof_dropdown { background: %5; color: %6;"
                          " border: 2px solid %7; border-radius: 6px; padding: 0 34px 0 8px;"
                          " min-height: 24px; combobox-popup: 0; }"
                          "QComboBox#prof_dropdown:focus { border-color: %1; }"
                          "QComboBox#prof_dropdown::drop-down { subcontrol-origin: padding; subcontrol-position: right;"
                          " width: 28px; background: #3F3F46; border-top-right-radius: 6px;"
                          " border-bottom-right-radius: 6px; }"
                          "QComboBox#prof_dropdown::down-arrow { image: url(:/korvane/dropdown_arrow.png); width: 12px;"
                          " height: 8px; }"
                          "QComboBox#prof_dropdown QAbstractItemView { background: %2; color: %6;"
                          " border: 1px solid %3; outline: none;"
                          " selection-background-color: %1; selection-color: %4; }")
        .arg(QLatin1String(THEME_BLUE), QLatin1String(COLOR_BG), QLatin1String(COLOR_BORDER),
             QLatin1String(COLOR_TEXT_MAIN), QLatin1String(look::DARK_FILL), QLatin1String(look::TOOLKIT_TEXT),
             QLatin1String(look::CONTROL_EDGE));
}

QString progress_style()
{
    return QStringLiteral("QProgressBar#prog_bar { background: %1; border: none; border-radius: 5px; }"
                          "QProgressBar#prog_bar::chunk { background: %2; border-radius: 5px; }")
        .arg(QLatin1String(COLOR_BG), QLatin1String(COLOR_ACCENT));
}

QString log_style()
{
    return QStringLiteral("QPlainTextEdit#log_text { background: %1; color: %2; border: 1px solid %3;"
                          " border-radius: 6px; padding: 4px; }"
                          "QPlainTextEdit#log_text:focus { border: 2px solid %4; padding: 3px; }")
        .arg(QLatin1String(COLOR_BG), QLatin1String(COLOR_TEXT_MAIN), QLatin1String(look::CONTROL_EDGE),
             QLatin1String(THEME_BLUE));
}

} // namespace

void Korvane::setup_ui()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(CARD_MARGIN, CARD_MARGIN, CARD_MARGIN, CARD_MARGIN);
    setCentralWidget(central);

    // The run button, the bar and the log are the card's footer, outside the scrolled
    // form: on a short screen they stay in sight, as a run's only report of a failure is
    // the log.
    auto* scrolled = new FootedScrollArea(central);
    card = scrolled;
    card->setObjectName(QStringLiteral("card"));
    card->setWidgetResizable(true);
    card->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    card->setStyleSheet(card_style());
    card->viewport()->setAutoFillBackground(false);
    // It scrolls to whichever widget takes focus; its own focus would show nothing.
    card->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(card);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("card_content"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    card->setWidget(content);

    heading_label =
        form::make_label(content, "heading_label", QStringLiteral("Korvane"), form::text_font(26), COLOR_ACCENT);
    pack(column, heading_label, {.top = 15, .bottom = 5});
    build_profile_bar(content);
    build_columns(content);

    auto* footer = new QWidget;
    footer->setObjectName(QStringLiteral("card_footer"));
    form::column_layout(footer);
    build_bottom(footer);
    scrolled->set_footer(footer);

    append_to_panel(*log_text, READY_LINE);
    set_tab_order();
}

void Korvane::set_tab_order()
{
    // Top to bottom, left to right: the profile bar, the left column, the tabs (Qt puts
    // their bar in the tab view's place) and their inputs (only the shown tab's are
    // reached), the tools, the run button and the log.
    const QList<QWidget*> order = {
        prof_dropdown, save_btn,    new_btn,   delete_btn,  browse_btn,  calib_page_entry, auto_btn,    prefix_entry,
        noise_entry,   tabs,        chk_area2, addr_min,    addr_max,    comm_min,         comm_max,    y_min,
        y_max,         y_tol_up,    y_tol,     a2_addr_min, a2_addr_max, a2_comm_min,      a2_comm_max, a2_y_min,
        a2_y_max,      a2_y_tol_up, a2_y_tol,  mouse_btn,   preview_btn, run_btn,          log_text};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void Korvane::build_profile_bar(QWidget* content)
{
    prof_frame = form::make_frame(content, "prof_frame");
    auto* row = new QHBoxLayout(prof_frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* label = form::make_label(prof_frame, "prof_label", QStringLiteral("⚙️ 読込設定:"),
                                   form::text_font(13, true), COLOR_TEXT_MAIN);
    pack_in_row(row, label, 0, 10);

    prof_dropdown = new QComboBox(prof_frame);
    prof_dropdown->setObjectName(QStringLiteral("prof_dropdown"));
    prof_dropdown->setFont(form::text_font(13, true));
    prof_dropdown->setStyleSheet(dropdown_style());
    pack_in_row(row, prof_dropdown, 5, 5, 1);
    fill_profile_list();
    show_profile_name(QString::fromStdString(settings.current_profile_name()));
    // activated: only a choice that the user makes runs the switch.
    connect(prof_dropdown, &QComboBox::activated, this,
            [this](int index) { on_profile_change(prof_dropdown->itemText(index)); });

    save_btn = form::make_button(prof_frame, "save_btn", QStringLiteral("上書き保存"), look::SAVE_BUTTON);
    save_btn->setFixedWidth(80);
    new_btn = form::make_button(prof_frame, "new_btn", QStringLiteral("新規"), look::NEW_BUTTON);
    new_btn->setFixedWidth(60);
    delete_btn = form::make_button(prof_frame, "delete_btn", QStringLiteral("削除"), look::DELETE_BUTTON);
    delete_btn->setFixedWidth(60);
    for (QPushButton* button : {save_btn, new_btn, delete_btn}) {
        button->setFixedHeight(28);
        pack_in_row(row, button, 2, 2);
    }
    connect(save_btn, &QPushButton::clicked, this, &Korvane::save_current_profile);
    connect(new_btn, &QPushButton::clicked, this, &Korvane::create_new_profile);
    connect(delete_btn, &QPushButton::clicked, this, &Korvane::delete_profile);

    pack(static_cast<QBoxLayout*>(content->layout()), prof_frame, {.x = 20, .top = 0, .bottom = 15, .fill = true});
}

void Korvane::build_bottom(QWidget* footer)
{
    auto* column = static_cast<QBoxLayout*>(footer->layout());

    // Its command, start_thread, is connected with the tools' buttons.
    run_btn = form::make_button(footer, "run_btn", QStringLiteral("解析してExcel保存"), look::RUN_BUTTON);
    run_btn->setFont(form::text_font(18, true));
    run_btn->setFixedHeight(60);
    run_btn->setEnabled(false);
    pack(column, run_btn, {.x = 40, .top = 25, .bottom = 10, .fill = true});

    prog_bar = new QProgressBar(footer);
    prog_bar->setObjectName(QStringLiteral("prog_bar"));
    prog_bar->setTextVisible(false);
    prog_bar->setRange(0, 100);
    prog_bar->setValue(0);
    prog_bar->setFixedHeight(10);
    prog_bar->setStyleSheet(progress_style());
    pack(column, prog_bar, {.x = 40, .top = 5, .bottom = 5, .fill = true});

    log_text = new QPlainTextEdit(footer);
    log_text->setObjectName(QStringLiteral("log_text"));
    log_text->setFont(form::entry_font(12));
    log_text->setReadOnly(true);
    // Reached by Tab like the rest of the form, so a line can be selected and copied.
    log_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    log_text->setFocusPolicy(Qt::StrongFocus);
    log_text->setAcceptDrops(false);
    log_text->viewport()->setAcceptDrops(false);
    log_text->setFixedHeight(120);
    log_text->setStyleSheet(log_style());
    // The panel's padding is the only margin, so that a last line scrolled to the bottom
    // sits there: the panel scrolls by whole lines, and the margin would cost one.
    log_text->document()->setDocumentMargin(0);
    pack(column, log_text, {.x = 20, .top = 15, .bottom = 20, .fill = true});
}

} // namespace korvane
