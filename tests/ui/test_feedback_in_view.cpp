// The run's feedback on a short screen: the run button, the progress bar and the log's
// last three lines lie in the visible part of the window, without scrolling, at start,
// after a failed run, after a run with check rows and after the form was scrolled.
// Registered twice (see CMakeLists.txt): on a 1366 x 768 and a 1280 x 720 screen.

#include "fixtures/drawing.h"
#include "tests/support/files.h"
#include "tests/ui/window_fixture.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

// What a window manager leaves of the screen's height to the window's own area: a
// taskbar of 48 pixels and a title bar of 32 (Windows at 100 % scaling).
constexpr int WINDOW_MANAGER_SHARE = 48 + 32;

// A page of the default profile's area 1 holding `count` addresses, one per row.
PageSpec page_with(const char* prefix, int count)
{
    PageSpec page;
    for (int i = 0; i < count; ++i) {
        const double baseline = 110 + 40 * i;
        page.texts.push_back({prefix + std::to_string(10 + i), 350, baseline, 10});
        page.texts.push_back({"コメント", 470, baseline, 9});
    }
    return page;
}

// The part of `rect` (in the widget's coordinates) that no ancestor clips away, in the
// window's coordinates.
QRect unclipped(const QWidget* widget, QRect rect)
{
    rect.translate(widget->mapTo(widget->window(), QPoint(0, 0)));
    for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
        rect &= QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    return rect;
}

QString describe(const QRect& r)
{
    return QStringLiteral("%1 x %2 at %3, %4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

} // namespace

class FeedbackInViewTest final : public QObject {
    Q_OBJECT

private:
    std::optional<WindowFixture> f_;
    Korvane& w() { return f_->window(); }

    static void verify_whole(const QWidget* widget, const QRect& rect, const char* what)
    {
        QVERIFY2(widget->isVisible(), what);
        const QRect seen = unclipped(widget, rect);
        QVERIFY2(
            seen.size() == rect.size(),
            qPrintable(QStringLiteral("%1: %2 of %3 seen").arg(QLatin1String(what), describe(seen), describe(rect))));
    }

    // The run button, the bar and the last three lines of the log (or all of them, when
    // there are fewer) are seen whole, and the log has room for three lines.
    void verify_feedback_in_view()
    {
        QCoreApplication::processEvents();
        QVERIFY(w().screen()->availableGeometry().contains(w().frameGeometry()));
        verify_whole(form_of(w()).run_btn, form_of(w()).run_btn->rect(), "run_btn");
        verify_whole(form_of(w()).prog_bar, form_of(w()).prog_bar->rect(), "prog_bar");

        QPlainTextEdit* log = form_of(w()).log_text;
        QVERIFY(log->viewport()->height() >= 3 * log->fontMetrics().lineSpacing());
        QTextBlock block = log->document()->lastBlock();
        if (block.text().isEmpty())
            block = block.previous(); // the empty line after the last line break
        for (int n = 0; n < 3 && block.isValid(); ++n, block = block.previous()) {
            QTextCursor first(block);
            QTextCursor last(block);
            last.movePosition(QTextCursor::EndOfBlock);
            const QRect line = log->cursorRect(first).united(log->cursorRect(last));
            QVERIFY2(log->viewport()->rect().contains(line),
                     qPrintable(QStringLiteral("log line \"%1\" at %2").arg(block.text(), describe(line))));
            verify_whole(log->viewport(), line, "log line");
        }
    }

    void run(const fs::path& pdf)
    {
        w().handle_drop({QString::fromStdString(pdf.string())});
        f_->dialogs().save_answers.push_back(QString::fromStdString((f_->dir() / "out.xlsx").string()));
        QTest::mouseClick(form_of(w()).run_btn, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!w().run_under_way(), 60000);
    }

private slots:
    void init()
    {
        f_.emplace();
        f_->open();
        // The window as a window manager leaves it: all the screen's height but its share.
        const QSize screen = w().screen()->geometry().size();
        w().resize(std::min(w().width(), screen.width()), screen.height() - WINDOW_MANAGER_SHARE);
        QTRY_COMPARE(w().height(), screen.height() - WINDOW_MANAGER_SHARE);
    }

    void cleanup() { f_.reset(); }

    void at_start() { verify_feedback_in_view(); }

    void when_the_form_is_scrolled_to_its_end()
    {
        // The form is taller than the card here; Tab to its last button scrolls it.
        QVERIFY(form_of(w()).card->verticalScrollBar()->maximum() > 0);
        w().activateWindow();
        form_of(w()).mouse_btn->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form_of(w()).mouse_btn, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), form_of(w()).preview_btn);
        QVERIFY(form_of(w()).card->verticalScrollBar()->value() > 0);
        // The scroll bar runs beside the form only, not beside the footer it does not move.
        const QScrollBar* bar = form_of(w()).card->verticalScrollBar();
        QVERIFY(bar->isVisible());
        QVERIFY(bar->mapTo(&w(), QPoint(0, bar->height())).y() <= form_of(w()).run_btn->mapTo(&w(), QPoint(0, 0)).y());
        verify_whole(form_of(w()).preview_btn, form_of(w()).preview_btn->rect(), "preview_btn");
        verify_feedback_in_view();
    }

    void after_a_failed_run()
    {
        write_bytes(f_->dir() / "broken.pdf", "%PDF-1.7\nnot a drawing\n");
        run(f_->dir() / "broken.pdf");
        QVERIFY(panel_lines(w()).constLast().contains(QStringLiteral("エラー: ")));
        verify_feedback_in_view();
    }

    void after_a_run_with_check_rows()
    {
        write_drawing(f_->dir() / "panel.pdf", {page_with("X", 3), page_with("Y", 12)});
        run(f_->dir() / "panel.pdf");
        QVERIFY(panel_lines(w()).constLast().contains(QStringLiteral("確認事項 1件")));
        verify_feedback_in_view();
    }
};

} // namespace korvane::test

QTEST_MAIN(korvane::test::FeedbackInViewTest)
#include "test_feedback_in_view.moc"
