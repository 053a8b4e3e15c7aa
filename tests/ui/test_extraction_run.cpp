// The extraction run driven from the window: save dialog, worker, progress, log and
// completion, on PDFs generated for each case.

#include "fixtures/drawing.h"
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

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

// A page of the default profile's area 1 holding the given addresses, one per row.
PageSpec page_with(const std::vector<std::string>& addresses)
{
    PageSpec page;
    double baseline = 110;
    for (const auto& address : addresses) {
        page.texts.push_back({address, 350, baseline, 10});
        page.texts.push_back({"コメント" + address, 470, baseline, 9});
        baseline += 40;
    }
    return page;
}

std::vector<std::string> addresses(const std::string& prefix, int count)
{
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.push_back(prefix + std::to_string(10 + i));
    return out;
}

int percent(int page, int pages, const QProgressBar* bar)
{
    return qRound(static_cast<double>(page) / pages * bar->maximum());
}

} // namespace

class ExtractionRunTest final : public QObject {
    Q_OBJECT

private:
    // Chooses the PDF, answers the save dialog and runs to the end.
    void run(WindowFixture& f, const fs::path& pdf, const std::optional<QString>& save_path)
    {
        f.window().handle_drop({QString::fromStdString(pdf.string())});
        f.dialogs().save_answers.push_back(save_path);
        QTest::mouseClick(f.window().run_btn, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!f.window().run_under_way(), 60000);
    }

    QStringList lines_after_start(const Korvane& w)
    {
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
        write_drawing(pdf, {page_with(addresses("X", 3)), page_with(addresses("Y", 12)), PageSpec{}});
        QSignalSpy bar(f.window().prog_bar, &QProgressBar::valueChanged);

        run(f, pdf, QString::fromStdString((f.dir() / "out.xlsx").string()));

        const DialogCall save{QStringLiteral("save"), QString(), QStringLiteral("panel_LIST.xlsx")};
        QCOMPARE(f.dialogs().calls.at(0).text, save.text);
        QList<int> values;
        for (const auto& args : bar)
            values << args.at(0).toInt();
        const QProgressBar* p = f.window().prog_bar;
        QCOMPARE(values, (QList<int>{percent(1, 3, p), percent(2, 3, p), percent(3, 3, p)}));
        QCOMPARE(lines_after_start(f.window()),
                 (QStringList{QStringLiteral("解析開始..."), QStringLiteral("ページ 2: 解析中 (12件)")}));
        QCOMPARE(f.dialogs().calls.last(), (DialogCall{QStringLiteral("information"), QStringLiteral("完了"),
                                                       QStringLiteral("12件保存しました。")}));
        QVERIFY(f.window().run_btn->isEnabled());
        const auto book = read_workbook(f.dir() / "out.xlsx");
        QCOMPARE(book.at("max_row").get<int>(), 13);
        QCOMPARE(QString::fromStdString(workbook_cell(book, "A2").at("value")), QStringLiteral("Y10"));
    }

    void nothing_found_and_zero_pages_warn_and_write_nothing()
    {
        WindowFixture f;
        f.open();
        write_drawing(f.dir() / "few.pdf", {page_with(addresses("X", 7)), PageSpec{}});
        write_drawing(f.dir() / "empty.pdf", {});
        const DialogCall warning{QStringLiteral("warning"), QStringLiteral("結果"),
                                 QStringLiteral("データが見つかりませんでした。")};

        run(f, f.dir() / "few.pdf", QString::fromStdString((f.dir() / "few.xlsx").string()));
        QCOMPARE(f.window().prog_bar->value(), f.window().prog_bar->maximum());
        QCOMPARE(f.dialogs().calls.last(), warning);
        QCOMPARE(lines_after_start(f.window()), QStringList{QStringLiteral("解析開始...")});

        run(f, f.dir() / "empty.pdf", QString::fromStdString((f.dir() / "empty.xlsx").string()));
        QCOMPARE(f.window().prog_bar->value(), 0);
        QCOMPARE(f.dialogs().calls.last(), warning);
        QVERIFY(!fs::exists(f.dir() / "few.xlsx"));
        QVERIFY(!fs::exists(f.dir() / "empty.xlsx"));
        QVERIFY(f.window().run_btn->isEnabled());
    }

    void cancelled_dialog_changes_nothing()
    {
        WindowFixture f;
        f.open();
        write_drawing(f.dir() / "panel.pdf", {page_with(addresses("X", 9))});
        f.window().handle_drop({QString::fromStdString((f.dir() / "panel.pdf").string())});
        f.window().save_current_profile(); // a settings file to compare against
        const std::string before = read_bytes(f.settings_file());
        type_into(f.window().prefix_entry, QStringLiteral("X"));
        const QStringList lines = panel_lines(f.window());

        f.dialogs().save_answers.push_back(std::nullopt);
        QTest::mouseClick(f.window().run_btn, Qt::LeftButton);
        QCOMPARE(f.dialogs().calls.last().kind, QStringLiteral("save"));
        QCOMPARE(read_bytes(f.settings_file()), before);
        QCOMPARE(panel_lines(f.window()), lines);
        QVERIFY(!f.window().run_under_way());
        QVERIFY(f.window().run_btn->isEnabled());
    }

    void failures_end_with_one_error_line_and_no_box()
    {
        WindowFixture f;
        f.open();
        write_drawing(f.dir() / "panel.pdf", {page_with(addresses("X", 9))});
        write_bytes(f.dir() / "file", "x");
        struct Case {
            QString prefixes;
            fs::path save;
        };
        const Case cases[] = {
            {QStringLiteral("X, (Y"), f.dir() / "a.xlsx"},
            {QStringLiteral("X"), f.dir() / "file" / "b.xlsx"},
        };
        for (const auto& c : cases) {
            type_into(f.window().prefix_entry, c.prefixes);
            const int boxes = f.dialogs().calls.size();
            run(f, f.dir() / "panel.pdf", QString::fromStdString(c.save.string()));
            const QStringList lines = lines_after_start(f.window());
            QCOMPARE(lines.size(), 2);
            QVERIFY2(lines.at(1).startsWith(QStringLiteral("エラー: ")), qPrintable(lines.at(1)));
            QCOMPARE(f.dialogs().calls.size(), boxes + 1); // the save dialog, no box
            QVERIFY(!fs::exists(c.save));
            QVERIFY(f.window().run_btn->isEnabled());
        }
    }

    void the_save_goes_through_a_link_and_refuses_what_is_no_writable_file()
    {
        WindowFixture f;
        f.open();
        write_drawing(f.dir() / "panel.pdf", {page_with(addresses("X", 9))});
        fs::create_directory(f.dir() / "shared");
        write_bytes(f.dir() / "shared" / "list.xlsx", "old");
        const auto rights = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
        fs::permissions(f.dir() / "shared" / "list.xlsx", rights);
        fs::create_symlink(f.dir() / "shared" / "list.xlsx", f.dir() / "link.xlsx");

        run(f, f.dir() / "panel.pdf", QString::fromStdString((f.dir() / "link.xlsx").string()));
        QCOMPARE(lines_after_start(f.window()).size(), 2); // the start and page 1
        QVERIFY(fs::is_symlink(f.dir() / "link.xlsx"));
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
            QVERIFY2(lines.at(1).startsWith(QStringLiteral("エラー: ")) && lines.at(1).contains(says)
                         && lines.at(1).contains(QString::fromStdString(save.string())),
                     qPrintable(lines.at(1)));
        }
        QVERIFY(fs::is_fifo(f.dir() / "fifo.xlsx"));
        QCOMPARE(read_bytes(f.dir() / "read_only.xlsx"), std::string("old"));
    }

    void closing_the_window_ends_a_run_cleanly()
    {
        WindowFixture f;
        f.open();
        write_drawing(f.dir() / "long.pdf", std::vector<PageSpec>(5000, page_with(addresses("X", 10))));
        f.window().handle_drop({QString::fromStdString((f.dir() / "long.pdf").string())});
        f.dialogs().save_answers.push_back(QString::fromStdString((f.dir() / "out.xlsx").string()));
        QTest::mouseClick(f.window().run_btn, Qt::LeftButton);
        // Polled without QTRY_VERIFY's 50 ms steps: the run reads this drawing in a fraction
        // of a second, and it must still be under way when the window closes.
        QElapsedTimer waited;
        waited.start();
        while (!panel_lines(f.window()).join(QLatin1Char('\n')).contains(QStringLiteral("ページ 2:"))) {
            QVERIFY(waited.elapsed() < 10000);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        QVERIFY(f.window().run_under_way());
        const std::string settings = read_bytes(f.settings_file());

        f.close_window(); // returns once the worker has stopped at its next page
        QTest::qWait(50); // anything the worker had posted would run now
        QVERIFY(!fs::exists(f.dir() / "out.xlsx"));
        QCOMPARE(read_bytes(f.settings_file()), settings);
        for (const QString& name : f.files())
            QVERIFY2(!name.startsWith(QLatin1Char('.')), qPrintable(name)); // no temporary workbook left
    }

    void the_run_keeps_its_own_values_while_the_form_changes()
    {
        WindowFixture f;
        f.open();
        std::vector<PageSpec> pages(40, page_with(addresses("X", 10)));
        write_drawing(f.dir() / "first.pdf", pages);
        write_drawing(f.dir() / "second.pdf", {page_with(addresses("Y", 10))});

        f.window().handle_drop({QString::fromStdString((f.dir() / "first.pdf").string())});
        f.dialogs().save_answers.push_back(QString::fromStdString((f.dir() / "out.xlsx").string()));
        QTest::mouseClick(f.window().run_btn, Qt::LeftButton);
        // Posted steps run only when the test yields, so these all happen mid-run.
        f.window().handle_drop({QString::fromStdString((f.dir() / "second.pdf").string())});
        type_into(f.window().prefix_entry, QStringLiteral("Y"));
        QVERIFY(!f.window().run_btn->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!f.window().run_under_way(), 60000);

        QVERIFY(f.window().run_btn->isEnabled());
        const auto book = read_workbook(f.dir() / "out.xlsx");
        QCOMPARE(book.at("max_row").get<int>(), 11);
        QCOMPARE(QString::fromStdString(workbook_cell(book, "A2").at("value")), QStringLiteral("X10"));
        QCOMPARE(f.read_settings().at("profiles").begin()->at("prefixes").get<std::string>(),
                 std::string("X, Y, R, M, D, B, L"));
    }
};

} // namespace korvane::test

QTEST_MAIN(korvane::test::ExtractionRunTest)
#include "test_extraction_run.moc"
