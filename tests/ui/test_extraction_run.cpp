// The extraction run driven from the window: save dialog, worker, progress, log and
// completion, on PDFs generated for each case.

#include "engine/page_names.h"
#include "engine/unreadable_message.h"
#include "fixtures/drawing.h"
#include "fixtures/line_drawing.h"
#include "fixtures/viewer_cases.h"
#include "tests/support/files.h"
#include "tests/support/workbook_reader.h"
#include "tests/ui/window_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

#include <algorithm>
#include <random>

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

// A page of the default profile's area 1 holding the given addresses, one per row.
PageSpec page_with(const std::vector<std::string>& addresses)
{
    PageSpec page;
    // Rows lie 40 apart from 110 on, so 12 addresses reach down to 550. An address and its comment
    // share one baseline, which puts them in the same row.
    double baseline = 110;
    for (const auto& address : addresses) {
        page.texts.push_back({address, 350, baseline, 10});
        page.texts.push_back({"コメント" + address, 470, baseline, 9});
        baseline += 40;
    }
    return page;
}

// Numbers start at 10: addresses("X", 3) gives X10, X11 and X12.
std::vector<std::string> addresses(const std::string& prefix, int count)
{
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.push_back(prefix + std::to_string(10 + i));
    return out;
}

QString in_folder(const fs::path& folder, const char* name)
{
    return QString::fromStdString((folder / name).string());
}

int percent(int page, int pages, const QProgressBar* bar)
{
    // The cast keeps the division from being one of integers, which would give 0 for every page
    // but the last. With a maximum of 100, page 1 of 3 gives 33.
    return qRound(static_cast<double>(page) / pages * bar->maximum());
}

} // namespace

// Each test makes its own WindowFixture, writes its drawings into the fixture's folder and starts
// the run with a click on the run button. Dialogs are answered from queues filled beforehand and
// recorded in calls, so a test can check both what was asked and what followed. The worker's
// results arrive through the event loop, and a test sees them only while it waits or processes
// events.
class ExtractionRunTest final : public QObject {
    Q_OBJECT

private:
    // Chooses the PDF, answers the save dialog and runs to the end.
    void run(WindowFixture& f, const fs::path& pdf, const std::optional<QString>& save_path)
    {
        f.window().handle_drop({QString::fromStdString(pdf.string())});
        // The answer has to be queued before the click that asks for it. An empty optional stands
        // for a cancelled dialog.
        f.dialogs().save_answers.push_back(save_path);
        QTest::mouseClick(form_of(f.window()).run_btn, Qt::LeftButton);
        // Waiting this way runs the event loop, which the run needs in order to report and finish.
        QTRY_VERIFY_WITH_TIMEOUT(!f.window().run_under_way(), 60000);
    }

    QStringList lines_after_start(const Korvane& w)
    {
        // Keeps the stamped lines without their stamps, then cuts off what came before the last
        // start. A test can thus run several times in one window and see just the latest run. The
        // ready line has no stamp and drops out.
        QStringList lines;
        for (const QString& line : panel_lines(w))
            if (line.startsWith(QLatin1Char('[')))
                lines << line.mid(11);
        return lines.mid(lines.lastIndexOf(QStringLiteral("解析開始...")));
    }

private slots:
    void only_the_qualifying_page_is_read_and_saved()
    {
        WindowFixture f;
        f.open();
        const fs::path pdf = f.dir() / "panel.pdf";
        // Three addresses, twelve and none: only the second page reaches the eight that a page
        // needs to be read.
        write_drawing(pdf, {page_with(addresses("X", 3)), page_with(addresses("Y", 12)), PageSpec{}});
        // Created after the window has opened, so the spy records just the changes made by the
        // run.
        QSignalSpy bar(form_of(f.window()).prog_bar, &QProgressBar::valueChanged);

        run(f, pdf, QString::fromStdString((f.dir() / "out.xlsx").string()));

        QCOMPARE(f.dialogs().calls.at(0).kind, QStringLiteral("save"));
        // The proposal is the PDF's name with _LIST.xlsx, in the PDF's folder. The answer given is
        // another name, out.xlsx, and that is where the workbook is later found.
        QCOMPARE(f.dialogs().calls.at(0).text, in_folder(f.dir(), "panel_LIST.xlsx"));
        QList<int> values;
        for (const auto& args : bar)
            values << args.at(0).toInt();
        const QProgressBar* p = form_of(f.window()).prog_bar;
        // The bar takes one step for each page, including the two that are not read.
        QCOMPARE(values, (QList<int>{percent(1, 3, p), percent(2, 3, p), percent(3, 3, p)}));
        // Page 1's three addresses are too few to read, which the check sheet reports.
        QCOMPARE(lines_after_start(f.window()),
                 (QStringList{QStringLiteral("解析開始..."), QStringLiteral("ページ 2: 解析中 (12件)"),
                              QStringLiteral("確認事項 1件: ブックの「確認」シートを見てください。")}));
        QCOMPARE(f.dialogs().calls.last(), (DialogCall{QStringLiteral("information"), QStringLiteral("完了"),
                                                       QStringLiteral("12件保存しました。")}));
        QVERIFY(form_of(f.window()).run_btn->isEnabled());
        const auto book = read_workbook(f.dir() / "out.xlsx");
        // One heading row and the 12 addresses of page 2. Y10 in the first row below the heading
        // shows that nothing of page 1 came before them.
        QCOMPARE(book.at("max_row").get<int>(), 13);
        QCOMPARE(QString::fromStdString(workbook_cell(book, "A2").at("value")), QStringLiteral("Y10"));
    }

    void save_dialog_opens_beside_the_pdf_until_the_user_saves_elsewhere()
    {
        WindowFixture f;
        f.open();
        const fs::path drawings = f.dir() / "drawings";
        const fs::path site = f.dir() / "site";
        const fs::path lists = f.dir() / "lists";
        for (const fs::path& folder : {drawings, site, lists})
            fs::create_directory(folder);
        // Nine addresses are enough for a page to be read, so a run that is not cancelled really
        // saves a workbook.
        for (const char* name : {"a.pdf", "b.rev.pdf"})
            write_drawing(drawings / name, {page_with(addresses("X", 9))});
        write_drawing(site / "c.pdf", {page_with(addresses("X", 9))});
        const auto proposed = [&f] {
            const auto& calls = f.dialogs().calls;
            // Searched from the end, because a finished run adds its completion box after the save
            // dialog.
            const auto save = std::find_if(calls.rbegin(), calls.rend(),
                                           [](const DialogCall& call) { return call.kind == QStringLiteral("save"); });
            return save == calls.rend() ? QString() : save->text;
        };

        // Saved beside the drawing: the next drawing's own folder is proposed again.
        run(f, drawings / "a.pdf", in_folder(drawings, "a_LIST.xlsx"));
        QCOMPARE(proposed(), in_folder(drawings, "a_LIST.xlsx"));
        // Even a cancelled dialog records its proposal, so these runs can look at the folder
        // without saving and changing it.
        run(f, site / "c.pdf", std::nullopt);
        QCOMPARE(proposed(), in_folder(site, "c_LIST.xlsx"));

        // Saved elsewhere: that folder is proposed for every later drawing, cancelled
        // dialogs included, until a workbook is saved beside its drawing again.
        run(f, drawings / "b.rev.pdf", in_folder(lists, "mine.xlsx"));
        // The proposal was made before the user chose the other folder, so that choice shows only
        // from the next run on. Of b.rev.pdf only the last suffix is taken off.
        QCOMPARE(proposed(), in_folder(drawings, "b.rev_LIST.xlsx"));
        QVERIFY(fs::exists(lists / "mine.xlsx"));
        run(f, site / "c.pdf", std::nullopt);
        QCOMPARE(proposed(), in_folder(lists, "c_LIST.xlsx"));
        run(f, drawings / "a.pdf", in_folder(drawings, "a_LIST.xlsx"));
        // The cancelled run in between did not clear the remembered folder. This run is then saved
        // beside its drawing, which makes the next one propose the drawing's own folder.
        QCOMPARE(proposed(), in_folder(lists, "a_LIST.xlsx"));
        run(f, site / "c.pdf", std::nullopt);
        QCOMPARE(proposed(), in_folder(site, "c_LIST.xlsx"));
    }

    void nothing_found_and_zero_pages_warn_and_write_nothing()
    {
        WindowFixture f;
        f.open();
        // Seven addresses are just one short of the eight needed.
        write_drawing(f.dir() / "few.pdf", {page_with(addresses("X", 7)), PageSpec{}});
        write_drawing(f.dir() / "empty.pdf", {});
        const DialogCall warning{QStringLiteral("warning"), QStringLiteral("結果"),
                                 QStringLiteral("データが見つかりませんでした。")};

        run(f, f.dir() / "few.pdf", QString::fromStdString((f.dir() / "few.xlsx").string()));
        // The bar still runs to its end, since every page was gone through.
        QCOMPARE(form_of(f.window()).prog_bar->value(), form_of(f.window()).prog_bar->maximum());
        QCOMPARE(f.dialogs().calls.last(), warning);
        // No workbook holds the check sheet, so the log says why nothing was kept.
        const QStringList lines = lines_after_start(f.window());
        // The start and page 1. The second page, which has no text at all, gets no line.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], QStringLiteral("解析開始..."));
        QVERIFY2(lines[1].startsWith(QStringLiteral("ページ 1: 対象外ページ X"))
                     && lines[1].endsWith(QStringLiteral(": アドレス7件: 8件未満のため読み取っていません")),
                 qPrintable(lines[1]));

        run(f, f.dir() / "empty.pdf", QString::fromStdString((f.dir() / "empty.xlsx").string()));
        // The run before left the bar at its maximum, so a drawing without pages has to set it
        // back to 0.
        QCOMPARE(form_of(f.window()).prog_bar->value(), 0);
        QCOMPARE(f.dialogs().calls.last(), warning);
        QVERIFY(!fs::exists(f.dir() / "few.xlsx"));
        QVERIFY(!fs::exists(f.dir() / "empty.xlsx"));
        QVERIFY(form_of(f.window()).run_btn->isEnabled());
    }

    void cancelled_dialog_changes_nothing()
    {
        WindowFixture f;
        f.open();
        write_drawing(f.dir() / "panel.pdf", {page_with(addresses("X", 9))});
        f.window().handle_drop({QString::fromStdString((f.dir() / "panel.pdf").string())});
        f.window().save_current_profile(); // a settings file to compare against
        const std::string before = read_bytes(f.settings_file());
        // An unsaved change in the form. The cancelled run must not carry it into the settings
        // file, which is compared below.
        type_into(form_of(f.window()).prefix_entry, QStringLiteral("X"));
        const QStringList lines = panel_lines(f.window());

        f.dialogs().save_answers.push_back(std::nullopt);
        // Clicked directly instead of through run(), because the checks follow without any wait: a
        // cancelled dialog must leave everything as it was by the time the click returns.
        QTest::mouseClick(form_of(f.window()).run_btn, Qt::LeftButton);
        QCOMPARE(f.dialogs().calls.last().kind, QStringLiteral("save"));
        QCOMPARE(read_bytes(f.settings_file()), before);
        QCOMPARE(panel_lines(f.window()), lines);
        QVERIFY(!f.window().run_under_way());
        QVERIFY(form_of(f.window()).run_btn->isEnabled());
    }

    void failures_end_with_one_error_line_and_no_box()
    {
        WindowFixture f;
        f.open();
        write_drawing(f.dir() / "panel.pdf", {page_with(addresses("X", 9))});
        // An ordinary file in the place of a folder, so that "file/b.xlsx" below can never be
        // created.
        write_bytes(f.dir() / "file", "x");
        struct Case {
            QString prefixes;
            fs::path save;
        };
        // The first case fails on the prefixes, with their unclosed bracket, and the second on the
        // place to save to.
        const Case cases[] = {
            {QStringLiteral("X, (Y"), f.dir() / "a.xlsx"},
            {QStringLiteral("X"), f.dir() / "file" / "b.xlsx"},
        };
        for (const auto& c : cases) {
            type_into(form_of(f.window()).prefix_entry, c.prefixes);
            const int boxes = f.dialogs().calls.size();
            run(f, f.dir() / "panel.pdf", QString::fromStdString(c.save.string()));
            const QStringList lines = lines_after_start(f.window());
            // The start and the error. A page line or a second error would make it three.
            QCOMPARE(lines.size(), 2);
            QVERIFY2(lines.at(1).startsWith(QStringLiteral("エラー: ")), qPrintable(lines.at(1)));
            QCOMPARE(f.dialogs().calls.size(), boxes + 1); // the save dialog, no box
            QVERIFY(!fs::exists(c.save));
            QVERIFY(form_of(f.window()).run_btn->isEnabled());
        }
    }

    void the_save_goes_through_a_link_and_refuses_what_is_no_writable_file()
    {
        WindowFixture f;
        f.open();
        write_drawing(f.dir() / "panel.pdf", {page_with(addresses("X", 9))});
        fs::create_directory(f.dir() / "shared");
        write_bytes(f.dir() / "shared" / "list.xlsx", "old");
        // Read and write for the owner, read for the group (0640). A new file under the common
        // umask 022 would get 0644, so the comparison below notices if the rights are not kept.
        const auto rights = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
        fs::permissions(f.dir() / "shared" / "list.xlsx", rights);
        fs::create_symlink(f.dir() / "shared" / "list.xlsx", f.dir() / "link.xlsx");

        run(f, f.dir() / "panel.pdf", QString::fromStdString((f.dir() / "link.xlsx").string()));
        QCOMPARE(lines_after_start(f.window()).size(), 2); // the start and page 1
        QVERIFY(fs::is_symlink(f.dir() / "link.xlsx"));
        // The heading and nine addresses in the link's target: the save wrote through the link and
        // did not put a file in its place.
        QCOMPARE(read_workbook(f.dir() / "shared" / "list.xlsx").at("max_row").get<int>(), 10);
        QVERIFY(fs::status(f.dir() / "shared" / "list.xlsx").permissions() == rights);

        // Refused before any page is read: the error line follows the start at once.
        QVERIFY(::mkfifo((f.dir() / "fifo.xlsx").c_str(), 0644) == 0);
        write_bytes(f.dir() / "read_only.xlsx", "old");
        fs::permissions(f.dir() / "read_only.xlsx", fs::perms::owner_read);
        const std::pair<const char*, QString> refused[] = {{"fifo.xlsx", QStringLiteral("FIFO")},
                                                           {"read_only.xlsx", QStringLiteral("読み取り専用")}};
        for (const auto& [name, says] : refused) {
            const fs::path save = f.dir() / name;
            run(f, f.dir() / "panel.pdf", QString::fromStdString(save.string()));
            const QStringList lines = lines_after_start(f.window());
            QCOMPARE(lines.size(), 2);
            // The message must give both the reason and the full path.
            QVERIFY2(lines.at(1).startsWith(QStringLiteral("エラー: ")) && lines.at(1).contains(says)
                         && lines.at(1).contains(QString::fromStdString(save.string())),
                     qPrintable(lines.at(1)));
        }
        // The refusal leaves both in place, the FIFO as a FIFO and the file with its old content.
        QVERIFY(fs::is_fifo(f.dir() / "fifo.xlsx"));
        QCOMPARE(read_bytes(f.dir() / "read_only.xlsx"), std::string("old"));
    }

    void closing_the_window_ends_a_run_cleanly()
    {
        WindowFixture f;
        f.open();
        // So many pages that the run cannot end before the window is closed.
        write_drawing(f.dir() / "long.pdf", std::vector<PageSpec>(5000, page_with(addresses("X", 10))));
        f.window().handle_drop({QString::fromStdString((f.dir() / "long.pdf").string())});
        f.dialogs().save_answers.push_back(QString::fromStdString((f.dir() / "out.xlsx").string()));
        QTest::mouseClick(form_of(f.window()).run_btn, Qt::LeftButton);
        // Polled without QTRY_VERIFY's 50 ms steps: the run reads this drawing in a fraction
        // of a second, and it must still be under way when the window closes.
        QElapsedTimer waited;
        waited.start();
        // Page 2 in the log shows that the worker is in the middle of its pages and not just
        // starting.
        while (!panel_lines(f.window()).join(QLatin1Char('\n')).contains(QStringLiteral("ページ 2:"))) {
            QVERIFY(waited.elapsed() < 10000);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        // Without this a run that had already ended would let the checks below pass or fail for
        // the wrong reason.
        QVERIFY(f.window().run_under_way());
        // Read after the run has started, so the comparison below covers the closing alone.
        const std::string settings = read_bytes(f.settings_file());

        f.close_window(); // returns once the worker has stopped at its next page
        QTest::qWait(50); // anything the worker had posted would run now
        QVERIFY(!fs::exists(f.dir() / "out.xlsx"));
        QCOMPARE(read_bytes(f.settings_file()), settings);
        for (const QString& name : f.files())
            QVERIFY2(!name.startsWith(QLatin1Char('.')), qPrintable(name)); // no temporary workbook left
    }

    void closing_in_the_middle_of_an_ocr_page_ends_the_run_there()
    {
        // One page of lines only: OCR reads it line by line for seconds.
        WindowFixture f;
        // Written before the window opens, so that it starts with the profile for line drawings.
        f.write_settings(settings_with({{"lines", profile_to_record(line_drawing_profile())}}, "lines"));
        f.open();
        // A fixed seed gives the same rows each time.
        std::mt19937 rng(29);
        const fs::path pdf = f.dir() / "lines.pdf";
        write_line_drawing(pdf, LineTextKind::stroke_font, {{line_rows(0, LineLayout::MAX_ROWS, true, rng), 10}});
        f.window().handle_drop({QString::fromStdString(pdf.string())});
        f.dialogs().save_answers.push_back(QString::fromStdString((f.dir() / "out.xlsx").string()));
        QTest::mouseClick(form_of(f.window()).run_btn, Qt::LeftButton);

        // The bar moves inside the page, long before the page ends.
        QTRY_VERIFY_WITH_TIMEOUT(form_of(f.window()).prog_bar->value() > 0, 30000);
        // With a single page, steps by page would take the bar from 0 straight to its maximum. A
        // value between the two can only come from progress within the page.
        QVERIFY(form_of(f.window()).prog_bar->value() < form_of(f.window()).prog_bar->maximum());
        QVERIFY(f.window().run_under_way());

        // The run stops at the next line, not at the end of the page, seconds away (one
        // line takes about a tenth of a second; the bound leaves room for a slow machine).
        QElapsedTimer closing;
        closing.start();
        f.close_window();
        QVERIFY2(closing.elapsed() < 1000, qPrintable(QString::number(closing.elapsed())));
        QTest::qWait(50);
        QVERIFY(!fs::exists(f.dir() / "out.xlsx"));
        for (const QString& name : f.files())
            QVERIFY2(!name.startsWith(QLatin1Char('.')), qPrintable(name)); // no temporary workbook left
    }

    void the_run_keeps_its_own_values_while_the_form_changes()
    {
        WindowFixture f;
        f.open();
        // Every page holds the same ten addresses, and there are enough pages to keep the run
        // going while the form is changed.
        std::vector<PageSpec> pages(40, page_with(addresses("X", 10)));
        write_drawing(f.dir() / "first.pdf", pages);
        write_drawing(f.dir() / "second.pdf", {page_with(addresses("Y", 10))});

        f.window().handle_drop({QString::fromStdString((f.dir() / "first.pdf").string())});
        f.dialogs().save_answers.push_back(QString::fromStdString((f.dir() / "out.xlsx").string()));
        QTest::mouseClick(form_of(f.window()).run_btn, Qt::LeftButton);
        // Posted steps run only when the test yields, so these all happen mid-run.
        f.window().handle_drop({QString::fromStdString((f.dir() / "second.pdf").string())});
        type_into(form_of(f.window()).prefix_entry, QStringLiteral("Y"));
        // The button stays disabled during a run, so a second one cannot be started over it.
        QVERIFY(!form_of(f.window()).run_btn->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!f.window().run_under_way(), 60000);

        QVERIFY(form_of(f.window()).run_btn->isEnabled());
        const auto book = read_workbook(f.dir() / "out.xlsx");
        // The heading and ten addresses, although 40 pages hold them: a repeated address is listed
        // once. X10 in the first of these rows shows that the run kept to first.pdf after the
        // second drop.
        QCOMPARE(book.at("max_row").get<int>(), 11);
        QCOMPARE(QString::fromStdString(workbook_cell(book, "A2").at("value")), QStringLiteral("X10"));
        // The settings hold the prefixes that stood in the form at the start, not the Y typed
        // during the run.
        QCOMPARE(f.read_settings().at("profiles").begin()->at("prefixes").get<std::string>(),
                 std::string("X, Y, R, M, D, B, L"));
    }

    void a_page_with_unreadable_characters_is_named_in_the_log()
    {
        ViewerCase unmapped;
        // Takes the last of the viewer cases that has unreadable characters.
        for (ViewerCase& c : viewer_cases())
            if (c.unreadable_chars > 0)
                unmapped = std::move(c);
        const Profile p = viewer_case_profile();
        WindowFixture f;
        // The case's page has its own layout, so the area limits of its profile go into the
        // settings before the window opens.
        f.write_settings(settings_with({{"V", record_with({{"a1_addr_min", p.a1_addr_min},
                                                           {"a1_addr_max", p.a1_addr_max},
                                                           {"a1_comm_min", p.a1_comm_min},
                                                           {"a1_comm_max", p.a1_comm_max},
                                                           {"a1_y_min", p.a1_y_min},
                                                           {"a1_y_max", p.a1_y_max},
                                                           {"a1_y_tol_up", p.a1_y_tol_up},
                                                           {"a1_y_tol", p.a1_y_tol}})}},
                                       "V"));
        f.open();
        write_raw_pdf(f.dir() / "unmapped.pdf", {unmapped.page});

        run(f, f.dir() / "unmapped.pdf", QString::fromStdString((f.dir() / "out.xlsx").string()));

        // The page is read as usual with its nine addresses. The message about its characters
        // follows the page's own line and counts as the one point to check.
        QCOMPARE(lines_after_start(f.window()),
                 (QStringList{QStringLiteral("解析開始..."), QStringLiteral("ページ 1: 解析中 (9件)"),
                              QString::fromStdString(unreadable_message(page_heading(1), unmapped.unreadable_chars)),
                              QStringLiteral("確認事項 1件: ブックの「確認」シートを見てください。")}));
        const auto book = read_workbook(f.dir() / "out.xlsx");
        // Row 10 is the ninth address below the heading. Its two unreadable characters are kept as
        // replacement characters and not dropped.
        QCOMPARE(QString::fromStdString(workbook_cell(book, "B10").at("value")), QStringLiteral("\uFFFD\uFFFD"));
    }
};

} // namespace korvane::test

QTEST_MAIN(korvane::test::ExtractionRunTest)
#include "test_extraction_run.moc"
