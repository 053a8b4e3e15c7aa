#pragma once

#include <QString>

class QPlainTextEdit;
class QTime;

namespace korvane {

/// The log panel's first line after every start; never written to the file.
inline const QString READY_LINE = QStringLiteral("システム準備完了。PDFをドロップして開始してください。\n");

/// Appends `text` at the end of the log panel without touching the user's selection.
/// The panel follows the new text only while it is scrolled to the bottom; the empty
/// line that a final line break leaves is not shown.
void append_to_panel(QPlainTextEdit& panel, const QString& text);

/// The entry line "[HH:MM:SS] message", the message unchanged.
QString log_entry_line(const QTime& time, const QString& message);

} // namespace korvane
