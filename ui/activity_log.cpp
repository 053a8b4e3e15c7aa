// The activity log: one stamped line to the panel and to the log file.

#include "ui/activity_log.h"

#include "settings/platform.h"
#include "ui/main_window.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTime>

#include <fstream>
#include <string>

namespace korvane {

namespace {

// The line in UTF-8 with the system's line ends, also those inside the message.
std::string file_text(const QString& line)
{
    return with_system_line_ends((line + QLatin1Char('\n')).toStdString());
}

void append_to_file(const std::filesystem::path& file, const QString& line)
{
    // Opened per entry so that nothing stays open; every failure is ignored.
    try {
        std::ofstream out(file, std::ios::binary | std::ios::app);
        out << file_text(line);
    } catch (...) {
    }
}

} // namespace

QString log_entry_line(const QTime& time, const QString& message)
{
    return QLatin1Char('[') + time.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("] ") + message;
}

void Korvane::log(const QString& message)
{
    const QString line = log_entry_line(QTime::currentTime(), message);
    // The panel is read-only for the user only: the program appends through a cursor.
    QTextCursor cursor(log_text->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(line + QLatin1Char('\n'));
    log_text->moveCursor(QTextCursor::End);
    log_text->ensureCursorVisible();
    log_text->verticalScrollBar()->setValue(log_text->verticalScrollBar()->maximum());
    append_to_file(log_file, line);
}

} // namespace korvane
