/*
 * Gives each selector key its colour from the shared look constants and its button text, so that
 * outlines and controls agree.
 */
#include "calibration/selector_keys.h"

#include "widgets/look.h"

namespace korvane {

QColor key_color(AreaKey key)
{
    switch (key) {
    case AreaKey::a1_addr:
        return QColor(look::AREA1_ADDRESS_KEY);
    case AreaKey::a1_comm:
        return QColor(look::AREA1_COMMENT_KEY);
    case AreaKey::a2_addr:
        return QColor(look::AREA2_ADDRESS_KEY);
    case AreaKey::a2_comm:
        return QColor(look::AREA2_COMMENT_KEY);
    }
    // An invalid QColor, for a value outside the four keys.
    return {};
}

QString key_label(AreaKey key)
{
    switch (key) {
    case AreaKey::a1_addr:
        return QStringLiteral("列1:アドレス");
    case AreaKey::a1_comm:
        return QStringLiteral("列1:コメント");
    case AreaKey::a2_addr:
        return QStringLiteral("列2:アドレス");
    case AreaKey::a2_comm:
        return QStringLiteral("列2:コメント");
    }
    // Likewise a null string; the switches need a new case whenever AreaKey grows.
    return {};
}

} // namespace korvane
