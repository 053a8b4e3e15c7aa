/*
 * Lays out the preview window: a toolbar of fixed height with the page controls and the legend
 * button, and below it the canvas. The constructor calls build_toolbar(), which calls
 * build_page_group(); together they set the widget pointers, so these are ready once construction
 * ends. The window has no behaviour of its own: PreviewController connects the buttons and the
 * page field and writes the page numbers and the image.
 */
#include "preview/preview_window.h"

#include "preview/preview_canvas.h"
#include "widgets/look.h"
#include "widgets/window_fit.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvane {

namespace {

QPushButton* step_button(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFixedWidth(40);
    return button;
}

} // namespace

PreviewWindow::PreviewWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName("preview_win");
    // Closing hides the window at once but deletes it later, which is why the controller checks
    // isVisible() as well as its QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("プレビュー");
    // At 1100 x 850 where the screen has room; each preview fits the page to the canvas it gets.
    fit_to_screen(*this, QSize(1100, 850));
    look::set_background(this, COLOR_BG);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(build_toolbar());
    layout->addSpacing(10);
    preview_canvas = new PreviewCanvas(this);
    // The canvas takes all remaining height: in a window 850 high, 60 for the toolbar and 10 for
    // the gap leave it 780.
    layout->addWidget(preview_canvas, 1);
}

QWidget* PreviewWindow::build_toolbar()
{
    auto* toolbar = new QFrame(this);
    toolbar->setObjectName("prev_win_toolbar");
    toolbar->setFixedHeight(60);
    look::set_background(toolbar, COLOR_CARD);

    auto* row = new QHBoxLayout(toolbar);
    row->setContentsMargins(0, 10, 0, 10);
    row->setSpacing(0);
    look::add_padded(row, build_page_group(toolbar), 15);
    // The stretch pushes the legend button to the right edge.
    row->addStretch(1);

    legend_btn = new QPushButton("💡 凡例", toolbar);
    legend_btn->setObjectName("legend_btn");
    look::add_padded(row, legend_btn, 20);
    return toolbar;
}

// Puts the page controls in a frame with its own fill, so the toolbar places them as one block.
QWidget* PreviewWindow::build_page_group(QWidget* toolbar)
{
    auto* group = new QFrame(toolbar);
    group->setObjectName("prev_win_page_group");
    look::set_background(group, look::PAGE_GROUP_FILL);
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    prev_btn = step_button(group, "prev_btn", "◀");
    look::add_padded(row, prev_btn, 2);

    prev_win_page_entry = new QLineEdit(group);
    prev_win_page_entry->setObjectName("prev_win_page_entry");
    prev_win_page_entry->setFixedWidth(50);
    prev_win_page_entry->setAlignment(Qt::AlignCenter);
    look::add_padded(row, prev_win_page_entry, 2);

    // Placeholder until the controller knows the page count; for twelve pages it then reads " / 12
    // p".
    prev_win_total_label = new QLabel(" / -- p", group);
    prev_win_total_label->setObjectName("prev_win_total_label");
    prev_win_total_label->setFont(look::text_font(11));
    look::set_text_colour(prev_win_total_label, COLOR_TEXT_MAIN);
    look::add_padded(row, prev_win_total_label, 5);

    next_btn = step_button(group, "next_btn", "▶");
    look::add_padded(row, next_btn, 2);
    return group;
}

} // namespace korvane
