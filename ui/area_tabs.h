#pragma once

#include <QList>
#include <QTabWidget>

namespace korvane {

class FormFields;

/// The tab view of the right column (`tabs`): "【列1】 メイン領域" and "【列2】 サブ領域",
/// one AreaTab each, their widgets registered with `fields`.
class AreaTabs final : public QTabWidget {
public:
    AreaTabs(FormFields& fields, QWidget* parent);

    /// The widgets that Tab reaches, in order: the tab bar, then each tab's.
    QList<QWidget*> focus_order() const { return focus_order_; }

private:
    QList<QWidget*> focus_order_;
};

} // namespace korvane
