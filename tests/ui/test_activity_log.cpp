// The activity log: stamped lines in the panel and the log file.

#include "tests/ui/window_fixture.h"
#include "ui/activity_log.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTime>

#include <fstream>

using namespace korvane;
using namespace korvane::test;

namespace {

#ifdef _WIN32
// Expected line end of the log file. The tests compare the file's text exactly, so it follows the
// platform.
const std::string EOL = "\r\n";
#else
const std::string EOL = "\n";
#endif

// Matches a stamped line. The stamp "[09:05:03] " is 11 characters long (two brackets, eight for
// the time, one space), which is why the tests take a message with mid(11) or substr(11).
const QRegularExpression STAMPED(QStringLiteral("^\\[(\\d\\d):(\\d\\d):(\\d\\d)\\] (.*)$"));

// The stamp's time of a line; invalid when the line has no stamp.
QTime stamp_of(const QString& line)
{
    const QRegularExpressionMatch match = STAMPED.match(line);
    if (!match.hasMatch())
        return {};
    // Digits that are no time of day, such as 25:00:00, pass the pattern but give an invalid
    // QTime, so a caller's isValid() covers that case too.
    return QTime(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}

} // namespace

// Qt Test runs each private slot as a test, with init() before it and cleanup() after it, so every
// test has its own window and log file. The window appears only with fixture_->open(), which lets
// a test prepare the log file first.
class ActivityLogTest final : public QObject {
    Q_OBJECT

private:
    WindowFixture* fixture_ = nullptr;
    Korvane& w() { return fixture_->window(); }

private slots:
    void init() { fixture_ = new WindowFixture; }

    void cleanup()
    {
        // Done here and not at the end of each test, because a failed QCOMPARE returns from the
        // test at once while cleanup() still runs.
        delete fixture_;
        fixture_ = nullptr;
    }

    void entry_line_is_the_stamp_and_the_message()
    {
        QCOMPARE(log_entry_line(QTime(9, 5, 3), QStringLiteral("msg")), QStringLiteral("[09:05:03] msg"));
        // An empty message still leaves the stamp with its trailing space.
        QCOMPARE(log_entry_line(QTime(23, 59, 59), QString()), QStringLiteral("[23:59:59] "));
    }

    void entry_goes_to_panel_and_file_with_the_current_time()
    {
        fixture_->open();
        // The stamp has whole seconds only. An entry made at 10:00:05.700 reads 10:00:05, which is
        // earlier than the clock just before it, so the lower bound is moved back by one second.
        const QTime before = QTime::currentTime().addMSecs(-1000);
        w().log(QStringLiteral("解析開始..."));
        const QTime after = QTime::currentTime();

        const QStringList lines = panel_lines(w());
        // The ready line shown at the start, then the entry.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0] + QLatin1Char('\n'), READY_LINE);
        const QTime stamp = stamp_of(lines[1]);
        QVERIFY2(stamp.isValid(), qPrintable(lines[1]));
        // Midnight aside, the stamp lies between the two readings of the clock.
        if (before < after)
            QVERIFY(before <= stamp && stamp <= after);
        QCOMPARE(lines[1].mid(11), QStringLiteral("解析開始..."));
        // A fresh file begins with the first stamped entry; the ready line is not in it.
        QCOMPARE(fixture_->read_log(), lines[1].toStdString() + EOL);
    }

    void entries_keep_their_order_and_the_file_grows_across_starts()
    {
        // Binary mode keeps EOL as it is, since text mode on Windows would turn its \n into \r\n
        // again. The temporary stream closes at the end of this statement, so the line is on disk
        // before the window opens.
        std::ofstream(fixture_->log_file(), std::ios::binary) << "[01:02:03] earlier run" << EOL;
        fixture_->open();
        w().log(QStringLiteral("one"));
        w().log(QStringLiteral("two"));
        const QStringList lines = panel_lines(w());
        QCOMPARE(lines.size(), 3);
        // Equal stamps are allowed, as both entries usually fall within the same second.
        QVERIFY(stamp_of(lines[1]) <= stamp_of(lines[2]));
        QCOMPARE(lines[1].mid(11), QStringLiteral("one"));
        QCOMPARE(lines[2].mid(11), QStringLiteral("two"));
        QCOMPARE(fixture_->read_log(),
                 "[01:02:03] earlier run" + EOL + lines[1].toStdString() + EOL + lines[2].toStdString() + EOL);
    }

    void japanese_text_and_emoji_reach_the_file_as_utf8()
    {
        fixture_->open();
        w().log(QStringLiteral("📥 ファイルをドロップしました: 制御盤.pdf"));
        const std::string log = fixture_->read_log();
        const std::string message = "📥 ファイルをドロップしました: 制御盤.pdf";
        // Here substr(11) counts bytes, not characters. That works because the stamp is plain
        // ASCII.
        QCOMPARE(log.substr(11), message + EOL);
        // The file must not begin with a UTF-8 byte order mark.
        QVERIFY(log.substr(0, 3) != "\xEF\xBB\xBF");
    }

    void message_with_line_breaks_is_written_unchanged()
    {
        fixture_->open();
        w().log(QStringLiteral("エラー: first\nsecond"));
        const QStringList lines = panel_lines(w());
        // One entry takes two lines in the panel after the ready line, and only its first line
        // bears a stamp.
        QCOMPARE(lines.size(), 3);
        QVERIFY(stamp_of(lines[1]).isValid());
        QCOMPARE(lines[2], QStringLiteral("second"));
        QCOMPARE(fixture_->read_log().substr(11), "エラー: first" + EOL + "second" + EOL);
    }

    void unwritable_log_file_leaves_the_panel_and_the_program_as_usual()
    {
        // A directory in place of the log file: no write can succeed, also as root.
        std::filesystem::create_directory(fixture_->log_file());
        fixture_->open();
        w().log(QStringLiteral("first"));
        fixture_->dialogs().open_answers.push_back({QStringLiteral("/data/panel.pdf")});
        w().select_file();
        w().save_current_profile();
        const QStringList lines = panel_lines(w());
        // The ready line and three entries: each message reaches the panel although none can reach
        // the file.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[1].mid(11), QStringLiteral("first"));
        QCOMPARE(lines[2].mid(11), QStringLiteral("ファイル選択: panel.pdf"));
        QCOMPARE(lines[3].mid(11), QStringLiteral("プロファイル「デフォルト (1列)」を保存しました。"));
        QVERIFY(form_of(w()).run_btn->isEnabled());
        // An extra box about the failed log writes would raise this count.
        QCOMPARE(fixture_->dialogs().calls.size(), 2);
        QVERIFY(std::filesystem::is_directory(fixture_->log_file()));
        QVERIFY(std::filesystem::is_empty(fixture_->log_file()));
    }

    void panel_is_read_only_and_shows_the_newest_line_at_the_bottom()
    {
        fixture_->open();
        for (int i = 1; i <= 60; ++i)
            w().log(QStringLiteral("entry %1").arg(i));
        QVERIFY(form_of(w()).log_text->isReadOnly());
        // The ready line and 60 entries.
        QCOMPARE(panel_lines(w()).size(), 61);
        QCOMPARE(panel_lines(w()).constLast().mid(11), QStringLiteral("entry 60"));
        QScrollBar* scroll = form_of(w()).log_text->verticalScrollBar();
        QVERIFY(scroll->maximum() > 0);
        // QTRY_COMPARE runs the event loop while it waits, so a pending layout or scroll can still
        // settle.
        QTRY_COMPARE(scroll->value(), scroll->maximum());
        // The user cannot type into it.
        form_of(w()).log_text->setFocus();
        QTest::keyClicks(form_of(w()).log_text, "typed");
        QCOMPARE(panel_lines(w()).size(), 61);
        QVERIFY(!form_of(w()).log_text->toPlainText().contains(QStringLiteral("typed")));
    }

    void a_new_line_leaves_the_users_selection_alone()
    {
        fixture_->open();
        for (int i = 1; i <= 3; ++i)
            w().log(QStringLiteral("entry %1").arg(i));
        QPlainTextEdit* panel = form_of(w()).log_text;
        // The user selects the second entry, and then all of the text from its end.
        for (const bool to_the_end : {false, true}) {
            // Block 0 is the ready line and block 1 the first entry, so block 2 is the second
            // entry.
            QTextCursor selection(panel->document()->findBlockByNumber(2));
            if (to_the_end) {
                // The anchor goes to the very end of the text, where the next entry is inserted,
                // and the position to the start. This is the hard case: a cursor end at the point
                // of insertion would normally be pushed along by the new text.
                selection.movePosition(QTextCursor::End);
                selection.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
                selection.movePosition(QTextCursor::Start, QTextCursor::KeepAnchor);
            } else {
                selection.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            }
            panel->setTextCursor(selection);
            const QString selected = panel->textCursor().selectedText();
            // Anchor and position are compared as well, because the selected text alone would not
            // show a selection whose direction was reversed.
            const int anchor = panel->textCursor().anchor();
            const int position = panel->textCursor().position();
            w().log(QStringLiteral("during the selection"));
            QCOMPARE(panel->textCursor().selectedText(), selected);
            QCOMPARE(panel->textCursor().anchor(), anchor);
            QCOMPARE(panel->textCursor().position(), position);
        }
        // The ready line, three entries and one more from each round of the loop.
        QCOMPARE(panel_lines(w()).size(), 6);
    }

    void panel_follows_new_lines_only_while_scrolled_to_the_bottom()
    {
        fixture_->open();
        for (int i = 1; i <= 60; ++i)
            w().log(QStringLiteral("entry %1").arg(i));
        QScrollBar* scroll = form_of(w()).log_text->verticalScrollBar();
        QTRY_COMPARE(scroll->value(), scroll->maximum());

        scroll->setValue(10); // the user reads an earlier line
        w().log(QStringLiteral("while reading"));
        // Compared without waiting: the position must still hold when log() returns.
        QCOMPARE(scroll->value(), 10);
        QVERIFY(scroll->value() < scroll->maximum());

        scroll->setValue(scroll->maximum()); // and goes back to the end
        w().log(QStringLiteral("followed"));
        QCOMPARE(scroll->value(), scroll->maximum());
    }

    void no_blank_line_stays_under_the_last_line()
    {
        fixture_->open();
        QPlainTextEdit* panel = form_of(w()).log_text;
        for (int i = 1; i <= 60; ++i) {
            w().log(QStringLiteral("entry %1").arg(i));
            // Checked after every entry, so also for the first few, when nothing needs scrolling
            // and both values are 0.
            QVERIFY(panel->verticalScrollBar()->value() == panel->verticalScrollBar()->maximum());
        }
        QTest::qWait(0);
        // The last line written ends less than a line above the panel's bottom.
        QTextBlock last = panel->document()->lastBlock();
        // The text ends with a line break, so the document's last block is empty. The panel hides
        // it, and the loop steps back to the last block that is shown.
        while (!last.isVisible())
            last = last.previous();
        QCOMPARE(last.text().mid(11), QStringLiteral("entry 60"));
        QTextCursor end_of_last(last);
        end_of_last.movePosition(QTextCursor::EndOfBlock);
        // Both heights are in viewport coordinates. A negative gap would mean that the last line
        // is cut off, and a gap of a full line spacing or more would look like a blank line.
        const int gap = panel->viewport()->height() - panel->cursorRect(end_of_last).bottom();
        QVERIFY2(gap >= 0 && gap < panel->fontMetrics().lineSpacing(), qPrintable(QString::number(gap)));
        // The panel's text is unchanged: every entry ends with its line break.
        QVERIFY(panel->toPlainText().endsWith(QStringLiteral("entry 60\n")));
    }
};

// The test class is declared in this source file, so its moc output has to be included below it.
QTEST_MAIN(ActivityLogTest)
#include "test_activity_log.moc"
