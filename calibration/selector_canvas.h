#pragma once

#include <QGraphicsView>

#include <functional>

class QGraphicsScene;

namespace korvane {

/// The selector's canvas: a scene shown one to one, its top-left corner at the view's,
/// so view pixels and scene pixels coincide. Mouse and wheel events go to the handlers
/// bound to it and nowhere else: the view neither scrolls nor selects.
class SelectorCanvas final : public QGraphicsView {
    Q_OBJECT

public:
    using MouseHandler = std::function<void(QMouseEvent*)>;
    using WheelHandler = std::function<void(QWheelEvent*)>;

    explicit SelectorCanvas(QWidget* parent = nullptr);

    QGraphicsScene* canvas_scene() const { return scene_; }

    /// Makes the canvas exactly `size` pixels, the scene as large.
    void set_canvas_size(QSize size);

    /// Press of the left button, motion with it held, and its release.
    void bind_mouse(MouseHandler press, MouseHandler drag, MouseHandler release);
    void bind_wheel(WheelHandler wheel);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QGraphicsScene* scene_;
    MouseHandler press_, drag_, release_;
    WheelHandler wheel_;
};

} // namespace korvane
