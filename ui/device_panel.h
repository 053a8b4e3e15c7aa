#pragma once

#include <QFrame>
#include <QList>

namespace korvane {

class FormFields;

/// The device panel of the left column (`prefix_frame`): the fields of the whole profile
/// that PROFILE_FIELDS places there, in table order, each as its place says: a bold label
/// over a wide entry, or a row of label, short entry and unit. Its entries are
/// registered with `fields`.
class DevicePanel final : public QFrame {
public:
    DevicePanel(FormFields& fields, QWidget* parent);

    /// The widgets that Tab reaches, in order.
    QList<QWidget*> focus_order() const { return focus_order_; }

private:
    QList<QWidget*> focus_order_;
};

} // namespace korvane
