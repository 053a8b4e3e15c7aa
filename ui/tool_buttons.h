#pragma once

#include <QFrame>
#include <QList>

namespace korvane {

/// The buttons under the area tabs that open the tools on the chosen PDF: the mouse
/// selector (`mouse_btn`) and the spotlight preview (`preview_btn`).
class ToolButtons final : public QFrame {
    Q_OBJECT

public:
    explicit ToolButtons(QWidget* parent);

    /// The widgets that Tab reaches, in order.
    QList<QWidget*> focus_order() const { return focus_order_; }

signals:
    void selector_clicked();
    void preview_clicked();

private:
    QList<QWidget*> focus_order_;
};

} // namespace korvane
