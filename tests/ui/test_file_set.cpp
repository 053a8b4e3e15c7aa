// A drawing set in several PDFs chosen in the window: a multiple choice in the dialog, a
// drop of several files or of a folder, the file list, and a run that reads them as one
// document.

#include "fixtures/drawing.h"
#include "tests/support/files.h"
#include "tests/support/workbook_reader.h"
#include "tests/ui/window_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

// A page of the default profile's area 1: the addresses prefix + 10, 11, ... one a row,
// each with the comment `comment` + address.
PageSpec list_page(const std::string& prefix, int count, const std::string& comment)
{
    PageSpec page;
    double baseline = 110;
    for (int i = 0; i < count; ++i) {
        const std::string address = prefix + std::to_string(10 + i);
        page.texts.push_back({address, 350, baseline, 10});
        page.texts.push_back({comment + address, 470, baseline, 9});
        baseline += 40;
    }
    return page;
}

QString text_of(const fs::path& path)
{
    return QString::fromStdU16String(path.u16string());
}

QStringList list_items(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

QStringList log_messages(const Korvane& window)
{
    QStringList messages;
    for (const QString& line : panel_lines(window))
        if (line.startsWith(QLatin1Char('[')))
            messages << line.mid(11); // after "[HH:MM:SS] "
    return messages;
}

} // namespace

class SeveralFilesTest final : public QObject {
    Q_OBJECT

private:
    WindowFixture* fixture_ = nullptr;
    Korvane& w() { return fixture_->window(); }
    FakeDialogs& dialogs() { return fixture_->dialogs(); }

    // Answers the save dialog with `save` and runs the chosen files to the end.
    void run_to(const fs::path& save)
    {
        dialogs().save_answers.push_back(text_of(save));
        QTest::mouseClick(form_of(w()).run_btn, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!w().run_under_way(), 60000);
    }

private slots:
    void init()
    {
        fixture_ = new WindowFixture;
        fixture_->open();
    }

    void cleanup()
    {
        delete fixture_;
        fixture_ = nullptr;
    }

    void a_multiple_choice_lists_the_files_and_the_list_chooses_what_the_tools_show()
    {
        dialogs().open_answers.push_back(
            {QStringLiteral("/data/盤A_01.pdf"), QStringLiteral("/data/盤A_02.pdf"), QStringLiteral("/other/盤B.pdf")});
        QTest::mouseClick(form_of(w()).browse_btn, Qt::LeftButton);
        QCOMPARE(w().selected_paths(),
                 (QStringList{QStringLiteral("/data/盤A_01.pdf"), QStringLiteral("/data/盤A_02.pdf"),
                              QStringLiteral("/other/盤B.pdf")}));
        QCOMPARE(form_of(w()).file_label->text(), QStringLiteral("3件のPDFを選択中"));
        QVERIFY(form_of(w()).file_list->isVisible());
        QCOMPARE(list_items(form_of(w()).file_list),
                 (QStringList{QStringLiteral("盤A_01.pdf"), QStringLiteral("盤A_02.pdf"), QStringLiteral("盤B.pdf")}));
        QCOMPARE(form_of(w()).file_list->currentRow(), 0);
        QCOMPARE(w().selected_path(), std::optional<QString>(QStringLiteral("/data/盤A_01.pdf")));
        QVERIFY(form_of(w()).run_btn->isEnabled());
        QCOMPARE(log_messages(w()).last(), QStringLiteral("ファイル選択: 盤A_01.pdf ほか2件"));

        // A click on a name makes that file the one calibration, the selector and the preview use.
        QListWidget* list = form_of(w()).file_list;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        QCOMPARE(w().selected_path(), std::optional<QString>(QStringLiteral("/other/盤B.pdf")));
        QCOMPARE(w().selected_paths().size(), 3); // the run still reads them all

        // One file again: the list goes, the label names it as before.
        dialogs().open_answers.push_back({QStringLiteral("/data/panel.pdf")});
        w().select_file();
        QCOMPARE(form_of(w()).file_label->text(), QStringLiteral("panel.pdf"));
        QVERIFY(!form_of(w()).file_list->isVisible());
        QCOMPARE(w().selected_paths(), QStringList{QStringLiteral("/data/panel.pdf")});
    }

    void a_drop_takes_every_pdf_and_names_what_it_skips()
    {
        w().handle_drop({QStringLiteral("/data/a.pdf"), QStringLiteral("/data/notes.txt"),
                         QStringLiteral("/data/B.PDF"), QStringLiteral("/data/c.pdf")});
        QVERIFY(dialogs().calls.isEmpty());
        QCOMPARE(w().selected_paths(), (QStringList{QStringLiteral("/data/a.pdf"), QStringLiteral("/data/B.PDF"),
                                                    QStringLiteral("/data/c.pdf")}));
        QCOMPARE(form_of(w()).file_label->text(), QStringLiteral("3件のPDFを選択中"));
        QCOMPARE(log_messages(w()), (QStringList{QStringLiteral("PDFではないため読み込みません: notes.txt"),
                                                 QStringLiteral("📥 ファイルをドロップしました: a.pdf ほか2件")}));

        // A drop with no PDF at all keeps the error box and the earlier choice.
        w().handle_drop({QStringLiteral("/data/notes.txt"), QStringLiteral("/data/list.xlsx")});
        QCOMPARE(dialogs().calls, (QList<DialogCall>{{QStringLiteral("error"), QStringLiteral("エラー"),
                                                      QStringLiteral("PDFファイルのみドロップしてください。")}}));
        QCOMPARE(w().selected_paths().size(), 3);
        QCOMPARE(log_messages(w()).size(), 2);
    }

    void a_dropped_folder_gives_its_pdfs_in_natural_order()
    {
        const fs::path folder = fixture_->dir() / "図面";
        fs::create_directory(folder);
        for (const char* name : {"盤_10.pdf", "盤_2.pdf", "盤_1.pdf", "表紙.txt"})
            write_bytes(folder / fs::path(reinterpret_cast<const char8_t*>(name)), "x");
        fs::create_directory(fixture_->dir() / "empty");

        w().handle_drop({text_of(folder)});
        QCOMPARE(list_items(form_of(w()).file_list),
                 (QStringList{QStringLiteral("盤_1.pdf"), QStringLiteral("盤_2.pdf"), QStringLiteral("盤_10.pdf")}));
        QCOMPARE(w().selected_paths().first(), text_of(folder / fs::path(u8"盤_1.pdf")));
        QCOMPARE(form_of(w()).file_label->text(), QStringLiteral("3件のPDFを選択中"));

        // A folder without a PDF is no PDF at all.
        w().handle_drop({text_of(fixture_->dir() / "empty")});
        QCOMPARE(dialogs().calls.size(), 1);
        QCOMPARE(dialogs().calls.first().kind, QStringLiteral("error"));
        QCOMPARE(w().selected_paths().size(), 3);
    }

    void a_run_reads_the_files_as_one_document_and_names_files_and_pages()
    {
        // a.pdf holds too few addresses to be a list; Y10 to Y21 are listed in b.pdf
        // and c.pdf with other comments.
        const fs::path set = fixture_->dir() / "set";
        fs::create_directory(set);
        const std::vector<PageSpec> pages = {list_page("X", 3, "注記"), list_page("Y", 12, "ポンプ"),
                                             list_page("X", 9, "出力"), list_page("Y", 12, "ファン")};
        write_drawing(set / "a.pdf", {pages[0]});
        write_drawing(set / "b.pdf", {pages[1], pages[2]});
        write_drawing(set / "c.pdf", {pages[3]});
        write_drawing(fixture_->dir() / "whole.pdf", pages);

        w().handle_drop({text_of(fixture_->dir() / "whole.pdf")});
        run_to(fixture_->dir() / "whole.xlsx");

        w().handle_drop({text_of(set)});
        run_to(fixture_->dir() / "set.xlsx");
        QCOMPARE(dialogs().calls.at(dialogs().calls.size() - 2).text, text_of(set / fs::path(u8"a_他2件_LIST.xlsx")));
        QCOMPARE(dialogs().calls.last(), (DialogCall{QStringLiteral("information"), QStringLiteral("完了"),
                                                     QStringLiteral("21件保存しました。")}));

        QStringList lines = log_messages(w());
        lines = lines.mid(lines.lastIndexOf(QStringLiteral("解析開始...")));
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines.mid(0, 5),
                 (QStringList{QStringLiteral("解析開始..."), QStringLiteral("a.pdf: アドレス一覧のページがありません"),
                              QStringLiteral("b.pdf p.1: 解析中 (12件)"), QStringLiteral("b.pdf p.2: 解析中 (9件)"),
                              QStringLiteral("c.pdf p.1: 解析中 (12件)")}));
        // Twelve comments differ between the files, and a.pdf's page is too few.
        QCOMPARE(lines.last(), QStringLiteral("確認事項 13件: ブックの「確認」シートを見てください。"));
        QCOMPARE(form_of(w()).file_label->text(), QStringLiteral("3件のPDFを選択中 (計4ページ)"));

        // The list is that of the same pages in one PDF; the check sheet names files and pages.
        QVERIFY(read_workbook(fixture_->dir() / "set.xlsx") == read_workbook(fixture_->dir() / "whole.xlsx"));
        const auto checks = read_workbook(fixture_->dir() / "set.xlsx", "確認");
        QCOMPARE(checks.at("max_row").get<int>(), 14);
        QCOMPARE(workbook_cell(checks, "A2").at("value").get<std::string>(), std::string("コメント不一致"));
        QCOMPARE(workbook_cell(checks, "B2").at("value").get<std::string>(), std::string("Y10"));
        QCOMPARE(workbook_cell(checks, "C2").at("value").get<std::string>(), std::string("b.pdf p.1, c.pdf p.1"));
        QCOMPARE(workbook_cell(checks, "D2").at("value").get<std::string>(),
                 std::string("「ポンプY10」 (b.pdf p.1) / 「ファンY10」 (c.pdf p.1) → 採用: 「ポンプY10」"));
        QCOMPARE(workbook_cell(checks, "C14").at("value").get<std::string>(), std::string("a.pdf p.1"));
        const auto whole_checks = read_workbook(fixture_->dir() / "whole.xlsx", "確認");
        QCOMPARE(workbook_cell(whole_checks, "C2").at("value").get<std::string>(), std::string("2, 4"));
    }

    void calibration_reads_the_file_chosen_in_the_list()
    {
        // The first file's page holds no address; the second's is a list.
        write_drawing(fixture_->dir() / "1.pdf", {PageSpec{}});
        write_drawing(fixture_->dir() / "2.pdf", {list_page("X", 12, "コメント")});
        w().handle_drop({text_of(fixture_->dir() / "1.pdf"), text_of(fixture_->dir() / "2.pdf")});
        form_of(w()).addr_min->clear();

        QTest::mouseClick(form_of(w()).auto_btn, Qt::LeftButton);
        QVERIFY(form_of(w()).addr_min->text().isEmpty());
        QCOMPARE(dialogs().calls.size(), 1); // nothing found on 1.pdf

        form_of(w()).file_list->setCurrentRow(1);
        QTest::mouseClick(form_of(w()).auto_btn, Qt::LeftButton);
        QVERIFY2(!form_of(w()).addr_min->text().isEmpty(), "calibrated on 2.pdf");
    }
};

} // namespace korvane::test

QTEST_MAIN(korvane::test::SeveralFilesTest)
#include "test_file_set.moc"
