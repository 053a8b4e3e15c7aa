#pragma once

#include "calibration/selector_coords.h"

#include <QColor>
#include <QString>

namespace korvane {

/// The colour of a key's outline, rubber band and radio mark.
QColor key_color(AreaKey key);

/// The text of a key's radio button ("列1:アドレス" ...).
QString key_label(AreaKey key);

} // namespace korvane
