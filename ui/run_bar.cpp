#include "ui/run_bar.h"

#include "ui/activity_log.h"
#include "ui/form_widgets.h"
#include "widgets/look.h"

#include <QBoxLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace korvane {

using form::pack;

namespace {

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

QPlainTextEdit* make_log_panel(QWidget* parent)
{
    auto* panel = new QPlainTextEdit(parent);
    panel->setObjectName(QStringLiteral("log_text"));
    panel->setFont(form::entry_font(12));
    panel->setReadOnly(true);
    // Reached by Tab like the rest of the form, so a line can be selected and copied.
    panel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    panel->setFocusPolicy(Qt::StrongFocus);
    panel->setAcceptDrops(false);
    panel->viewport()->setAcceptDrops(false);
    panel->setFixedHeight(120);
    panel->setStyleSheet(log_style());
    // The panel's padding is the only margin, so that a last line scrolled to the bottom
    // sits there: the panel scrolls by whole lines, and the margin would cost one.
    panel->document()->setDocumentMargin(0);
    return panel;
}

} // namespace

RunBar::RunBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("card_footer"));
    auto* column = form::column_layout(this);

    run_button_ = form::make_button(this, "run_btn", QStringLiteral("解析してExcel保存"), look::RUN_BUTTON);
    run_button_->setFont(form::text_font(18, true));
    run_button_->setFixedHeight(60);
    run_button_->setEnabled(false);
    connect(run_button_, &QPushButton::clicked, this, &RunBar::run_clicked);
    pack(column, run_button_, {.x = 40, .top = 25, .bottom = 10, .fill = true});

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("prog_bar"));
    progress_->setTextVisible(false);
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setFixedHeight(10);
    progress_->setStyleSheet(progress_style());
    pack(column, progress_, {.x = 40, .top = 5, .bottom = 5, .fill = true});

    log_panel_ = make_log_panel(this);
    pack(column, log_panel_, {.x = 20, .top = 15, .bottom = 20, .fill = true});
}

void RunBar::set_run_enabled(bool enabled)
{
    run_button_->setEnabled(enabled);
}

void RunBar::reset_progress()
{
    progress_->setValue(0);
}

void RunBar::advance_progress(double fraction)
{
    // Pages are read ahead: an OCR page may have moved the bar past the page whose turn
    // comes next.
    progress_->setValue(std::max(progress_->value(), qRound(fraction * progress_->maximum())));
}

void RunBar::append_to_log(const QString& text)
{
    append_to_panel(*log_panel_, text);
}

QList<QWidget*> RunBar::focus_order() const
{
    return {run_button_, log_panel_};
}

} // namespace korvane
