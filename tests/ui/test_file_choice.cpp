// Choosing a PDF by the open-file dialog or by a drop, and the run
// button's states.

#include "tests/ui/window_fixture.h"
#include "widgets/tool_host.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDragLeaveEvent>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>

using namespace korvane;
using namespace korvane::test;

namespace {

// The tests compare these texts with the recorded dialog call character for character, so a change
// to the wording of the error box must be made here too.
const QString ERROR_TITLE = QStringLiteral("エラー");
const QString ERROR_TEXT = QStringLiteral("PDFファイルのみドロップしてください。");
const QString INITIAL_LABEL = QStringLiteral("PDFを選択、またはここにドロップ");

// "/tmp/図面/制御盤ソ表.pdf" in Shift_JIS: ソ and 表 end in the byte of a backslash.
const QByteArray SJIS_PATH("/tmp/\x90}\x96\xca/\x90\xa7\x8c\xe4\x94\xd5\x83\x5c\x95\x5c.pdf");
// The bare name expected from SJIS_PATH after conversion; the two constants must change together.
const QString SJIS_NAME = QStringLiteral("制御盤ソ表.pdf");

// Drops the time stamp, so "[12:34:56] ファイル選択: panel.pdf" gives "ファイル選択: panel.pdf". The panel
// must hold at least one line, since constLast() needs a non-empty list.
QString last_log_message(const Korvane& window)
{
    // "[HH:MM:SS] " is 11 characters.
    return panel_lines(window).constLast().mid(11);
}

bool label_shows_main_colour(const Korvane& window)
{
    return form_of(window).file_label->palette().color(QPalette::WindowText) == QColor(QStringLiteral("#FFFFFF"));
}

} // namespace

// Drives the window by handle_drop(), select_file(), clicks or Qt drag events, then compares the
// chosen paths, the file label, the run button, the log panel and the dialogs recorded by the
// fake. Each test gets its own window, so counts of log lines and dialog calls start afresh.
class FileChoiceTest final : public QObject {
    Q_OBJECT

private:
    // Owned by this class: made in init(), deleted in cleanup() and null in between, so w() and
    // dialogs() may be used only while a test runs.
    WindowFixture* fixture_ = nullptr;
    Korvane& w() { return fixture_->window(); }
    FakeDialogs& dialogs() { return fixture_->dialogs(); }

    void drop(const QList<DroppedPath>& paths) { w().handle_drop(paths); }

    // The one panel line is there from the start; any message logged by the test would make it
    // two. A failing check here returns from this helper only, so the calling test runs on
    // although it is marked failed.
    void verify_nothing_chosen()
    {
        QVERIFY(!w().selected_path());
        QCOMPARE(form_of(w()).file_label->text(), INITIAL_LABEL);
        QVERIFY(!form_of(w()).run_btn->isEnabled());
        QCOMPARE(panel_lines(w()).size(), 1);
    }

private slots:
    void init()
    {
        fixture_ = new WindowFixture;
        fixture_->open();
    }

    // Qt Test calls this after each test. The settings path is asked of the fixture, so the check
    // has to come before the delete.
    void cleanup()
    {
        // Choosing a file never writes the settings file.
        QVERIFY(!std::filesystem::exists(fixture_->settings_file()));
        delete fixture_;
        fixture_ = nullptr;
    }

    void accepted_dialog_chooses_the_file_with_its_bare_name()
    {
        // The answer is queued before the click, because the dialog is asked for and answered
        // within mouseClick().
        dialogs().open_answers.push_back({QStringLiteral("/data/図面/panel.pdf")});
        QTest::mouseClick(form_of(w()).browse_btn, Qt::LeftButton);
        QCOMPARE(dialogs().calls,
                 (QList<DialogCall>{{QStringLiteral("open"), QString(), QStringLiteral("PDF (*.pdf)")}}));
        QCOMPARE(w().selected_path(), std::optional<QString>(QStringLiteral("/data/図面/panel.pdf")));
        // A file from the dialog is shown by its name alone; the prefix "選択中: " belongs to drops.
        QCOMPARE(form_of(w()).file_label->text(), QStringLiteral("panel.pdf"));
        QVERIFY(label_shows_main_colour(w()));
        QVERIFY(form_of(w()).run_btn->isEnabled());
        QCOMPARE(last_log_message(w()), QStringLiteral("ファイル選択: panel.pdf"));
    }

    // No answer is queued, which the fake dialog treats as a cancel. The single recorded call
    // proves that the dialog did open.
    void cancelled_dialog_changes_nothing()
    {
        QTest::mouseClick(form_of(w()).browse_btn, Qt::LeftButton);
        QCOMPARE(dialogs().calls.size(), 1);
        verify_nothing_chosen();
    }

    void cancelled_dialog_keeps_an_earlier_choice()
    {
        // Two answers, one per select_file(): the first names a file, the second is an empty list
        // and so a cancel. The panel ends with two lines, the one from the start and the first
        // choice.
        dialogs().open_answers = {{QStringLiteral("/data/a.pdf")}, {}};
        w().select_file();
        w().select_file();
        QCOMPARE(w().selected_path(), std::optional<QString>(QStringLiteral("/data/a.pdf")));
        QCOMPARE(form_of(w()).file_label->text(), QStringLiteral("a.pdf"));
        QVERIFY(form_of(w()).run_btn->isEnabled());
        QCOMPARE(panel_lines(w()).size(), 2);
    }

    // The extension is matched without regard to case, while the path, the label and the log keep
    // the capitals as dropped.
    void dropped_pdf_in_capitals_is_chosen_behind_its_prefix()
    {
        drop({QStringLiteral("/data/PANEL.PDF")});
        QCOMPARE(w().selected_path(), std::optional<QString>(QStringLiteral("/data/PANEL.PDF")));
        QCOMPARE(form_of(w()).file_label->text(), QStringLiteral("選択中: PANEL.PDF"));
        QVERIFY(label_shows_main_colour(w()));
        QVERIFY(form_of(w()).run_btn->isEnabled());
        QCOMPARE(last_log_message(w()), QStringLiteral("📥 ファイルをドロップしました: PANEL.PDF"));
        QVERIFY(dialogs().calls.isEmpty());
    }

    // The name contains ".pdf" but does not end in it, so a mere search for the extension would
    // wrongly accept this file.
    void dropped_non_pdf_shows_the_error_box_only()
    {
        drop({QStringLiteral("/data/panel.pdf.txt")});
        QCOMPARE(dialogs().calls, (QList<DialogCall>{{QStringLiteral("error"), ERROR_TITLE, ERROR_TEXT}}));
        verify_nothing_chosen();
    }

    void dropped_non_pdf_after_a_pdf_keeps_the_pdf()
    {
        drop({QStringLiteral("/data/a.pdf")});
        drop({QStringLiteral("/data/b.xlsx")});
        QCOMPARE(dialogs().calls.size(), 1);
        QCOMPARE(w().selected_path(), std::optional<QString>(QStringLiteral("/data/a.pdf")));
        QCOMPARE(form_of(w()).file_label->text(), QStringLiteral("選択中: a.pdf"));
        QVERIFY(form_of(w()).run_btn->isEnabled());
        // The line from the start and the one for a.pdf; the refused drop shows its error box but
        // logs nothing.
        QCOMPARE(panel_lines(w()).size(), 2);
    }

    void every_dropped_pdf_counts_wherever_it_stands()
    {
        // A first item that is no PDF is skipped, not the whole drop.
        drop({QStringLiteral("/data/notes.txt"), QStringLiteral("/data/a.pdf"), QStringLiteral("/data/b.pdf")});
        QVERIFY(dialogs().calls.isEmpty());
        QCOMPARE(w().selected_paths(), (QStringList{QStringLiteral("/data/a.pdf"), QStringLiteral("/data/b.pdf")}));
        QCOMPARE(w().selected_path(), std::optional<QString>(QStringLiteral("/data/a.pdf")));
        // Index 1 is the first line after the one from the start, so the skipped file is reported
        // before the drop itself. With the drop's own message the panel holds three lines.
        QCOMPARE(panel_lines(w()).mid(1).first().mid(11), QStringLiteral("PDFではないため読み込みません: notes.txt"));
        QCOMPARE(panel_lines(w()).size(), 3);
    }

    // An empty list is no error: unlike a drop of non-PDFs only, it opens no box.
    void empty_drop_changes_nothing()
    {
        drop({});
        QVERIFY(dialogs().calls.isEmpty());
        verify_nothing_chosen();
    }

    // The bare name must be taken from the converted text. Cutting the raw bytes at a backslash
    // would split inside ソ and 表 and leave only ".pdf". The log file is searched for the name in
    // UTF-8, which toStdString() yields.
    void shift_jis_bytes_show_the_japanese_name()
    {
        drop({SJIS_PATH});
        QCOMPARE(w().selected_path(), std::optional<QString>(QStringLiteral("/tmp/図面/") + SJIS_NAME));
        QCOMPARE(form_of(w()).file_label->text(), QStringLiteral("選択中: ") + SJIS_NAME);
        QCOMPARE(last_log_message(w()), QStringLiteral("📥 ファイルをドロップしました: ") + SJIS_NAME);
        const std::string log = fixture_->read_log();
        QVERIFY(log.find(SJIS_NAME.toStdString()) != std::string::npos);
    }

    void text_and_bytes_mix_in_one_drop()
    {
        drop({QStringLiteral("/data/a.pdf"), SJIS_PATH});
        QCOMPARE(w().selected_path(), std::optional<QString>(QStringLiteral("/data/a.pdf")));
        // With the text file skipped one PDF is left, so the label shows its name and not a count.
        drop({SJIS_PATH, QStringLiteral("/data/a.txt")});
        QCOMPARE(form_of(w()).file_label->text(), QStringLiteral("選択中: ") + SJIS_NAME);
    }

    void invalid_shift_jis_abandons_the_whole_drop()
    {
        const QList<QByteArray> invalid = {
            QByteArray("/tmp/\x90\xa7\xff.pdf"), // no such trail byte
            QByteArray("/tmp/a.pdf\x90"), // cut short
            QByteArray("/tmp/\xa0.pdf"), // a byte that starts nothing
        };
        for (const QByteArray& bytes : invalid) {
            drop({bytes});
            // Also when a valid PDF comes first: the whole list is converted first.
            drop({QStringLiteral("/data/a.pdf"), bytes});
            drop({SJIS_PATH, bytes});
        }
        QVERIFY(dialogs().calls.isEmpty());
        verify_nothing_chosen();
        // None of the nine drops, three for each invalid path, may write a message; even the log
        // file must not have been created.
        QVERIFY(!std::filesystem::exists(fixture_->log_file()));
    }

    void drop_through_qt_reaches_handle_drop()
    {
        QMimeData mime;
        // The space and the Japanese characters must come back from the URL as a plain path, not
        // percent-encoded.
        mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/data/図面 1/盤.pdf")),
                      QUrl::fromLocalFile(QStringLiteral("/data/x.txt"))});
        // The point lies over a text field. Its text is compared at the end to show that the
        // dropped path went to the window and was not inserted there.
        const QPoint at = form_of(w()).prefix_entry->mapTo(&w(), form_of(w()).prefix_entry->rect().center());
        // The enter event comes first and must be accepted, since Qt delivers a drop only to a
        // widget that has accepted the drag.
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w(), &dropped);
        QCOMPARE(w().selected_path(), std::optional<QString>(QStringLiteral("/data/図面 1/盤.pdf")));
        QCOMPARE(form_of(w()).file_label->text(), QStringLiteral("選択中: 盤.pdf"));
        QCOMPARE(form_of(w()).prefix_entry->text(), QStringLiteral("X, Y, R, M, D, B, L"));
    }

    void a_drag_with_a_path_highlights_the_file_panel_until_it_leaves_or_drops()
    {
        // Compares rendered pixels, so the test holds however the highlight is made.
        const auto picture = [this] { return form_of(w()).file_frame->grab().toImage(); };
        const QImage plain = picture();
        // The middle of the topmost pixel row, on the panel's border and away from its corners.
        const QPoint top_edge(form_of(w()).file_frame->width() / 2, 0);
        const QPoint at = form_of(w()).prefix_entry->mapTo(&w(), form_of(w()).prefix_entry->rect().center());
        const auto enter = [&](const QMimeData& mime) {
            QDragEnterEvent event(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&w(), &event);
            return event.isAccepted();
        };

        // A drag without a path is neither accepted nor shown.
        QMimeData text;
        // The text looks like a path, but the data carries no URL, and only URLs count.
        text.setText(QStringLiteral("/data/panel.pdf"));
        QVERIFY(!enter(text));
        QCOMPARE(picture(), plain);

        // Any path counts, a PDF or not: the drop judges it.
        const QRect label = form_of(w()).file_label->geometry();
        QMimeData paths;
        paths.setUrls({QUrl::fromLocalFile(QStringLiteral("/data/notes.txt"))});
        QVERIFY(enter(paths));
        const QImage lit = picture();
        QVERIFY(lit != plain);
        QCOMPARE(lit.pixelColor(top_edge), QColor(QStringLiteral("#3B82F6")));
        QCOMPARE(plain.pixelColor(top_edge), QColor(QStringLiteral("#3F3F46")));
        // The panel's contents stay where they were.
        QCoreApplication::processEvents();
        // Layout changes wait for the event loop, hence the processEvents() before this check. A
        // highlight with a thicker border, for instance, could shift the label.
        QCOMPARE(form_of(w()).file_label->geometry(), label);

        QDragLeaveEvent leave;
        QApplication::sendEvent(&w(), &leave);
        QCOMPARE(picture(), plain);

        // Dropped: the highlight goes, and the drop's own rules apply (the error box).
        QVERIFY(enter(paths));
        QVERIFY(picture() != plain);
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &paths, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w(), &dropped);
        QCOMPARE(picture(), plain);
        QCOMPARE(fixture_->dialogs().calls, (QList<DialogCall>{{QStringLiteral("error"), ERROR_TITLE, ERROR_TEXT}}));
        verify_nothing_chosen();
    }

    void choosing_a_file_keeps_the_preview_page()
    {
        // An index other than 0, so that a reset to the first page by the drop or by the dialog
        // would show.
        w().tool_host().set_current_page_idx(3); // as the preview sets it
        drop({QStringLiteral("/data/a.pdf")});
        dialogs().open_answers.push_back({QStringLiteral("/data/b.pdf")});
        w().select_file();
        QCOMPARE(w().current_page_idx(), 3);
        QCOMPARE(w().selected_path(), std::optional<QString>(QStringLiteral("/data/b.pdf")));
    }

    void run_under_way_keeps_the_run_button_disabled()
    {
        // Sets the state by hand, without a real run. Files can still be chosen meanwhile, by drop
        // or dialog, and only the run button stays blocked.
        w().set_run_under_way(true);
        QVERIFY(!form_of(w()).run_btn->isEnabled());
        drop({QStringLiteral("/data/a.pdf")});
        QCOMPARE(form_of(w()).file_label->text(), QStringLiteral("選択中: a.pdf"));
        QCOMPARE(panel_lines(w()).size(), 2);
        QVERIFY(!form_of(w()).run_btn->isEnabled());
        dialogs().open_answers.push_back({QStringLiteral("/data/b.pdf")});
        w().select_file();
        QCOMPARE(form_of(w()).file_label->text(), QStringLiteral("b.pdf"));
        QVERIFY(!form_of(w()).run_btn->isEnabled());

        // The button comes back at once, because a file was chosen during the run; no new choice
        // is needed.
        w().set_run_under_way(false);
        QVERIFY(form_of(w()).run_btn->isEnabled());
        QVERIFY(!w().run_under_way());
        // A refused drop after the run leaves the button enabled.
        drop({QStringLiteral("/data/c.doc")});
        QVERIFY(form_of(w()).run_btn->isEnabled());
    }
};

// Supplies main() with the QApplication that widgets need. The class with Q_OBJECT is defined in a
// .cpp, so its moc output has to be included after it, or the meta-object is missing at link time.
QTEST_MAIN(FileChoiceTest)
#include "test_file_choice.moc"
