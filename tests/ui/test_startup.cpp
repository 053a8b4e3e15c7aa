// Start-up and the form's profile conversions: the form filled from the
// settings file or the built-in defaults, no file written, the icon step.

#include "preview/preview_controller.h"
#include "tests/ui/window_fixture.h"
#include "ui/activity_log.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <fstream>

using namespace korvane;
using namespace korvane::test;

namespace {

// Held as a std::string because QString::fromStdString and the comparison with the current profile
// name both work on one.
const std::string DEFAULT_NAME(DEFAULT_PROFILE_NAME);

// The 18 entries in the order of the profile record, with their member names.
QList<QLineEdit*> record_entries(const Korvane& w)
{
    // The order is a contract with DEFAULT_TEXTS: the two lists are compared position by position,
    // and tests replace single expected texts by index. Positions 2 to 9 are the first area and 10
    // to 17 the second, each ending with its two tolerances, so a2_y_min stands at 14. An entry
    // added here needs its text at the same place there.
    return {form_of(w).prefix_entry, form_of(w).noise_entry, form_of(w).addr_min,    form_of(w).addr_max,
            form_of(w).comm_min,     form_of(w).comm_max,    form_of(w).y_min,       form_of(w).y_max,
            form_of(w).y_tol_up,     form_of(w).y_tol,       form_of(w).a2_addr_min, form_of(w).a2_addr_max,
            form_of(w).a2_comm_min,  form_of(w).a2_comm_max, form_of(w).a2_y_min,    form_of(w).a2_y_max,
            form_of(w).a2_y_tol_up,  form_of(w).a2_y_tol};
}

// Reads the widgets afresh on each call, so the result is what the form shows at that moment and
// does not follow later edits.
QStringList entry_texts(const Korvane& w)
{
    QStringList texts;
    for (const QLineEdit* entry : record_entries(w))
        texts.append(entry->text());
    return texts;
}

// Expected texts in the order of record_entries. The second area's limits, positions 10 to 15,
// start empty while its tolerances already hold 10 and 25. A null QString compares equal to an
// empty one, so QString() matches a blank entry.
const QStringList DEFAULT_TEXTS = {QStringLiteral("X, Y, R, M, D, B, L"),
                                   QStringLiteral("80"),
                                   QStringLiteral("340"),
                                   QStringLiteral("450"),
                                   QStringLiteral("460"),
                                   QStringLiteral("850"),
                                   QStringLiteral("85"),
                                   QStringLiteral("755"),
                                   QStringLiteral("10"),
                                   QStringLiteral("25"),
                                   QString(),
                                   QString(),
                                   QString(),
                                   QString(),
                                   QString(),
                                   QString(),
                                   QStringLiteral("10"),
                                   QStringLiteral("25")};

// Keeps the order shown in the list, so comparing the result checks the order of the profiles as
// well as their names.
QStringList dropdown_items(const QComboBox* dropdown)
{
    QStringList items;
    for (int i = 0; i < dropdown->count(); ++i)
        items.append(dropdown->itemText(i));
    return items;
}

} // namespace

// Each test builds its own WindowFixture and with it a fresh temporary directory, so no settings
// or icon file passes from one test to the next. Files must be put in place before open(), since
// the window reads them while it starts. The application's window icon is the exception to this
// separation: it belongs to the process and outlives the window that set it.
class StartupTest final : public QObject {
    Q_OBJECT

private slots:
    void without_settings_file_shows_defaults_and_writes_nothing()
    {
        WindowFixture fixture;
        // open() returns what start-up wrote to standard output; it is kept here and checked at
        // the end, together with the list of files.
        const std::string printed = fixture.open();
        Korvane& w = fixture.window();

        QCOMPARE(entry_texts(w), DEFAULT_TEXTS);
        QVERIFY(!form_of(w).chk_area2->isChecked());
        QCOMPARE(form_of(w).calib_page_entry->text(), QStringLiteral("1"));
        QCOMPARE(dropdown_items(form_of(w).prof_dropdown), QStringList{QString::fromStdString(DEFAULT_NAME)});
        QCOMPARE(form_of(w).prof_dropdown->currentText(), QString::fromStdString(DEFAULT_NAME));
        QCOMPARE(w.settings().current_profile_name(), DEFAULT_NAME);
        QCOMPARE(form_of(w).log_text->toPlainText(), READY_LINE);
        QVERIFY(!form_of(w).run_btn->isEnabled());
        QVERIFY(!w.run_under_way());
        QVERIFY(!w.selected_path().has_value());
        QVERIFY(w.preview().preview_win.isNull());
        QCOMPARE(w.current_page_idx(), 0);
        QCOMPARE(w.windowTitle(), QStringLiteral("Korvane zuv1.0.0"));
        QCOMPARE(w.size(), QSize(1000, 950));
        QVERIFY(w.acceptDrops());

        // Nothing printed (no icon, no save) and no file created.
        QCOMPARE(printed, std::string());
        // files() also lists hidden entries and directories, so an empty list shows that start-up
        // left nothing at all behind.
        QCOMPARE(fixture.files(), QStringList());
    }

    void reads_profiles_and_last_used_without_rewriting_the_file()
    {
        WindowFixture fixture;
        // The last used profile is the second one, so a start-up that simply took the first would
        // fail the checks below. Its threshold "abc" is no number and must still reach the entry
        // as it is.
        fixture.write_settings(settings_with(
            {{"盤A", record_with({{"prefixes", "X, Y"}})},
             {"盤B (2列)",
              record_with(
                  {{"prefixes", "M, D"}, {"use_area2", true}, {"a2_addr_min", "600"}, {"noise_threshold", "abc"}})}},
            "盤B (2列)"));
        // The bytes are taken before the window opens and compared afterwards. Binary mode keeps
        // line ends untranslated, so even a rewrite with the same content but another layout would
        // show.
        std::ifstream in(fixture.settings_file(), std::ios::binary);
        const std::string before{std::istreambuf_iterator<char>(in), {}};
        fixture.open();
        Korvane& w = fixture.window();

        QCOMPARE(dropdown_items(form_of(w).prof_dropdown),
                 (QStringList{QStringLiteral("盤A"), QStringLiteral("盤B (2列)")}));
        QCOMPARE(form_of(w).prof_dropdown->currentText(), QStringLiteral("盤B (2列)"));
        QCOMPARE(form_of(w).prefix_entry->text(), QStringLiteral("M, D"));
        QCOMPARE(form_of(w).noise_entry->text(), QStringLiteral("abc"));
        QCOMPARE(form_of(w).a2_addr_min->text(), QStringLiteral("600"));
        QVERIFY(form_of(w).chk_area2->isChecked());
        QCOMPARE(fixture.files(), QStringList{QStringLiteral("korvane_settings.json")});
        std::ifstream again(fixture.settings_file(), std::ios::binary);
        QCOMPARE(std::string(std::istreambuf_iterator<char>(again), {}), before);
    }

    void missing_keys_take_their_fallbacks_and_extra_members_are_ignored()
    {
        WindowFixture fixture;
        // Written out by hand, because record_with starts from a complete record and would leave
        // no key missing. The form has no entry for "colour".
        Json sparse = {{"prefixes", "R"}, {"a2_y_min", "12"}, {"colour", "red"}};
        fixture.write_settings(settings_with({{"P", sparse}}, "P"));
        fixture.open();
        // Only the two keys that were given differ from the defaults: prefixes at position 0 and
        // a2_y_min at position 14 of record_entries.
        QStringList expected = DEFAULT_TEXTS;
        expected[0] = QStringLiteral("R");
        expected[14] = QStringLiteral("12");
        QCOMPARE(entry_texts(fixture.window()), expected);
        QVERIFY(!form_of(fixture.window()).chk_area2->isChecked());
    }

    void unknown_last_used_shows_fallbacks_and_stays_current()
    {
        WindowFixture fixture;
        // The last used name is not among the stored profiles, which settings_with allows because
        // it does not compare the two.
        fixture.write_settings(settings_with({{"A", record_with({{"prefixes", "Y"}})}}, "消えた"));
        fixture.open();
        Korvane& w = fixture.window();
        QCOMPARE(entry_texts(w), DEFAULT_TEXTS);
        QCOMPARE(w.settings().current_profile_name(), std::string("消えた"));
        // Index -1 means that no item is selected. A combo box then shows its placeholder text,
        // which is how the unknown name stays visible without becoming an entry of the list.
        QCOMPARE(form_of(w).prof_dropdown->currentIndex(), -1);
        QCOMPARE(form_of(w).prof_dropdown->placeholderText(), QStringLiteral("消えた"));
    }

    void filling_the_form_replaces_every_text_and_the_check_box()
    {
        WindowFixture fixture;
        // Profile A differs from the defaults in a text and in the check box, while B is an empty
        // record. Loading B therefore has to bring back both: " 7 " becomes 25 and the tick goes
        // away. Anything left over from A would show up in the comparison.
        fixture.write_settings(settings_with(
            {{"A", record_with({{"a1_y_tol", " 7 "}, {"use_area2", true}})}, {"B", Json::object()}}, "A"));
        fixture.open();
        Korvane& w = fixture.window();
        QCOMPARE(form_of(w).y_tol->text(), QStringLiteral(" 7 "));
        w.load_profile_to_ui("B");
        QCOMPARE(entry_texts(w), DEFAULT_TEXTS);
        QVERIFY(!form_of(w).chk_area2->isChecked());
    }

    void form_values_are_a_snapshot_with_texts_unchanged()
    {
        WindowFixture fixture;
        fixture.open();
        Korvane& w = fixture.window();
        // The blanks and the full-width Ｙ would be lost if reading the form trimmed or normalised
        // its texts.
        type_into(form_of(w).prefix_entry, QStringLiteral(" X,Ｙ "));
        type_into(form_of(w).a2_y_tol, QStringLiteral("abc"));
        // The box starts unticked with the default values, so one click turns it on.
        QTest::mouseClick(form_of(w).chk_area2, Qt::LeftButton);
        const Profile values = w.get_current_ui_values();
        QCOMPARE(values.prefixes, std::string(" X,Ｙ "));
        QCOMPARE(values.a2_y_tol, std::string("abc"));
        QVERIFY(values.use_area2);
        QCOMPARE(values.a1_addr_min, std::string("340"));
        // Typing after the values were taken proves that they are a copy: the form now says
        // "later", the profile still has the first text.
        type_into(form_of(w).prefix_entry, QStringLiteral("later"));
        QCOMPARE(values.prefixes, std::string(" X,Ｙ "));
    }

    void without_icon_file_nothing_is_printed()
    {
        WindowFixture fixture;
        QCOMPARE(fixture.open(), std::string());
        QVERIFY(fixture.window().icon_image().isNull());
    }

    void shipped_icon_is_set_with_all_its_sizes()
    {
        WindowFixture fixture;
        // The icon has to be in the program directory before open(), as the window looks for it
        // there during start-up.
        std::filesystem::copy_file(std::filesystem::path(KORVANE_SOURCE_DIR) / "resources" / "icon.ico",
                                   fixture.dir() / "icon.ico");
        QCOMPARE(fixture.open(), std::string());
        Korvane& w = fixture.window();
        const QList<QSize> sizes = w.icon_image().availableSizes();
        // Checks that these four sizes are present; further sizes in the file would not fail the
        // test.
        for (const QSize size : {QSize(16, 16), QSize(32, 32), QSize(48, 48), QSize(256, 256)})
            QVERIFY2(sizes.contains(size), qPrintable(QStringLiteral("%1 px missing").arg(size.width())));
        QVERIFY(!w.windowIcon().isNull());
        // The two timers set it again, also as the icon of later windows.
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::windowIcon().availableSizes().isEmpty(), 2000);
        QCOMPARE(QApplication::windowIcon().availableSizes(), sizes);
    }

    void unusable_icon_prints_the_error_and_start_up_goes_on()
    {
        WindowFixture fixture;
        // The temporary stream is closed at the end of this statement, so the whole content is on
        // disk before the window opens.
        std::ofstream(fixture.dir() / "icon.ico", std::ios::binary) << "not an icon";
        const std::string printed = fixture.open();
        // With start position 0, rfind can match only at the very beginning, which makes this a
        // test for the prefix.
        QVERIFY2(printed.rfind("Icon Error: ", 0) == 0, printed.c_str());
        // One newline means one line of output: the error is reported once, and nothing else is
        // printed.
        QCOMPARE(std::count(printed.begin(), printed.end(), '\n'), 1);
        QVERIFY(fixture.window().icon_image().isNull());
        QCOMPARE(form_of(fixture.window()).prefix_entry->text(), DEFAULT_TEXTS[0]);
    }
};

QTEST_MAIN(StartupTest)
#include "test_startup.moc"
