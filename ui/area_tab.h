#pragma once

#include "settings/profile_fields.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QLineEdit;

namespace korvane {

/// The tab of one scan area in the form: its eight inputs in two labelled grids, "X座標
/// （横方向）" for the columns and "Y座標＆コメント探索範囲" for the rows and the comment
/// window, each labelled as PROFILE_FIELDS says. Area 2's tab opens with the check box
/// that switches it on. Entries are named as the window's members for them ("addr_min"
/// in area 1, "a2_addr_min" in area 2), their labels so with "_label" added.
class AreaTab final : public QWidget {
public:
    AreaTab(int area, QWidget* parent = nullptr);

    QLineEdit* entry(AreaInput input) const { return entries_[static_cast<std::size_t>(input)]; }
    /// The area-2 check box `chk_area2`; null on area 1's tab.
    QCheckBox* area_switch() const { return area_switch_; }

private:
    std::array<QLineEdit*, AREA_INPUT_COUNT> entries_{};
    QCheckBox* area_switch_ = nullptr;
};

} // namespace korvane
