#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace korvane {

/// Decodes Shift_JIS bytes strictly: nothing when any byte sequence is invalid or cut
/// short, or when no Shift_JIS decoder is available. Byte 0x5C stays a backslash, as
/// in Windows paths.
std::optional<QString> decode_shift_jis(const QByteArray& bytes);

} // namespace korvane
