#include "calibration/selector_keys.h"

namespace korvane {

QColor key_color(AreaKey key)
{
    switch (key) {
    case AreaKey::a1_addr:
        return QColor(0xEF, 0x44, 0x44);
    case AreaKey::a1_comm:
        return QColor(0x3B, 0x82, 0xF6);
    case AreaKey::a2_addr:
        return QColor(0xEC, 0x48, 0x99);
    case AreaKey::a2_comm:
        return QColor(0x06, 0xB6, 0xD4);
    }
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
    return {};
}

} // namespace korvane
