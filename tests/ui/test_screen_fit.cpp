// The windows on a screen smaller than they are: run on a 1280 x 720 offscreen screen
// (see CMakeLists.txt), where the main window, the preview and the mouse selector all
// take the screen's available height and stay fully on it.

#include "fixtures/drawing.h"
#include "preview/preview_canvas.h"
#include "preview/preview_controller.h"
#include "tests/ui/window_fixture.h"

#include <QDialog>
#include <QGraphicsView>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace korvane;
using namespace korvane::test;

namespace {

const QSize BEAMER(1280, 720);

int frame_height(const QWidget& window)
{
    return window.frameGeometry().height() - window.height();
}

} // namespace

class ScreenFitTest final : public QObject {
    Q_OBJECT

private:
    // A wanted size that does not fit takes the available height less the frame.
    static void verify_fitted(const QWidget& window, QSize wanted)
    {
        const QRect available = window.screen()->availableGeometry();
        const QRect framed = window.frameGeometry();
        QVERIFY2(available.contains(framed), qPrintable(QStringLiteral("%1 x %2 at %3, %4")
                                                            .arg(framed.width())
                                                            .arg(framed.height())
                                                            .arg(framed.x())
                                                            .arg(framed.y())));
        QCOMPARE(window.width(), wanted.width());
        QCOMPARE(window.height(), available.height() - frame_height(window));
    }

private slots:
    void initTestCase()
    {
        // The test is about this screen; on a larger one it would prove nothing.
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), BEAMER);
    }

    void every_window_fits_the_screen_and_the_form_stays_reachable()
    {
        WindowFixture f;
        f.open();
        Korvane& w = f.window();
        QVERIFY(frame_height(w) > 0); // the platform draws a frame, as a window manager does
        verify_fitted(w, QSize(1000, 950));

        // The card scrolls down to the form's last buttons (the run button and the log stay
        // in sight below it: test_feedback_in_view).
        QScrollBar* scroll = form_of(w).card->verticalScrollBar();
        QVERIFY(scroll->maximum() > 0);
        form_of(w).card->ensureWidgetVisible(form_of(w).preview_btn);
        QTRY_COMPARE(form_of(w).preview_btn->visibleRegion(), QRegion(form_of(w).preview_btn->rect()));

        const std::filesystem::path pdf = f.dir() / "panel.pdf";
        write_drawing(pdf, {PageSpec{}});
        w.handle_drop({QString::fromStdString(pdf.string())});

        w.show_preview();
        QVERIFY(QTest::qWaitFor([&w] { return !w.preview().rendering(); }, 20000));
        PreviewWindow* preview = w.preview().preview_win;
        QVERIFY(preview);
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        verify_fitted(*preview, QSize(1100, 850));
        // The page is fitted to the canvas the window has: as wide, or as high, as it.
        const PreviewCanvas* canvas = preview->preview_canvas;
        const QSize shown = canvas->image().size();
        QVERIFY(canvas->height() < 850 - 70);
        QVERIFY(shown.width() <= canvas->width() && shown.height() <= canvas->height());
        QVERIFY(shown.width() == canvas->width() || shown.height() == canvas->height());
        preview->close();

        w.open_mouse_selector();
        auto* selector = w.findChild<QDialog*>(QStringLiteral("mouse_selector"));
        QVERIFY(selector);
        QVERIFY(QTest::qWaitForWindowExposed(selector));
        verify_fitted(*selector, QSize(1200, 850));
        // The page is as high as the room below the 80-pixel toolbar and its gap of 10.
        const auto* page = selector->findChild<QGraphicsView*>(QStringLiteral("canvas"));
        QCOMPARE(page->height(), selector->height() - 90);
        QVERIFY(page->height() < 680);
        QVERIFY(page->geometry().bottom() < selector->height());
        selector->close();
    }
};

QTEST_MAIN(ScreenFitTest)
#include "test_screen_fit.moc"
