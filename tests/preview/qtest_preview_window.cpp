/*
 * Drives the preview controller and its windows with simulated presses and keys, against a fake
 * host that plays the main window's part. A test sets the host's PDF, form and page index, calls
 * show_preview() or presses a widget, and waits in rendered() until the controller has no page
 * under way. Then it compares widgets, images, the host's index and the collected messages.
 * Rendering is asynchronous, so a result read without that wait may still be the old one. The PDFs
 * are written once and shared, while main window, host and controller are built anew for each
 * test.
 */
#include "fixtures/drawing.h"
#include "fixtures/line_drawing.h"
#include "preview/legend_rows.h"
#include "preview/legend_window.h"
#include "preview/preview_canvas.h"
#include "preview/preview_controller.h"
#include "tests/support/preview_host.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>
#include <optional>
#include <vector>

namespace korvane {

namespace {

/// Stands in for the main window: a chosen PDF, the form, the page index and the log.
class FakeHost final : public test::PreviewOnlyHost {
public:
    std::optional<std::filesystem::path> selected_pdf() const override { return pdf; }
    Profile form_values() const override { return form; }
    int current_page_idx() const override { return page_idx; }
    // The controller writes the page it settles on back through here, so page_idx shows the
    // outcome of stepping and clamping.
    void set_current_page_idx(int index) override { page_idx = index; }
    // One entry per call, so the list's size tells how many messages a test caused.
    void log(const QString& message) override { logs << message; }
    void message(QWidget*, const Message& message) override
    {
        // Title and text are joined by a bar so that one string comparison covers both.
        warnings << QString::fromStdString(message.title + "|" + message.text);
    }

    // Public, so that a test can change the file, form or page between two presses; the next press
    // must pick up the new values.
    std::optional<std::filesystem::path> pdf;
    Profile form;
    // Counted from 0, while the page field counts from 1: index 2 appears there as "3".
    int page_idx = 0;
    QStringList logs;
    QStringList warnings;
};

// A3 landscape pages with a few addresses, so that the preview has something to show.
std::vector<PageSpec> list_pages(int count)
{
    std::vector<PageSpec> pages(count);
    // Page i carries the address X(i + 10), so page 0 reads X10 and page 4 reads X14. The
    // difference lets a test tell two pages apart by their images alone.
    for (int i = 0; i < count; ++i)
        pages[i].texts = {{"X" + std::to_string(i + 10), 360, 120, 10}, {"ポンプ", 480, 120, 10}};
    return pages;
}

} // namespace

class PreviewWindowTest final : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase() once before the first test, and init() and cleanup() around
    // each test function and each row of its data table.
    void initTestCase();
    void init();
    void cleanup();

    void first_press_opens_the_window_with_the_fitted_page();
    void second_press_reuses_the_window_with_the_current_form();
    void closed_window_is_made_anew_on_the_stored_page();
    void page_field_and_step_buttons_data();
    void page_field_and_step_buttons();
    void stored_index_beyond_a_shorter_pdf_becomes_its_last_page();
    void deleted_file_gives_one_log_line_and_keeps_the_image();
    void failure_before_any_window_creates_none();
    void without_a_pdf_it_warns();
    void presses_while_a_page_renders_show_the_last_one();
    void an_ocr_page_renders_while_the_window_answers();
    void closing_gives_up_an_ocr_page();
    void legend_opens_one_more_window_per_press();
    void legend_opens_beside_the_preview_and_esc_closes_it();

private:
    // Goes through preview_win, so it may be called only while a preview window exists; the same
    // holds for label().
    QLineEdit* entry() const { return controller->preview_win->prev_win_page_entry; }
    /// Waits for the pages under way to be rendered and shown.
    bool rendered() const
    {
        // qWaitFor runs the event loop between its checks, which lets a finished page reach the
        // controller. It returns true at once when nothing is under way, so tests that expect a
        // failure or a warning can use it too, and false after 20 seconds.
        return QTest::qWaitFor([this] { return !controller->rendering(); }, 20000);
    }
    QString label() const { return controller->preview_win->prev_win_total_label->text(); }
    int preview_windows() const;

    test::TempDir dir;
    std::filesystem::path three_pages, five_pages, eight_pages, outlines;
    // Optionals let init() and cleanup() build and destroy these three in a chosen order. Declared
    // this way round, they would also be destroyed with the controller first.
    std::optional<QWidget> main_window;
    std::optional<FakeHost> host;
    std::optional<PreviewController> controller;
};

// Tests share these files, so none may change or delete them; a test that needs to do so works on
// a copy.
void PreviewWindowTest::initTestCase()
{
    three_pages = dir.path() / "three.pdf";
    five_pages = dir.path() / "five.pdf";
    eight_pages = dir.path() / "eight.pdf";
    write_drawing(three_pages, list_pages(3));
    write_drawing(five_pages, list_pages(5));
    write_drawing(eight_pages, list_pages(8));
    outlines = dir.path() / "outlines.pdf";
    // A fixed seed makes each run draw from the same random sequence.
    std::mt19937 rng(5);
    // With line_drawing_profile() as the form, the preview reads this page by OCR, which gives the
    // tests a render that is still under way after the press returns.
    write_line_drawing(outlines, LineTextKind::outlines, {{line_rows(0, 16, false, rng), 10}});
}

void PreviewWindowTest::init()
{
    // The controller is given the host and the main window, so both must exist before it is made.
    main_window.emplace();
    host.emplace();
    host->pdf = five_pages;
    controller.emplace(*host, &*main_window);
}

void PreviewWindowTest::cleanup()
{
    // Reverse order of init(): the controller goes while the host and window it was given still
    // exist. Resetting it again does nothing when a test has already done so.
    controller.reset();
    host.reset();
    main_window.reset();
}

// Counts only visible windows, so one that is closed but not yet deleted does not add to the
// result. The search finds them because preview windows are children of the main window.
int PreviewWindowTest::preview_windows() const
{
    int count = 0;
    for (auto* window : main_window->findChildren<PreviewWindow*>())
        count += window->isVisible();
    return count;
}

void PreviewWindowTest::first_press_opens_the_window_with_the_fitted_page()
{
    controller->show_preview();
    QVERIFY(rendered());

    PreviewWindow* window = controller->preview_win;
    QVERIFY(window);
    QVERIFY(window->isVisible());
    // A top-level window even though it has a parent.
    QVERIFY(window->isWindow());
    QCOMPARE(window->parentWidget(), &*main_window);
    QCOMPARE(window->windowTitle(), QString("プレビュー"));
    QCOMPARE(window->size(), QSize(1100, 850));
    QCOMPARE(entry()->text(), QString("1"));
    QCOMPARE(entry()->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    QCOMPARE(label(), QString(" / 5 p"));
    QCOMPARE(window->prev_btn->text(), QString("◀"));
    QCOMPARE(window->next_btn->text(), QString("▶"));
    QCOMPARE(window->legend_btn->text(), QString("💡 凡例"));
    QCOMPARE(host->page_idx, 0);
    QVERIFY(host->logs.isEmpty());

    // 60 toolbar pixels and a gap of 10 above the canvas; 1654 x 1170 fitted into 1100 x 780.
    const PreviewCanvas* canvas = window->preview_canvas;
    QCOMPARE(canvas->size(), QSize(1100, 780));
    // The width is the tighter limit: 1100 / 1654 = 0.665 against 780 / 1170 = 0.667. The height
    // becomes 1170 * 0.665 = 778, two rows less than the canvas, which leaves one row free above
    // the image and one below.
    QCOMPARE(canvas->image().size(), QSize(1100, 778));
    QCOMPARE(canvas->image_centre(), QPoint(550, 390));
    QCOMPARE(controller->preview_tk_img.size(), QSize(1100, 778));

    // The canvas shows the darkened page: a third of white on blank paper, the canvas's
    // own #111111 only in the pixel row above the image.
    const QImage shown = window->preview_canvas->grab().toImage();
    QCOMPARE(shown.pixelColor(550, 0), QColor("#111111"));
    // 255 / 3 = 85, with two levels of slack for rounding.
    QVERIFY(qAbs(shown.pixelColor(1000, 700).red() - 85) <= 2);
}

void PreviewWindowTest::second_press_reuses_the_window_with_the_current_form()
{
    controller->show_preview();
    QVERIFY(rendered());
    // A QPointer turns null when its window is deleted, so the comparison below fails if the
    // second press replaced the window.
    QPointer<PreviewWindow> first = controller->preview_win;
    const QImage before = controller->preview_tk_img.toImage();

    host->form.use_area2 = true;
    host->form.a2_addr_min = "850", host->form.a2_addr_max = "1000";
    host->form.a2_y_min = "85", host->form.a2_y_max = "755";
    controller->show_preview();
    QVERIFY(rendered());

    QCOMPARE(controller->preview_win, first);
    QCOMPARE(preview_windows(), 1);
    QVERIFY(controller->preview_tk_img.toImage() != before);
    // Area 2's hole at x 850..1000 points is now light.
    const QImage after = controller->preview_tk_img.toImage();
    // 920 points lies within 850..1000. At 100 dpi that is 920 * 100 / 72 = 1277.8 page pixels,
    // and the fit to 1100 of 1654 makes it 849.8, cut to 849. Row 600 is about 650 points down,
    // within 85..755.
    const QPoint inside(int(920 * 100 / 72.0 * 1100 / 1654), 600);
    // Darkened white is about 85 and untouched white 255, so the limits 200 and 100 separate the
    // two clearly.
    QVERIFY(after.pixelColor(inside).red() > 200);
    QVERIFY(before.pixelColor(inside).red() < 100);
}

void PreviewWindowTest::closed_window_is_made_anew_on_the_stored_page()
{
    controller->show_preview();
    QVERIFY(rendered());
    entry()->setText("3");
    QTest::keyClick(entry(), Qt::Key_Return);
    QVERIFY(rendered());
    // The index lives in the host and not in the window, which is why it outlasts the window
    // closed below.
    QCOMPARE(host->page_idx, 2);

    QPointer<PreviewWindow> old = controller->preview_win;
    old->close();
    // The window is deleted only once the event loop runs again, so this check retries instead of
    // testing at once.
    QTRY_VERIFY(old.isNull());
    QVERIFY(controller->preview_win.isNull());

    controller->show_preview();
    QVERIFY(rendered());
    QVERIFY(controller->preview_win);
    QCOMPARE(entry()->text(), QString("3"));
    QCOMPARE(label(), QString(" / 5 p"));
    QCOMPARE(preview_windows(), 1);
}

// What a data row does after typing: click one of the step buttons, or send Return to the page
// field.
enum class Press { previous, next, enter };

// Each row gives the file, the starting index, the text put into the field, the press, and then
// the expected index and field text.
void PreviewWindowTest::page_field_and_step_buttons_data()
{
    QTest::addColumn<QString>("pdf");
    QTest::addColumn<int>("start");
    QTest::addColumn<std::optional<QString>>("typed");
    QTest::addColumn<Press>("press");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("field");

    // Means that the field is left alone, which differs from the last row, where it is emptied.
    const std::optional<QString> none;
    QTest::newRow("▶ on the last page") << "five" << 4 << none << Press::next << 4 << "5";
    QTest::newRow("◀ on the first page") << "five" << 0 << none << Press::previous << 0 << "1";
    QTest::newRow("▶ from page 2") << "five" << 1 << none << Press::next << 2 << "3";
    QTest::newRow("◀ from page 3") << "five" << 2 << none << Press::previous << 1 << "2";
    // Numbers out of range are clamped: 99 becomes page 5 of 5, while 0 and -3 become page 1. The
    // field is rewritten to match.
    QTest::newRow("99 and Return") << "five" << 0 << std::optional<QString>("99") << Press::enter << 4 << "5";
    QTest::newRow("0 and Return") << "five" << 3 << std::optional<QString>("0") << Press::enter << 0 << "1";
    QTest::newRow("-3 and Return") << "five" << 3 << std::optional<QString>("-3") << Press::enter << 0 << "1";
    // A full-width digit counts as a number, and the field then shows it as plain "3".
    QTest::newRow("full-width 3 and Return") << "five" << 0 << std::optional<QString>("３") << Press::enter << 2 << "3";
    QTest::newRow("blanks around 2") << "five" << 0 << std::optional<QString>(" 2 ") << Press::enter << 1 << "2";
    // A step starts from the typed number, not the stored index: 7 is index 6, and one further is
    // index 7, shown as 8. Ignoring the text would give index 1. The longer file is needed because
    // five pages would clamp the 7.
    QTest::newRow("7 without Return, then ▶") << "eight" << 0 << std::optional<QString>("7") << Press::next << 7 << "8";
    // Text that is no whole number changes nothing: the index stays at 1 and the field keeps what
    // was typed, even when a step button is pressed.
    QTest::newRow("abc and Return") << "five" << 1 << std::optional<QString>("abc") << Press::enter << 1 << "abc";
    QTest::newRow("abc and ▶") << "five" << 1 << std::optional<QString>("abc") << Press::next << 1 << "abc";
    QTest::newRow("2.5 and ◀") << "five" << 1 << std::optional<QString>("2.5") << Press::previous << 1 << "2.5";
    QTest::newRow("empty and Return") << "five" << 1 << std::optional<QString>("") << Press::enter << 1 << "";
}

void PreviewWindowTest::page_field_and_step_buttons()
{
    QFETCH(QString, pdf);
    QFETCH(int, start);
    QFETCH(std::optional<QString>, typed);
    QFETCH(Press, press);
    QFETCH(int, index);
    QFETCH(QString, field);

    host->pdf = pdf == "eight" ? eight_pages : five_pages;
    host->page_idx = start;
    controller->show_preview();
    QVERIFY(rendered());
    const QImage before = controller->preview_tk_img.toImage();
    if (typed) // keyClicks types only ASCII
        entry()->setText(*typed);
    PreviewWindow* window = controller->preview_win;
    if (press == Press::enter)
        QTest::keyClick(entry(), Qt::Key_Return);
    else
        QTest::mouseClick(press == Press::next ? window->next_btn : window->prev_btn, Qt::LeftButton);
    QVERIFY(rendered());

    QCOMPARE(host->page_idx, index);
    QCOMPARE(entry()->text(), field);
    QCOMPARE(label(), QString(" / %1 p").arg(pdf == "eight" ? 8 : 5));
    // Text that cannot be read as a page is passed over without a log line.
    QVERIFY(host->logs.isEmpty());
    QCOMPARE(controller->preview_win, window);
    if (index != start) // each page carries another address, so another image
        QVERIFY(controller->preview_tk_img.toImage() != before);
}

void PreviewWindowTest::stored_index_beyond_a_shorter_pdf_becomes_its_last_page()
{
    // Three pages have the indexes 0..2, so 9 must come back as 2 in the host as well as in the
    // field.
    host->page_idx = 9;
    host->pdf = three_pages;
    controller->show_preview();
    QVERIFY(rendered());
    QCOMPARE(host->page_idx, 2);
    QCOMPARE(entry()->text(), QString("3"));
    QCOMPARE(label(), QString(" / 3 p"));
}

void PreviewWindowTest::deleted_file_gives_one_log_line_and_keeps_the_image()
{
    // A copy, because later tests still need the shared five-page file.
    const auto copy = dir.path() / "doomed.pdf";
    std::filesystem::copy_file(five_pages, copy);
    host->pdf = copy;
    controller->show_preview();
    QVERIFY(rendered());
    // The cache key changes when a pixmap is replaced or altered, so equal keys afterwards show
    // that the very same image stayed in place, not merely one that looks alike.
    const qint64 shown = controller->preview_win->preview_canvas->image().cacheKey();

    std::filesystem::remove(copy);
    QTest::mouseClick(controller->preview_win->next_btn, Qt::LeftButton);
    QVERIFY(rendered());

    QCOMPARE(host->logs.size(), 1);
    QVERIFY2(host->logs[0].startsWith("プレビュー失敗: "), qPrintable(host->logs[0]));
    // Some reason must follow the prefix.
    QVERIFY(host->logs[0].size() > QString("プレビュー失敗: ").size());
    QVERIFY(controller->preview_win);
    QCOMPARE(controller->preview_win->preview_canvas->image().cacheKey(), shown);
    QCOMPARE(controller->preview_tk_img.cacheKey(), shown);
    // Field and image still belong to page 1, although the step has already moved the host's index
    // to 1, which is page 2.
    QCOMPARE(entry()->text(), QString("1"));
    QCOMPARE(label(), QString(" / 5 p"));
    QCOMPARE(host->page_idx, 1); // as the step set it
    QVERIFY(host->warnings.isEmpty());
}

void PreviewWindowTest::failure_before_any_window_creates_none()
{
    // The lone parenthesis among the prefixes makes the preview fail before it has anything to
    // show.
    host->form.prefixes = "X, (";
    controller->show_preview();
    QVERIFY(rendered());
    QCOMPARE(host->logs.size(), 1);
    QVERIFY(host->logs[0].startsWith("プレビュー失敗: "));
    QVERIFY(controller->preview_win.isNull());
    // Searches the children as well as checking the pointer, so a window that was made but left
    // hidden would be found too.
    QVERIFY(main_window->findChildren<PreviewWindow*>().isEmpty());
    QCOMPARE(host->page_idx, 0);
}

void PreviewWindowTest::without_a_pdf_it_warns()
{
    host->pdf.reset();
    controller->show_preview();
    QVERIFY(rendered());
    // The warning goes through message() and not into the log, which stays empty.
    QCOMPARE(host->warnings, QStringList{"警告|先にPDFを選択してください。"});
    QVERIFY(host->logs.isEmpty());
    QVERIFY(controller->preview_win.isNull());
}

void PreviewWindowTest::presses_while_a_page_renders_show_the_last_one()
{
    // The test runs no event loop between the three presses, so pages 1 and 3 are out of date by
    // the time it starts to wait.
    controller->show_preview();
    host->page_idx = 2;
    controller->show_preview();
    host->page_idx = 3;
    // Only the last press has area 2 switched on, so light columns in the image prove that its
    // form was used, not just its page.
    host->form.use_area2 = true;
    host->form.a2_addr_min = "850", host->form.a2_addr_max = "1000";
    host->form.a2_y_min = "85", host->form.a2_y_max = "755";
    controller->show_preview();
    QVERIFY(rendered());

    QCOMPARE(preview_windows(), 1);
    QCOMPARE(entry()->text(), QString("4"));
    QCOMPARE(host->page_idx, 3);
    QVERIFY(host->logs.isEmpty());
    // Rendered with the form of the last press: area 2's columns are light.
    const QImage shown = controller->preview_tk_img.toImage();
    const QPoint inside(int(920 * 100 / 72.0 * 1100 / 1654), 600);
    QVERIFY(shown.pixelColor(inside).red() > 200);
}

void PreviewWindowTest::an_ocr_page_renders_while_the_window_answers()
{
    host->pdf = outlines;
    host->form = line_drawing_profile();
    controller->show_preview();
    // The press returns at once; the page comes later.
    QVERIFY(controller->rendering());
    QVERIFY(controller->preview_win.isNull());
    // The busy cursor is set for the whole application, so it has to be taken back when the page
    // is done; the last check of this test sees to that.
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    QVERIFY(rendered());

    QVERIFY(controller->preview_win);
    QCOMPARE(entry()->text(), QString("1"));
    // Exactly one line, with the page counted from 1.
    QCOMPARE(host->logs, QStringList{"プレビュー: 1ページをOCRで読み取っています..."});
    QVERIFY(!QApplication::overrideCursor());
}

void PreviewWindowTest::closing_gives_up_an_ocr_page()
{
    host->pdf = outlines;
    host->form = line_drawing_profile();
    controller->show_preview();
    QVERIFY(QTest::qWaitFor([this] { return !host->logs.isEmpty(); }, 20000)); // OCR under way
    // Destroys the controller in the middle of a render. This must give up the page and also take
    // back the busy cursor, as no later result will do it.
    controller.reset();

    QVERIFY(!QApplication::overrideCursor());
    QTest::qWait(100); // whatever the render thread posted is dropped with its controller
    // Still only the line that announced the OCR: a page given up is not reported as a failure.
    QCOMPARE(host->logs.size(), 1);
    QVERIFY(main_window->findChildren<PreviewWindow*>().isEmpty());
}

void PreviewWindowTest::legend_opens_beside_the_preview_and_esc_closes_it()
{
    controller->show_preview();
    QVERIFY(rendered());
    PreviewWindow* preview = controller->preview_win;
    // Positions and frames are settled only once the window system has shown the windows, so both
    // are awaited before their geometry is compared.
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    QTest::mouseClick(preview->legend_btn, Qt::LeftButton);
    auto* legend = main_window->findChild<LegendWindow*>();
    QVERIFY(QTest::qWaitForWindowExposed(legend));
    // The screen has room to the preview's right: the legend covers nothing of it.
    QVERIFY2(!legend->frameGeometry().intersects(preview->frameGeometry()),
             qPrintable(QString("legend at %1, %2").arg(legend->x()).arg(legend->y())));
    QVERIFY(legend->screen()->availableGeometry().contains(legend->frameGeometry()));

    QPointer<LegendWindow> closing = legend;
    legend->activateWindow();
    // Activation is asynchronous too; the key is sent only after the legend has become the active
    // window.
    QTRY_VERIFY(legend->isActiveWindow());
    QTest::keyClick(legend, Qt::Key_Escape);
    // Escape must delete the legend, not just hide it, and must leave the preview open.
    QTRY_VERIFY(closing.isNull());
    QVERIFY(preview->isVisible());
}

void PreviewWindowTest::legend_opens_one_more_window_per_press()
{
    controller->show_preview();
    QVERIFY(rendered());
    QTest::mouseClick(controller->preview_win->legend_btn, Qt::LeftButton);
    QTest::mouseClick(controller->preview_win->legend_btn, Qt::LeftButton);

    const auto legends = main_window->findChildren<LegendWindow*>();
    QCOMPARE(legends.size(), 2);
    QVERIFY(legends[0] != legends[1]);
    for (LegendWindow* legend : legends) {
        QVERIFY(legend->isVisible());
        QVERIFY(legend->isWindow());
        // The parent is the main window and not the preview, so the legends can outlive the
        // preview that opened them.
        QCOMPARE(legend->parentWidget(), &*main_window);
        QVERIFY(legend->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(legend->windowTitle(), QString("凡例"));
        QCOMPARE(legend->size(), QSize(600, 620));
        QCOMPARE(legend->findChild<QLabel*>("legend_heading")->text(), QString("プレビューの解説"));
        const auto texts = legend->findChildren<QLabel*>("legend_text");
        QCOMPARE(texts.size(), int(LEGEND_ROWS.size()));
        // The labels must come in the order of LEGEND_ROWS, each as title, colon and description.
        for (int i = 0; i < texts.size(); ++i)
            QCOMPARE(texts[i]->text(),
                     QString::fromUtf8(LEGEND_ROWS[i].title) + ": " + QString::fromUtf8(LEGEND_ROWS[i].description));
        QCOMPARE(legend->findChildren<QFrame*>("legend_swatch").size(), 8);
    }
    // The loop above takes its expected text from LEGEND_ROWS, so a wrong row there would go
    // unnoticed; this spells one row out.
    QCOMPARE(legends[0]->findChildren<QLabel*>("legend_text")[0]->text(),
             QString("暗い部分: カット領域（読み取り対象外）"));

    // Closing the preview window leaves the legends; each closes by its own button.
    controller->preview_win->close();
    // Taken before the click, so that the pointer turns null when this legend is deleted; the
    // other one must remain visible.
    QPointer<LegendWindow> closing = legends[0];
    QTest::mouseClick(closing->findChild<QPushButton*>("legend_close_btn"), Qt::LeftButton);
    QTRY_VERIFY(closing.isNull());
    QVERIFY(controller->preview_win.isNull());
    QCOMPARE(main_window->findChildren<LegendWindow*>().size(), 1);
    QVERIFY(main_window->findChildren<LegendWindow*>()[0]->isVisible());
}

} // namespace korvane

// Supplies main() with a QApplication and runs the slots. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(korvane::PreviewWindowTest)
#include "qtest_preview_window.moc"
