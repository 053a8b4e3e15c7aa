#include "widgets/footed_scroll_area.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

namespace korvane {

FootedScrollArea::FootedScrollArea(QWidget* parent)
    : QScrollArea(parent)
{
}

void FootedScrollArea::set_footer(QWidget* footer)
{
    footer_ = footer;
    footer_->setParent(this);
    footer_->installEventFilter(this);
    if (widget())
        widget()->installEventFilter(this);
    footer_->show();
    // Qt lays the vertical scroll bar out beside the footer too; it is kept beside the
    // scrolled part whenever Qt moves or resizes it.
    verticalScrollBar()->parentWidget()->installEventFilter(this);
    place_footer();
}

void FootedScrollArea::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    place_footer();
}

bool FootedScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    // Either part asking for a new layout may have changed the height it wants.
    if (event->type() == QEvent::LayoutRequest && (watched == footer_ || watched == widget()))
        place_footer();
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Move)
        && watched == verticalScrollBar()->parentWidget())
        fit_scroll_bar();
    return QScrollArea::eventFilter(watched, event);
}

void FootedScrollArea::place_footer()
{
    if (!footer_)
        return;
    const QRect inside = contentsRect();
    const int footer_height = footer_->sizeHint().height();
    const int wanted = widget() ? widget()->sizeHint().height() : 0;
    const int shown = std::max(0, std::min(wanted, inside.height() - footer_height));
    // The footer and the spare height lie in the viewport's bottom margin.
    setViewportMargins(0, 0, 0, inside.height() - shown);
    footer_->setGeometry(inside.left(), inside.top() + shown, inside.width(), footer_height);
    fit_scroll_bar();
}

void FootedScrollArea::fit_scroll_bar()
{
    QWidget* bar = verticalScrollBar()->parentWidget();
    QRect beside = bar->geometry();
    if (bar == this || beside.bottom() == viewport()->geometry().bottom())
        return;
    beside.setBottom(viewport()->geometry().bottom());
    bar->setGeometry(beside);
}

} // namespace korvane
