#pragma once

#include <QList>
#include <QWidget>

namespace korvane {

class FormFields;

/// The tab of one scan area in the form: the inputs of its area in PROFILE_FIELDS, in
/// two labelled grids, "X座標（横方向）" for the columns and "Y座標＆コメント探索範囲" for
/// the rows and the comment window, two inputs a row in table order. Area 2's tab opens
/// with the switch that turns it on (`chk_area2`). Entries are named after their keys,
/// without "a1_" in area 1 ("addr_min", "a2_addr_min"), their labels so with "_label"
/// added. Every widget is registered with `fields`.
class AreaTab final : public QWidget {
public:
    AreaTab(int area, FormFields& fields, QWidget* parent = nullptr);

    /// The widgets that Tab reaches, in order: the switch, then the inputs.
    QList<QWidget*> focus_order() const { return focus_order_; }

private:
    QList<QWidget*> focus_order_;
};

} // namespace korvane
