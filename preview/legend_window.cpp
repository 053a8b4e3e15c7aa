/*
 * Builds the window that explains the preview's colours as one vertical stack. make_legend_window
 * drives it: heading, scrollable list, one row per entry of LEGEND_ROWS, close button. Heading,
 * list and button are each appended to layout_, so the order of the calls is the order on screen.
 * The rows go into rows_, the layout inside the scroll area, and so scroll while the rest stays
 * put.
 */
#include "preview/legend_window.h"

#include "preview/legend_rows.h"
#include "widgets/look.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace korvane {

LegendWindow::LegendWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName("legend_win");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("凡例");
    resize(600, 620);
    look::set_background(this, COLOR_CARD);

    // Esc closes it, as it does a dialog.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);

    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
}

void LegendWindow::add_heading()
{
    auto* heading = new QLabel("プレビューの解説", this);
    heading->setObjectName("legend_heading");
    heading->setFont(look::text_font(18, true));
    heading->setAlignment(Qt::AlignHCenter);
    look::set_text_colour(heading, COLOR_TEXT_MAIN);
    layout_->addSpacing(20);
    layout_->addWidget(heading);
    layout_->addSpacing(20);
}

void LegendWindow::add_row_list()
{
    auto* list = new QScrollArea(this);
    list->setObjectName("legend_rows");
    // Lets the content follow the viewport's width, so that each row's text label can take up the
    // space beside its swatch.
    list->setWidgetResizable(true);
    list->setFrameShape(QFrame::NoFrame);
    list->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget(list);
    content->setAutoFillBackground(false);
    rows_ = new QVBoxLayout(content);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    // This stretch must stay the last item: add_l() finds its insertion point by counting back
    // from the end.
    rows_->addStretch(1);
    list->setWidget(content);

    auto* padded = new QHBoxLayout;
    padded->setContentsMargins(20, 0, 20, 0);
    padded->addWidget(list);
    // Stretch 1 hands the list the height left over by the heading and the button.
    layout_->addLayout(padded, 1);
}

// Creates the list first if there is none yet, so rows_ is set before it is used. Each row lands
// at index count() - 1: with only the stretch present that is 0, for the next row 1, which keeps
// the rows in call order.
void LegendWindow::add_l(const QString& colour, const QString& title, const QString& description)
{
    if (!rows_)
        add_row_list();
    // Made without a parent; inserting it into rows_ below gives it to the list's content widget,
    // which then owns it.
    auto* row = new QFrame;
    row->setObjectName("legend_row");
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 10, 0, 10);
    line->setSpacing(0);

    auto* swatch = new QFrame(row);
    swatch->setObjectName("legend_swatch");
    swatch->setFixedSize(20, 20);
    swatch->setStyleSheet(QString("QFrame { background-color: %1; border: 1px solid %2; }")
                              .arg(QColor(colour).name(), QLatin1String(COLOR_TEXT_MAIN)));
    look::add_padded(line, swatch, 10);

    auto* text = new QLabel(title + ": " + description, row);
    text->setObjectName("legend_text");
    text->setFont(look::text_font(12));
    look::set_text_colour(text, COLOR_TEXT_MAIN);
    line->addWidget(text, 1);

    // Before the stretch that keeps the rows at the top.
    rows_->insertWidget(rows_->count() - 1, row);
}

void LegendWindow::add_close_button()
{
    auto* close_btn = new QPushButton("閉じる", this);
    close_btn->setObjectName("legend_close_btn");
    close_btn->setStyleSheet(QString("QPushButton { background-color: %1; }").arg(QLatin1String(COLOR_BORDER)));
    connect(close_btn, &QPushButton::clicked, this, &QWidget::close);
    layout_->addSpacing(20);
    layout_->addWidget(close_btn, 0, Qt::AlignHCenter);
    layout_->addSpacing(20);
}

// The window comes back hidden, so the caller can position it before showing it. Closing it
// deletes it, so the pointer must not be kept past that.
LegendWindow* make_legend_window(QWidget* parent)
{
    auto* window = new LegendWindow(parent);
    window->add_heading();
    window->add_row_list();
    // fromRgb() ignores alpha and name() gives "#rrggbb", so swatches are opaque even for a
    // translucent palette colour.
    for (const LegendRow& row : LEGEND_ROWS)
        window->add_l(QColor::fromRgb(row.colour).name(), QString::fromUtf8(row.title),
                      QString::fromUtf8(row.description));
    window->add_close_button();
    return window;
}

} // namespace korvane
