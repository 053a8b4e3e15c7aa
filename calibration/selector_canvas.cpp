/*
 * Shows a scene at one pixel per unit and hands mouse and wheel input to callbacks that its owner
 * binds. The event overrides do not call the base class, so the view's own scrolling and selection
 * never run. An event whose callback is unbound is dropped.
 */
#include "calibration/selector_canvas.h"

#include "widgets/look.h"

#include <QGraphicsScene>
#include <QMouseEvent>
#include <QWheelEvent>

namespace korvane {

SelectorCanvas::SelectorCanvas(QWidget* parent)
    : QGraphicsView(parent)
    , scene_(new QGraphicsScene(this))
{
    setScene(scene_);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTransformationAnchor(QGraphicsView::NoAnchor);
    // A click on the canvas leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setBackgroundBrush(QColor(COLOR_CARD));
    viewport()->setCursor(Qt::CrossCursor);
    set_canvas_size(QSize(0, 0));
}

void SelectorCanvas::set_canvas_size(QSize size)
{
    setFixedSize(size);
    // A fixed scene rectangle keeps the origin in place; left to itself, the scene would grow with
    // items drawn past the page.
    scene_->setSceneRect(0, 0, size.width(), size.height());
}

void SelectorCanvas::bind_mouse(MouseHandler press, MouseHandler drag, MouseHandler release)
{
    press_ = std::move(press);
    drag_ = std::move(drag);
    release_ = std::move(release);
}

void SelectorCanvas::bind_wheel(WheelHandler wheel)
{
    wheel_ = std::move(wheel);
}

void SelectorCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && press_)
        press_(event);
}

void SelectorCanvas::mouseMoveEvent(QMouseEvent* event)
{
    // Move events report no single button in button(), so the held ones are tested.
    if ((event->buttons() & Qt::LeftButton) && drag_)
        drag_(event);
}

void SelectorCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && release_)
        release_(event);
}

void SelectorCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt turns the second press of a quick double click into this event; it is a press
    // like any other for drawing a box.
    mousePressEvent(event);
}

void SelectorCanvas::wheelEvent(QWheelEvent* event)
{
    if (wheel_)
        wheel_(event);
}

} // namespace korvane
