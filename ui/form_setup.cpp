// Building the form from its panels: the card, the profile bar, the two columns and the
// run bar in the card's footer; and the order in which Tab reaches their widgets.

#include "ui/activity_log.h"
#include "ui/area_tabs.h"
#include "ui/calibration_panel.h"
#include "ui/device_panel.h"
#include "ui/file_panel.h"
#include "ui/form_widgets.h"
#include "ui/main_window.h"
#include "ui/profile_bar.h"
#include "ui/run_bar.h"
#include "ui/tool_buttons.h"
#include "widgets/footed_scroll_area.h"
#include "widgets/look.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace korvane {

using form::pack;
using form::pack_in_row;

namespace {

constexpr int CARD_MARGIN = 20;
constexpr int COLUMN_GAP = 10;

QString card_style()
{
    return QStringLiteral("QScrollArea#card { background: %1; border: 1px solid %2; border-radius: 15px; }"
                          "QWidget#card_content, QWidget#card_footer { background: transparent; }")
        .arg(QLatin1String(COLOR_CARD), QLatin1String(COLOR_BORDER));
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
    auto* card = new FootedScrollArea(central);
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
    auto* column = form::column_layout(content);
    card->setWidget(content);

    pack(column,
         form::make_label(content, "heading_label", QStringLiteral("Korvane"), form::text_font(26), COLOR_ACCENT),
         {.top = 15, .bottom = 5});
    profile_bar_ = new ProfileBar(content);
    pack(column, profile_bar_, {.x = 20, .top = 0, .bottom = 15, .fill = true});
    connect(profile_bar_, &ProfileBar::profile_chosen, this, &Korvane::on_profile_change);
    connect(profile_bar_, &ProfileBar::save_clicked, this, &Korvane::save_current_profile);
    connect(profile_bar_, &ProfileBar::new_clicked, this, &Korvane::create_new_profile);
    connect(profile_bar_, &ProfileBar::delete_clicked, this, &Korvane::delete_profile);
    fill_profile_list();
    show_profile_name(QString::fromStdString(settings_.current_profile_name()));

    // Tab goes top to bottom, left to right: the profile bar, the left column, the tabs
    // (Qt puts their bar in the tab view's place) and their inputs (only the shown tab's
    // are reached), the tools, the run button and the log.
    QList<QWidget*> focus_order = profile_bar_->focus_order();
    pack(column, build_columns(content, focus_order), {.x = 10, .top = 5, .bottom = 5, .fill = true});

    run_bar_ = new RunBar;
    card->set_footer(run_bar_);
    focus_order.append(run_bar_->focus_order());
    for (qsizetype i = 1; i < focus_order.size(); ++i)
        setTabOrder(focus_order[i - 1], focus_order[i]);

    run_bar_->append_to_log(READY_LINE);
}

QWidget* Korvane::build_columns(QWidget* content, QList<QWidget*>& focus_order)
{
    QFrame* columns = form::make_frame(content, "cols_frame");
    auto* row = form::row_layout(columns);
    QFrame* left = form::make_frame(columns, "left_col");
    QFrame* right = form::make_panel(columns, "right_col");
    pack_in_row(row, left, 0, COLUMN_GAP, 1);
    pack_in_row(row, right, COLUMN_GAP, 0, 1);

    auto* left_column = form::column_layout(left);
    file_panel_ = new FilePanel(left);
    calibration_panel_ = new CalibrationPanel(left);
    auto* device_panel = new DevicePanel(fields_, left);
    pack(left_column, file_panel_, {.bottom = 15, .fill = true});
    pack(left_column, calibration_panel_, {.bottom = 15, .fill = true});
    pack(left_column, device_panel, {.fill = true});
    left_column->addStretch(1);
    connect(file_panel_, &FilePanel::browse_clicked, this, &Korvane::select_file);
    connect(file_panel_, &FilePanel::row_chosen, this, &Korvane::choose_listed_file);

    auto* right_column = form::column_layout(right);
    area_tabs_ = new AreaTabs(fields_, right);
    pack(right_column, area_tabs_, {.x = 10, .top = 5, .bottom = 5, .fill = true, .grow = true});
    tool_buttons_ = new ToolButtons(right);
    pack(right_column, tool_buttons_, {.fill = true});

    focus_order << file_panel_->focus_order() << calibration_panel_->focus_order() << device_panel->focus_order()
                << area_tabs_->focus_order() << tool_buttons_->focus_order();
    return columns;
}

} // namespace korvane
