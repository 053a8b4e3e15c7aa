/*
 * Drives the mouse selector window with simulated clicks, drags and wheel turns, and checks both
 * what it draws and what it writes back to a fake host. A test prepares the host's form, opens the
 * window, makes its gestures on the canvas viewport and then applies or closes. Drawing is checked
 * through the rectangles in the graphics scene, writing through the host's ordered list of
 * effects. The PDF is written once for the whole run, while host and window are renewed for each
 * test. Once a test has applied, the window is gone and only the host can still be examined.
 */
#include "calibration/mouse_selector.h"

#include "calibration_pages.h"
#include "fake_host.h"
#include "fixtures/drawing.h"
#include "fixtures/empty_pdf.h"
#include "open_handles.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWheelEvent>

#include <map>

namespace korvane {

using test::FakeHost;

namespace {

// The A3 pages of the drawing show 961 x 680 pixels: 1.238855 points per pixel across
// (1190.55 / 961) and 1.238074 down (841.89 / 680). Its fifth page is A4 portrait.
constexpr int A3_CANVAS_WIDTH = 961;
// An A4 portrait page 680 pixels high is a little over 480 wide, and the fraction is dropped. The
// clear difference from 961 lets tests tell from the canvas size which kind of page is shown.
constexpr int A4_CANVAS_WIDTH = 480;

// Keeps the order of the effects, because callers slice the result by position: entries 0 to 5 are
// the fields of area 1, with its y-range at 4 and 5, and entries 6 to 11 are those of area 2.
QStringList writes_of(const QStringList& effects)
{
    QStringList writes;
    for (const QString& e : effects) {
        if (e.startsWith("write "))
            writes << e;
    }
    return writes;
}

} // namespace

// The private slots run as tests, apart from initTestCase, init, cleanup and the _data functions,
// which QtTest calls around them. Helpers must stay outside that section, or they would be run as
// tests too.
class TestMouseSelector final : public QObject {
    Q_OBJECT

private:
    // Must stay declared before the drawing's path, whose initialiser calls dir.path(); members
    // are initialised in order of declaration.
    test::TempDir dir;
    std::filesystem::path drawing = dir.path() / "panel.pdf";
    std::unique_ptr<FakeHost> host;
    // Turns null by itself when the window is destroyed, which is how tests notice that it has
    // closed and been deleted.
    QPointer<MouseSelector> selector;

    // Gives null when no window was opened, so tests wrap the call in QVERIFY before they touch
    // any widget. The helpers below look widgets up through the stored pointer and need an open
    // window.
    MouseSelector* open()
    {
        selector = open_mouse_selector(*host);
        return selector;
    }
    // Widgets are found by object name, so these names are a contract with the window: after a
    // rename findChild returns null and the helpers would dereference it.
    QGraphicsView* canvas() const { return selector->findChild<QGraphicsView*>("canvas"); }
    // A graphics view gets its mouse and wheel events through its viewport, so gestures are sent
    // there and not to the view itself.
    QWidget* viewport() const { return canvas()->viewport(); }
    QLineEdit* page_entry() const { return selector->findChild<QLineEdit*>("page_entry"); }
    QString total() const { return selector->findChild<QLabel*>("total_label")->text(); }
    void click(const char* name) { QTest::mouseClick(selector->findChild<QAbstractButton*>(name), Qt::LeftButton); }

    // Collects the area outlines by their key, such as a1_addr. Two items with one key would count
    // once, so the size of the map is the number of different boxes shown. The pointers belong to
    // the scene; fetch the map again after a gesture that may redraw.
    std::map<QString, QGraphicsRectItem*> outlines() const
    {
        std::map<QString, QGraphicsRectItem*> found;
        for (QGraphicsItem* item : canvas()->scene()->items()) {
            if (item->data(CANVAS_TAG_ROLE).toString() == "setting_dot")
                found[item->data(CANVAS_KEY_ROLE).toString()] = qgraphicsitem_cast<QGraphicsRectItem*>(item);
        }
        return found;
    }
    // Recognises the rubber band as a rectangle without a tag. The page pixmap drops out at the
    // cast and the outlines drop out because they are tagged, so any further untagged rectangle in
    // the scene would be counted here.
    QList<QGraphicsRectItem*> rubber_bands() const
    {
        QList<QGraphicsRectItem*> bands;
        for (QGraphicsItem* item : canvas()->scene()->items()) {
            auto* rect = qgraphicsitem_cast<QGraphicsRectItem*>(item);
            if (rect && !item->data(CANVAS_TAG_ROLE).isValid())
                bands << rect;
        }
        return bands;
    }
    static bool is_dashed(const QGraphicsRectItem* item)
    {
        // Qt measures dash patterns in pen widths, so 4 on and 4 off means four pixels only
        // together with the width of 1. In these tests dashed marks a box that still has its
        // opening values, and solid one that was changed.
        return item->pen().style() == Qt::CustomDashLine && item->pen().dashPattern() == QList<qreal>({4, 4})
               && item->pen().widthF() == 1;
    }
    static bool is_solid(const QGraphicsRectItem* item)
    {
        return item->pen().style() == Qt::SolidLine && item->pen().widthF() == 2;
    }

    // Passes through the midpoint, so the window sees movement before the final position. The end
    // may lie outside the viewport: from (10, 10) to (-20, 700) the first move goes to (-5, 355).
    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(viewport(), (from + to) / 2);
        QTest::mouseMove(viewport(), to);
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, to);
    }
    // Sends a vertical turn of delta at a fixed point. One notch of a common mouse wheel is 120,
    // and a positive value means away from the user. sendEvent returns after the event is handled,
    // so the event can live on the stack.
    void wheel(int delta)
    {
        const QPointF at(200, 200);
        QWheelEvent event(at, viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport(), &event);
    }
    // Clicks near the corner because a radio button reacts only over its indicator and label; the
    // default click at the centre could miss them when the button is stretched wide.
    void choose_mode(const char* key)
    {
        QTest::mouseClick(selector->findChild<QRadioButton*>(QString("mode_") + key), Qt::LeftButton, {}, QPoint(5, 5));
    }

    // Runs the event loop until the window has been deleted, so selector is null afterwards.
    // Outlines and other widgets must be examined before this call.
    void apply()
    {
        click("apply_btn");
        QTRY_VERIFY(selector.isNull());
    }

    // Fills area 2 with x 860 to 960 for the address, 970 to 1160 for the comment box and y 100 to
    // 700 for both. Tests call it before open(), so these become the opening values that decide
    // between dashed and solid.
    void set_area2(bool on)
    {
        const char* values[] = {"860", "960", "970", "1160", "100", "700"};
        const char* keys[] = {"a2_addr_min", "a2_addr_max", "a2_comm_min", "a2_comm_max", "a2_y_min", "a2_y_max"};
        for (int i = 0; i < 6; ++i)
            host->form[keys[i]] = values[i];
        host->form["use_area2"] = on;
    }

private slots:
    // Runs once before all tests. The page order matters: the first page carries the text whose
    // ink is looked for, and the last is the A4 page that tests recognise by its width.
    void initTestCase()
    {
        PageSpec a4 = test::edge_column_page();
        write_drawing(drawing, {test::two_column_page(), test::wordy_page(), PageSpec{}, PageSpec{}, a4});
    }

    // Runs before each test and each data row, so changes to the form, the page index or the PDF
    // path do not leak into the next one.
    void init()
    {
        host = std::make_unique<FakeHost>();
        host->pdf = drawing;
    }

    // The window was opened on *host, so it goes first. After a test that applied or closed, the
    // pointer is already null and the delete does nothing.
    void cleanup()
    {
        delete selector;
        host.reset();
    }

    void opens_modal_on_the_previews_page_with_the_default_boxes_dashed()
    {
        QVERIFY(open());
        QCOMPARE(selector->windowTitle(), QString("マウス領域設定"));
        QCOMPARE(selector->size(), QSize(1200, 850));
        QVERIFY(selector->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), selector.data());
        QCOMPARE(page_entry()->text(), QString("1"));
        QCOMPARE(total(), QString(" / 5 p"));
        QVERIFY(selector->findChild<QRadioButton*>("mode_a1_addr")->isChecked());
        // Opening must leave the host untouched: no field write, no message and no log entry.
        QCOMPARE(host->effects(), QStringList());
        QCOMPARE(test::open_handles_on(drawing), 0); // the PDF is closed after each display

        QCOMPARE(canvas()->size(), QSize(A3_CANVAS_WIDTH, 680));
        QGraphicsPixmapItem* page = nullptr;
        for (QGraphicsItem* item : canvas()->scene()->items())
            page = page ? page : qgraphicsitem_cast<QGraphicsPixmapItem*>(item);
        QVERIFY(page);
        QCOMPARE(page->pixmap().size(), QSize(A3_CANVAS_WIDTH, 680));
        QCOMPARE(page->pos(), QPointF(0, 0));
        // The page's address text is dark on white.
        const QImage image = page->pixmap().toImage();
        QCOMPARE(image.pixelColor(5, 5), QColor(Qt::white));
        int dark = 0;
        // Counts dark pixels, each comparison adding 0 or 1, along a strip that covers about x 37
        // to 87 and y 95 in points.
        for (int x = 30; x < 70; ++x)
            dark += qGray(image.pixel(x, 77)) < 128;
        QVERIFY(dark > 0);

        const auto found = outlines();
        // The default form leaves area 2 switched off, so just the two boxes of area 1 are
        // outlined.
        QCOMPARE(found.size(), std::size_t(2));
        QGraphicsRectItem* addr = found.at("a1_addr");
        QGraphicsRectItem* comm = found.at("a1_comm");
        QCOMPARE(addr->pen().color(), QColor("#EF4444"));
        QCOMPARE(comm->pen().color(), QColor("#3B82F6"));
        QVERIFY(is_dashed(addr));
        QVERIFY(is_dashed(comm));
        // 340, 450, 85 and 755 points over 1.238855 and 1.238074 points per pixel.
        QVERIFY(qAbs(addr->rect().left() - 274.45) < 0.01);
        QVERIFY(qAbs(addr->rect().right() - 363.24) < 0.01);
        QVERIFY(qAbs(addr->rect().top() - 68.66) < 0.01);
        QVERIFY(qAbs(addr->rect().bottom() - 609.82) < 0.01);
        QVERIFY(qAbs(comm->rect().left() - 371.31) < 0.01);
    }

    // The four rows start at the four corners of one rectangle, x 100 to 300 and y 50 to 400, so
    // the test can expect a single result for all of them.
    void drags_in_any_direction_give_the_same_box_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::newRow("down right") << QPoint(100, 50) << QPoint(300, 400);
        QTest::newRow("up left") << QPoint(300, 400) << QPoint(100, 50);
        QTest::newRow("up right") << QPoint(100, 400) << QPoint(300, 50);
        QTest::newRow("down left") << QPoint(300, 50) << QPoint(100, 400);
    }
    void drags_in_any_direction_give_the_same_box()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QVERIFY(open());
        choose_mode("a1_comm");
        drag(from, to);
        QVERIFY(rubber_bands().isEmpty());
        const auto found = outlines();
        QVERIFY(is_solid(found.at("a1_comm")));
        QCOMPARE(found.at("a1_comm")->rect(), QRectF(100, 50, 200, 350));
        // The address box took the new y-range and kept its x-range.
        QVERIFY(is_solid(found.at("a1_addr")));
        QVERIFY(qAbs(found.at("a1_addr")->rect().left() - 274.45) < 0.01);
        QCOMPARE(found.at("a1_addr")->rect().top(), 50.0);
        QCOMPARE(found.at("a1_addr")->rect().bottom(), 400.0);

        apply();
        // Pixels times scale, cut to whole points: 100 gives 123.9 and 300 gives 371.7 across, 50
        // gives 61.9 and 400 gives 495.2 down. The address x-range comes back as 340 and 450, and
        // the empty fields of area 2 come back as 0.
        QCOMPARE(writes_of(host->effects()),
                 QStringList({"write a1_addr_min=340", "write a1_addr_max=450", "write a1_comm_min=123",
                              "write a1_comm_max=371", "write a1_y_min=61", "write a1_y_max=495", "write a2_addr_min=0",
                              "write a2_addr_max=0", "write a2_comm_min=0", "write a2_comm_max=0", "write a2_y_min=0",
                              "write a2_y_max=0"}));
    }

    void the_rubber_band_follows_the_drag_in_the_modes_colour()
    {
        QVERIFY(open());
        QTest::mousePress(viewport(), Qt::LeftButton, {}, QPoint(300, 200));
        QCOMPARE(rubber_bands().size(), 1);
        // The press alone already creates the band, with no size, at the pressed point.
        QCOMPARE(rubber_bands()[0]->rect(), QRectF(300, 200, 0, 0));
        QTest::mouseMove(viewport(), QPoint(120, 260));
        // The band is looked up again after the move. Dragging left from 300 to 120 must give a
        // normalised rectangle with left edge 120 and width 180, not a negative width.
        QGraphicsRectItem* band = rubber_bands()[0];
        QCOMPARE(band->rect(), QRectF(120, 200, 180, 60));
        QCOMPARE(band->pen().color(), QColor("#EF4444"));
        QVERIFY(is_solid(band));
        // Nothing changes before the release.
        QVERIFY(is_dashed(outlines().at("a1_addr")));
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, QPoint(120, 260));
        QVERIFY(rubber_bands().isEmpty());
    }

    // A click is a drag of no length and is not ignored: 200 pixels across is 247.8 points and 300
    // down is 371.4, so minimum and maximum become equal. The address box takes the collapsed
    // y-range as well.
    void a_click_without_movement_gives_an_empty_box_at_the_point()
    {
        QVERIFY(open());
        choose_mode("a1_comm");
        QTest::mouseClick(viewport(), Qt::LeftButton, {}, QPoint(200, 300));
        apply();
        const QStringList writes = writes_of(host->effects());
        QCOMPARE(writes.mid(0, 6),
                 QStringList({"write a1_addr_min=340", "write a1_addr_max=450", "write a1_comm_min=247",
                              "write a1_comm_max=247", "write a1_y_min=371", "write a1_y_max=371"}));
    }

    // The drag is not clamped to the page: -20 pixels gives -24.8 points, cut toward zero to -24,
    // and 700 gives 866.7, below the page's 841.89. The x-range lands in the address fields
    // because that mode is selected at opening.
    void a_drag_ending_outside_the_canvas_reaches_beyond_the_page()
    {
        QVERIFY(open());
        drag(QPoint(10, 10), QPoint(-20, 700));
        apply();
        QCOMPARE(writes_of(host->effects()).mid(0, 6),
                 QStringList({"write a1_addr_min=-24", "write a1_addr_max=12", "write a1_comm_min=460",
                              "write a1_comm_max=850", "write a1_y_min=12", "write a1_y_max=866"}));
    }

    void wheel_steps_widen_and_narrow_the_modes_area()
    {
        set_area2(true);
        QVERIFY(open());
        choose_mode("a2_comm");
        // Each step lowers the top by 5 points and raises the bottom by 5, so three steps take y
        // 100 to 700 to 85 to 715. The address box turns solid too, since both boxes of an area
        // share their y-range.
        for (int i = 0; i < 3; ++i)
            wheel(120);
        auto found = outlines();
        QCOMPARE(found.size(), std::size_t(4));
        QVERIFY(is_solid(found.at("a2_addr")));
        QVERIFY(is_solid(found.at("a2_comm")));
        QVERIFY(is_dashed(found.at("a1_addr")));
        QVERIFY(is_dashed(found.at("a1_comm")));

        // Back toward the user: the opening values, dashed again; only the sign counts.
        wheel(-120);
        wheel(-1);
        wheel(-2400);
        found = outlines();
        QVERIFY(is_dashed(found.at("a2_addr")));
        QVERIFY(is_dashed(found.at("a2_comm")));

        // Two steps widen 100 to 700 into 90 to 710, however large the delta, and the zero step
        // narrows that to 95 to 705.
        wheel(1200);
        wheel(1);
        wheel(0); // counts as toward the user
        apply();
        QCOMPARE(writes_of(host->effects()).mid(6),
                 QStringList({"write a2_addr_min=860", "write a2_addr_max=960", "write a2_comm_min=970",
                              "write a2_comm_max=1160", "write a2_y_min=95", "write a2_y_max=705"}));
        QCOMPARE(writes_of(host->effects()).mid(4, 2), QStringList({"write a1_y_min=85", "write a1_y_max=755"}));
    }

    // The switch governs only the outlines. The mode can still be chosen, the rubber band still
    // appears in its colour, and the drawn box is kept and written on apply.
    void area_two_drawn_while_switched_off_is_applied_but_not_shown()
    {
        set_area2(false);
        QVERIFY(open());
        QCOMPARE(outlines().size(), std::size_t(2));
        choose_mode("a2_addr");
        QTest::mousePress(viewport(), Qt::LeftButton, {}, QPoint(100, 50));
        QTest::mouseMove(viewport(), QPoint(300, 400));
        QCOMPARE(rubber_bands().size(), 1);
        QCOMPARE(rubber_bands()[0]->pen().color(), QColor("#EC4899"));
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, QPoint(300, 400));
        const auto found = outlines();
        QCOMPARE(found.size(), std::size_t(2));
        QVERIFY(found.count("a1_addr") && found.count("a1_comm"));

        // The check box is read afresh at every redraw.
        host->form["use_area2"] = true;
        // The wheel turn is here to force a redraw after the form changed. The opposite turn below
        // takes the 5 points back, so the written y-range is still the drawn 61 to 495.
        wheel(120);
        QCOMPARE(outlines().size(), std::size_t(4));
        wheel(-120);
        host->form["use_area2"] = false;

        apply();
        QCOMPARE(writes_of(host->effects()).mid(6),
                 QStringList({"write a2_addr_min=123", "write a2_addr_max=371", "write a2_comm_min=970",
                              "write a2_comm_max=1160", "write a2_y_min=61", "write a2_y_max=495"}));
        // The selector reads the check box but must never write it back.
        QVERIFY(!host->effects().join('\n').contains("use_area2"));
    }

    // Apply writes all twelve fields, changed or not, so text is normalised even without a
    // gesture: 340.9 becomes 340 and unreadable text becomes 0. The log entry comes after the last
    // write.
    void apply_writes_twelve_fields_then_closes_and_logs()
    {
        host->form["a1_addr_min"] = "340.9";
        host->form["a1_y_max"] = "abc";
        QVERIFY(open());
        apply();
        QCOMPARE(host->effects(),
                 QStringList({"write a1_addr_min=340", "write a1_addr_max=450", "write a1_comm_min=460",
                              "write a1_comm_max=850", "write a1_y_min=85", "write a1_y_max=0", "write a2_addr_min=0",
                              "write a2_addr_max=0", "write a2_comm_min=0", "write a2_comm_max=0", "write a2_y_min=0",
                              "write a2_y_max=0", "log マウス設定反映成功"}));
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    void closing_without_apply_writes_nothing()
    {
        QVERIFY(open());
        drag(QPoint(100, 50), QPoint(300, 400));
        wheel(120);
        // Closing discards the drawn box and the wheel step, which live in the window until apply.
        // The deletion may come later through the event loop, hence the wait.
        selector->close();
        QTRY_VERIFY(selector.isNull());
        QCOMPARE(host->effects(), QStringList());
    }

    void a_page_index_past_the_end_opens_the_last_page()
    {
        // The index counts from zero and the entry from one: 12 is clamped to index 4 of the five
        // pages and shown as 5.
        host->page_idx = 12;
        QVERIFY(open());
        QCOMPARE(page_entry()->text(), QString("5"));
        QCOMPARE(canvas()->size(), QSize(A4_CANVAS_WIDTH, 680));
        click("prev_btn");
        QCOMPARE(page_entry()->text(), QString("4"));
        QCOMPARE(canvas()->size(), QSize(A3_CANVAS_WIDTH, 680));
    }

    // The step is taken before the result is clamped. So -4 with next ends on page 1 and the huge
    // number with previous on page 5; clamping first would give 2 and 4.
    void page_steps_start_from_the_entry_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("shown");
        QTest::newRow("next from 3") << "3"
                                     << "next_btn"
                                     << "4";
        QTest::newRow("previous from 1") << "1"
                                         << "prev_btn"
                                         << "1";
        QTest::newRow("typed 7, next") << "7"
                                       << "next_btn"
                                       << "5";
        QTest::newRow("Return on 2") << "2"
                                     << "return"
                                     << "2";
        QTest::newRow("full-width digit") << "２"
                                          << "return"
                                          << "2";
        QTest::newRow("blanks and sign") << " +3 "
                                         << "return"
                                         << "3";
        QTest::newRow("negative") << "-4"
                                  << "next_btn"
                                  << "1";
        QTest::newRow("beyond an int") << "99999999999"
                                       << "prev_btn"
                                       << "5";
    }
    void page_steps_start_from_the_entry()
    {
        QFETCH(QString, typed);
        QFETCH(QString, control);
        QFETCH(QString, shown);
        QVERIFY(open());
        page_entry()->setText(typed);
        if (control == "return")
            QTest::keyClick(page_entry(), Qt::Key_Return);
        else
            click(control.toLatin1().constData());
        QCOMPARE(page_entry()->text(), shown);
        QVERIFY(selector->isVisible());
        QCOMPARE(host->effects(), QStringList());
    }

    void entry_text_that_is_no_whole_number_changes_nothing()
    {
        // Starts on the A4 page, so that falling back to another page would show in the canvas
        // width.
        host->page_idx = 4;
        QVERIFY(open());
        for (const char* text : {"abc", "2.5", ""}) {
            page_entry()->setText(text);
            click("next_btn");
            QTest::keyClick(page_entry(), Qt::Key_Return);
            QCOMPARE(page_entry()->text(), QString(text));
            QCOMPARE(canvas()->size(), QSize(A4_CANVAS_WIDTH, 680));
        }
        // Return pressed no button of the window either.
        QVERIFY(selector->isVisible());
        QCOMPARE(host->effects(), QStringList());
    }

    void without_a_pdf_only_the_warning()
    {
        QWidget main_window;
        host->window = &main_window;
        host->pdf.reset();
        QVERIFY(!open());
        QCOMPARE(host->effects(), QStringList({"warning 警告 / 先にPDFを選択してください。"}));
        // No selector exists yet, so the warning belongs to the main window. Later display errors
        // have the selector as their parent.
        QCOMPARE(host->message_parents, std::vector<QWidget*>({&main_window}));
        QVERIFY(main_window.findChildren<MouseSelector*>().isEmpty());
    }

    void a_failed_display_keeps_the_page_and_its_scales()
    {
        // Works on a copy because the test destroys the file, and the shared drawing is needed by
        // the other tests.
        const std::filesystem::path copy = dir.path() / "copy.pdf";
        std::filesystem::copy_file(drawing, copy);
        host->pdf = copy;
        QVERIFY(open());
        test::write_bytes(copy, "not a PDF");
        click("next_btn");
        QCOMPARE(host->effects().size(), 1);
        QVERIFY(host->effects()[0].startsWith("error エラー / 表示失敗: "));
        QCOMPARE(host->message_parents, std::vector<QWidget*>({selector.data()}));
        QVERIFY(selector->isVisible());
        QCOMPARE(canvas()->size(), QSize(A3_CANVAS_WIDTH, 680));
        QCOMPARE(outlines().size(), std::size_t(2));

        host->journal.clear();
        drag(QPoint(100, 50), QPoint(300, 400));
        apply();
        // The scales of the page still on view are used, so pixels 100 and 300 give 123 and 371 as
        // before the failure.
        QCOMPARE(writes_of(host->effects()).mid(0, 2), QStringList({"write a1_addr_min=123", "write a1_addr_max=371"}));
    }

    // The window opens although its first display fails. With no page there is no scale for
    // converting gestures, so they must change nothing and apply writes the form's own values
    // back.
    void a_document_without_pages_opens_an_empty_window_that_ignores_the_mouse()
    {
        const std::filesystem::path empty = dir.path() / "empty.pdf";
        test::write_bytes(empty, empty_pdf());
        host->pdf = empty;
        QVERIFY(open());
        QCOMPARE(host->effects().size(), 1);
        QVERIFY(host->effects()[0].startsWith("error エラー / 表示失敗: "));
        QCOMPARE(total(), QString(" / 0 p"));
        QCOMPARE(page_entry()->text(), QString("1"));
        QVERIFY(selector->isVisible());

        host->journal.clear();
        on_empty_canvas_gestures();
        apply();
        QCOMPARE(writes_of(host->effects()).mid(0, 6),
                 QStringList({"write a1_addr_min=340", "write a1_addr_max=450", "write a1_comm_min=460",
                              "write a1_comm_max=850", "write a1_y_min=85", "write a1_y_max=755"}));
    }

    void a_field_reading_as_infinite_is_neither_drawn_nor_written()
    {
        // The number is too large for a double and reads as infinity, which has no whole-number
        // text. That one field is left out, giving eleven writes, and keeps what was typed.
        host->form["a1_addr_max"] = "1e999";
        QVERIFY(open());
        const auto found = outlines();
        QCOMPARE(found.size(), std::size_t(1));
        QVERIFY(found.count("a1_comm"));
        apply();
        QCOMPARE(writes_of(host->effects()).size(), 11);
        QCOMPARE(host->field("a1_addr_max"), QString("1e999"));
    }

private:
    // Calls the handlers directly with a press at (10, 10) and a release at (50, 50), which would
    // draw a box if a page were shown. Neither a band nor an outline may appear.
    void on_empty_canvas_gestures()
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        selector->on_mouse_press(&press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(50, 50), QPointF(50, 50), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        selector->on_mouse_release(&release);
        QVERIFY(rubber_bands().isEmpty());
        QVERIFY(outlines().empty());
    }
};

} // namespace korvane

// Supplies main() with a QApplication, which widgets need. The moc include after it is required
// because a Q_OBJECT class is defined in this source file.
QTEST_MAIN(korvane::TestMouseSelector)
#include "test_mouse_selector.moc"
