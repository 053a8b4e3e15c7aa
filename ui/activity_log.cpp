// The activity log: one stamped line to the panel and to the log file.

#include "ui/activity_log.h"

#include "platform/line_ends.h"
#include "ui/main_window.h"
#include "ui/run_bar.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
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

void append_to_panel(QPlainTextEdit& panel, const QString& text)
{
    QScrollBar* scroll = panel.verticalScrollBar();
    const bool following = scroll->value() == scroll->maximum();
    const int shown_from = scroll->value();
    // As numbers: a cursor would move with the text inserted at its place.
    const int user_anchor = panel.textCursor().anchor();
    const int user_position = panel.textCursor().position();

    // The panel is read-only for the user only: the program appends through a cursor of its own.
    QTextDocument* document = panel.document();
    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    end.insertText(text);

    // The break after the last line leaves an empty last block; hidden, it leaves no
    // blank line under the last line. The blocks just written above it are shown.
    QTextBlock last = document->lastBlock();
    for (QTextBlock block = last.previous(); block.isValid() && !block.isVisible(); block = block.previous()) {
        block.setVisible(true);
        document->markContentsDirty(block.position(), block.length());
    }
    if (last.text().isEmpty() && last.previous().isValid()) {
        last.setVisible(false);
        document->markContentsDirty(last.position(), last.length());
    }

    // A cursor at the old end moved along with the text: put the user's back.
    if (panel.textCursor().anchor() != user_anchor || panel.textCursor().position() != user_position) {
        QTextCursor user(document);
        user.setPosition(user_anchor);
        user.setPosition(user_position, QTextCursor::KeepAnchor);
        panel.setTextCursor(user);
    }
    scroll->setValue(following ? scroll->maximum() : shown_from);
}

QString log_entry_line(const QTime& time, const QString& message)
{
    return QLatin1Char('[') + time.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("] ") + message;
}

void Korvane::log(const QString& message)
{
    const QString line = log_entry_line(QTime::currentTime(), message);
    run_bar_->append_to_log(line + QLatin1Char('\n'));
    append_to_file(log_file_, line);
}

} // namespace korvane
