#pragma once

#include <QString>

class QTime;

namespace korvane {

/// The log panel's first line after every start; never written to the file.
inline const QString READY_LINE = QStringLiteral("システム準備完了。PDFをドロップして開始してください。\n");

/// The entry line "[HH:MM:SS] message", the message unchanged.
QString log_entry_line(const QTime& time, const QString& message);

} // namespace korvane
