// The profile commands, each checked in the settings file that it writes
// to the temporary program directory.

#include "tests/ui/window_fixture.h"
#include "widgets/look.h"

#include <QAbstractItemView>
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

// Runs the profile commands (switch, overwrite-save, new and delete) and compares what each leaves
// in the form, the drop-down, the log, standard output and the settings file. init only builds the
// fixture: a test first writes the settings file it wants, if any, and then opens the window on
// it. Dialogs are faked, so answers are queued before a command and the recorded calls are checked
// after it. Most tests start from open_abc. Text typed into the form without saving serves as a
// marker that shows whether a command stored, kept or dropped the form.
const std::string SAVED_LINE = "DEBUG: JSONの保存に成功しました！\n";

// The names come in the order in which the settings hold them, and the tests compare that order
// too: a new profile is expected after the existing ones, not sorted among them.
std::vector<std::string> profile_names(const Json& settings)
{
    std::vector<std::string> names;
    for (auto it = settings.at("profiles").begin(); it != settings.at("profiles").end(); ++it)
        names.push_back(it.key());
    return names;
}

// Also in stored order, so that a test can see whether a save moved a key.
std::vector<std::string> top_level_keys(const Json& settings)
{
    std::vector<std::string> keys;
    for (auto it = settings.begin(); it != settings.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

QStringList dropdown_items(const QComboBox* dropdown)
{
    QStringList items;
    for (int i = 0; i < dropdown->count(); ++i)
        items.append(dropdown->itemText(i));
    return items;
}

// The log messages after the ready line, without their stamps.
QStringList log_messages(const Korvane& window)
{
    QStringList messages;
    // mid(1) skips the ready line. The stamp takes the first 11 characters of a line; a shorter
    // line would give an empty message.
    for (const QString& line : panel_lines(window).mid(1))
        messages.append(line.mid(11));
    return messages;
}

using Names = std::vector<std::string>;

} // namespace

class ProfileCommandsTest final : public QObject {
    Q_OBJECT

private:
    WindowFixture* fixture_ = nullptr;
    Korvane& w() { return fixture_->window(); }
    FakeDialogs& dialogs() { return fixture_->dialogs(); }

    // Opens the window on profiles A, B and C, B current.
    void open_abc()
    {
        // A and B differ in two fields, so a form filled from the wrong profile shows at once. B
        // is current and in the middle, which lets a test tell the first profile from the next
        // one.
        fixture_->write_settings(settings_with({{"A", record_with({{"prefixes", "A1"}, {"a1_y_min", "1"}})},
                                                {"B", record_with({{"prefixes", "B2"}, {"a1_y_min", "2"}})},
                                                {"C", record_with({{"prefixes", "C3"}, {"use_area2", true}})}},
                                               "B"));
        fixture_->open();
    }

    // Reads in binary mode, so that comparisons see the exact bytes, line ends included. A file
    // that cannot be opened gives an empty string.
    std::string file_bytes() const
    {
        std::ifstream in(fixture_->settings_file(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Runs a command and returns what it printed.
    template <typename Command>
    std::string printed_by(Command command)
    {
        // Capturing starts here, so output from opening the window or from earlier commands is not
        // part of the result. The text has to be read before the capture goes out of scope.
        StdoutCapture output;
        command();
        return output.text();
    }

private slots:
    // The window is not opened yet, because the settings file has to be in place first.
    void init() { fixture_ = new WindowFixture; }

    void cleanup()
    {
        delete fixture_;
        fixture_ = nullptr;
    }

    // The results checked here need the form to be read into B before A's values are loaded into
    // it. The other way round, B would be saved with A1 and the typed text would be lost.
    void switching_stores_the_form_into_the_profile_that_was_current()
    {
        open_abc();
        type_into(form_of(w()).prefix_entry, QStringLiteral("B edited"));
        const std::string printed =
            printed_by([&] { choose_in_dropdown(form_of(w()).prof_dropdown, QStringLiteral("A")); });
        // The whole output is compared, so the switch reports one successful write and prints
        // nothing else.
        QCOMPARE(printed, SAVED_LINE);
        QCOMPARE(form_of(w()).prefix_entry->text(), QStringLiteral("A1"));
        QCOMPARE(form_of(w()).y_min->text(), QStringLiteral("1"));
        QCOMPARE(log_messages(w()), QStringList{QStringLiteral("プロファイルを「A」に変更しました。")});

        Json saved = fixture_->read_settings();
        JSON_COMPARE(saved["last_used"], Json("A"));
        JSON_COMPARE(saved["profiles"]["B"]["prefixes"], Json("B edited"));
        // Storing into B leaves it at its place between A and C.
        QCOMPARE(profile_names(saved), (Names{"A", "B", "C"}));
        QCOMPARE(dropdown_items(form_of(w()).prof_dropdown),
                 (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));

        // And back: B's edits come back without any overwrite-save.
        type_into(form_of(w()).prefix_entry, QStringLiteral("A edited"));
        // The way back needs both halves of a switch once more: A takes the edited form, and B is
        // loaded with what the first switch stored.
        choose_in_dropdown(form_of(w()).prof_dropdown, QStringLiteral("B"));
        QCOMPARE(form_of(w()).prefix_entry->text(), QStringLiteral("B edited"));
        saved = fixture_->read_settings();
        JSON_COMPARE(saved["profiles"]["A"]["prefixes"], Json("A edited"));
        JSON_COMPARE(saved["profiles"]["B"]["prefixes"], Json("B edited"));
        JSON_COMPARE(saved["last_used"], Json("B"));
    }

    void choosing_the_current_name_stores_reloads_writes_and_logs()
    {
        open_abc();
        type_into(form_of(w()).y_min, QStringLiteral("77"));
        QTest::mouseClick(form_of(w()).chk_area2, Qt::LeftButton);
        // The index stays the same here, so a handler tied to a change of index would not run; the
        // command has to react to the choice itself.
        choose_in_dropdown(form_of(w()).prof_dropdown, QStringLiteral("B"));
        // B held 2 in this field. A reload without storing first would bring the 2 back in place
        // of 77.
        QCOMPARE(form_of(w()).y_min->text(), QStringLiteral("77"));
        QVERIFY(form_of(w()).chk_area2->isChecked());
        QCOMPARE(log_messages(w()), QStringList{QStringLiteral("プロファイルを「B」に変更しました。")});
        const Json saved = fixture_->read_settings();
        JSON_COMPARE(saved["profiles"]["B"]["a1_y_min"], Json("77"));
        JSON_COMPARE(saved["profiles"]["B"]["use_area2"], Json(true));
        JSON_COMPARE(saved["last_used"], Json("B"));
    }

    void overwrite_save_stores_writes_logs_and_confirms()
    {
        open_abc();
        // Neither a number nor free of blanks: entries are stored as the text that was typed,
        // without trimming or checking.
        type_into(form_of(w()).noise_entry, QStringLiteral(" 9x "));
        type_into(form_of(w()).a2_comm_max, QStringLiteral("１２"));
        const std::string printed = printed_by([&] { QTest::mouseClick(form_of(w()).save_btn, Qt::LeftButton); });
        QCOMPARE(printed, SAVED_LINE);
        QCOMPARE(dialogs().calls, (QList<DialogCall>{{QStringLiteral("information"), QStringLiteral("完了"),
                                                      QStringLiteral("保存しました。")}}));
        QCOMPARE(log_messages(w()), QStringList{QStringLiteral("プロファイル「B」を保存しました。")});
        const Json saved = fixture_->read_settings();
        // Compares the whole record with the form, so a field that a save leaves out is noticed.
        // The two checks after it pin the raw text.
        JSON_COMPARE(saved["profiles"]["B"], profile_to_record(w().get_current_ui_values()));
        JSON_COMPARE(saved["profiles"]["B"]["noise_threshold"], Json(" 9x "));
        JSON_COMPARE(saved["profiles"]["B"]["a2_comm_max"], Json("１２"));
        QCOMPARE(profile_names(saved), (Names{"A", "B", "C"}));
        JSON_COMPARE(saved["last_used"], Json("B"));
        // Japanese text is written as itself, not as escapes.
        QVERIFY(file_bytes().find("\"１２\"") != std::string::npos);
    }

    void overwrite_save_through_a_link_writes_its_target_and_keeps_the_link()
    {
        // The settings file kept on a shared drive, reached through a link.
        const std::filesystem::path shared = fixture_->dir() / "shared";
        // The target lies in a directory of its own, so that its contents can be counted at the
        // end.
        std::filesystem::create_directory(shared);
        fixture_->write_settings(settings_with({{"A", record_with({{"prefixes", "A1"}})}}, "A"));
        // The file is written at its usual place, then moved, and only then is the link created,
        // because create_symlink fails where a file already exists.
        std::filesystem::rename(fixture_->settings_file(), shared / "site.json");
        std::filesystem::create_symlink(shared / "site.json", fixture_->settings_file());
        fixture_->open();

        type_into(form_of(w()).prefix_entry, QStringLiteral("A edited"));
        const std::string printed = printed_by([&] { QTest::mouseClick(form_of(w()).save_btn, Qt::LeftButton); });
        QCOMPARE(printed, SAVED_LINE);
        // A save that renames a new file over the settings path would replace the link with a
        // plain file and leave the shared one unchanged.
        QVERIFY(std::filesystem::is_symlink(fixture_->settings_file()));
        QCOMPARE(std::filesystem::read_symlink(fixture_->settings_file()), shared / "site.json");
        JSON_COMPARE(fixture_->read_settings()["profiles"]["A"]["prefixes"], Json("A edited"));
        // One entry only: no temporary file from the save is left beside the target.
        QCOMPARE(std::distance(std::filesystem::directory_iterator(shared), std::filesystem::directory_iterator()), 1);
    }

    void store_writes_all_keys_drops_extra_members_and_keeps_extra_top_level_keys()
    {
        // The record has one known key and one unknown key; the other known keys are missing.
        Json settings = settings_with({{"盤", {{"prefixes", "X"}, {"extra", 1}}}}, "盤");
        settings["window"] = {{"w", 3}};
        // Erasing the key and adding it again puts it behind "window". Assigning alone would leave
        // it at its old place, and the order checked below would prove less.
        settings.erase("last_used");
        settings["last_used"] = "盤";
        settings["z_after"] = "kept";
        fixture_->write_settings(settings);
        fixture_->open();
        w().save_current_profile();
        const Json saved = fixture_->read_settings();
        QCOMPARE(top_level_keys(saved), (Names{"profiles", "window", "last_used", "z_after"}));
        JSON_COMPARE(saved["window"], (Json{{"w", 3}}));
        // A default Profile with only the prefixes set. Equality with its record shows both that
        // the missing keys were filled with defaults and that "extra" is gone.
        Profile expected;
        expected.prefixes = "X";
        JSON_COMPARE(saved["profiles"]["盤"], profile_to_record(expected));
        QVERIFY(file_bytes().find("\"盤\": {") != std::string::npos);
    }

    void overwrite_save_confirms_even_when_the_file_cannot_be_written()
    {
        // Opened without a settings file; the directory that blocks the path is made only
        // afterwards, so that it affects the save and not the opening.
        fixture_->open();
        // A directory in place of the settings file makes every write fail, also as root.
        std::filesystem::create_directory(fixture_->settings_file());
        const std::string printed = printed_by([&] { w().save_current_profile(); });
        // rfind with position 0 tests for a prefix. The reason that follows comes with the failure
        // and is not compared.
        QVERIFY2(printed.rfind("DEBUG: 保存に失敗しました。理由: ", 0) == 0, printed.c_str());
        QCOMPARE(dialogs().calls.size(), 1);
        QCOMPARE(dialogs().calls[0].text, QStringLiteral("保存しました。"));
        // The confirmation and the log line appear as after a successful save; the failure shows
        // only in the printed line.
        QCOMPARE(log_messages(w()).size(), 1);
        QVERIFY(std::filesystem::is_directory(fixture_->settings_file()));
    }

    void new_profile_holds_the_form_and_becomes_current()
    {
        open_abc();
        type_into(form_of(w()).prefix_entry, QStringLiteral("new values"));
        // The fake dialog answers at once during the click, so its answer must be queued before
        // it.
        dialogs().text_answers.push_back(QStringLiteral("盤D"));
        QTest::mouseClick(form_of(w()).new_btn, Qt::LeftButton);
        QCOMPARE(dialogs().calls, (QList<DialogCall>{{QStringLiteral("get_text"), QStringLiteral("新規作成"),
                                                      QStringLiteral("プロファイル名:")}}));
        QCOMPARE(w().settings().current_profile_name(), std::string("盤D"));
        QCOMPARE(dropdown_items(form_of(w()).prof_dropdown),
                 (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("盤D")}));
        QCOMPARE(form_of(w()).prof_dropdown->currentText(), QStringLiteral("盤D"));
        // The new profile takes over the form as it stands, unsaved text included, and no default
        // values are loaded.
        QCOMPARE(form_of(w()).prefix_entry->text(), QStringLiteral("new values"));
        // Showing the new name ran no switch.
        QCOMPARE(log_messages(w()), QStringList{QStringLiteral("プロファイル「盤D」を作成しました。")});

        const Json saved = fixture_->read_settings();
        QCOMPARE(profile_names(saved), (Names{"A", "B", "C", "盤D"}));
        JSON_COMPARE(saved["profiles"]["盤D"]["prefixes"], Json("new values"));
        // The profile that was current is not stored into.
        JSON_COMPARE(saved["profiles"]["B"]["prefixes"], Json("B2"));
        JSON_COMPARE(saved["last_used"], Json("盤D"));
    }

    void new_profile_refusals_change_nothing()
    {
        open_abc();
        type_into(form_of(w()).prefix_entry, QStringLiteral("edited"));
        // The three refusals in turn: a cancelled dialog, an empty name and a name that exists
        // already.
        dialogs().text_answers = {std::nullopt, QString(), QStringLiteral("A")};
        for (int i = 0; i < 3; ++i)
            w().create_new_profile();
        // One question for each attempt and no further dialog: a refusal gives no message.
        QCOMPARE(dialogs().calls.size(), 3);
        QCOMPARE(w().settings().current_profile_name(), std::string("B"));
        QCOMPARE(form_of(w()).prof_dropdown->currentText(), QStringLiteral("B"));
        QCOMPARE(form_of(w()).prof_dropdown->count(), 3);
        QCOMPARE(form_of(w()).prefix_entry->text(), QStringLiteral("edited"));
        QVERIFY(log_messages(w()).isEmpty());
        // The form reads "edited" but the file still has B2, so a refused command does not store
        // the form either.
        JSON_COMPARE(fixture_->read_settings()["profiles"]["B"]["prefixes"], Json("B2"));
        JSON_COMPARE(fixture_->read_settings()["last_used"], Json("B"));
    }

    void names_differing_in_case_or_blanks_are_new_profiles()
    {
        open_abc();
        // Names are compared exactly, without trimming or folding case. Even three blanks make a
        // name, as only the empty string is refused.
        dialogs().text_answers = {QStringLiteral("a"), QStringLiteral(" A"), QStringLiteral("A "),
                                  QStringLiteral("   ")};
        for (int i = 0; i < 4; ++i)
            w().create_new_profile();
        // Each name is added at the end, in the order of the answers, and the last one created is
        // current.
        QCOMPARE(profile_names(fixture_->read_settings()), (Names{"A", "B", "C", "a", " A", "A ", "   "}));
        QCOMPARE(w().settings().current_profile_name(), std::string("   "));
        QCOMPARE(form_of(w()).prof_dropdown->currentText(), QStringLiteral("   "));
    }

    void the_list_opens_below_the_box_with_a_visible_highlight()
    {
        open_abc();
        QComboBox* dropdown = form_of(w()).prof_dropdown;
        dropdown->showPopup();
        QAbstractItemView* view = dropdown->view();
        QTRY_VERIFY(view->isVisible());
        // Below the box (on its last row of pixels, as Qt places it), so that a second
        // click on the box does not choose a name.
        const int box_bottom = dropdown->mapToGlobal(dropdown->rect().bottomLeft()).y();
        QVERIFY2(view->window()->geometry().top() >= box_bottom,
                 qPrintable(QStringLiteral("list at %1, box ends at %2").arg(view->window()->y()).arg(box_bottom)));

        // The row under the mouse, and then the one the arrow keys reach, stands out from
        // the list (the names are short: the rows' right ends are background only).
        const auto verify_highlight = [&](int row) {
            // The highlight follows events that may arrive a little later, so this waits for the
            // row before the picture is taken.
            QTRY_COMPARE(view->currentIndex().row(), row);
            const QImage shot = view->viewport()->grab().toImage();
            // Samples a row 3 pixels from its right end at half its height, in the viewport's
            // coordinates, which are those of the picture.
            const auto colour_of = [&](int r) {
                const QRect rect = view->visualRect(view->model()->index(r, 0));
                return shot.pixelColor(rect.right() - 3, rect.center().y());
            };
            const QColor highlight = colour_of(row);
            // The highlight is compared with a row that does not have it: row 1 when row 0 is
            // highlighted, otherwise row 0.
            const QColor list = colour_of(row == 0 ? 1 : 0);
            QVERIFY2(look::contrast_ratio(highlight, list) >= 3,
                     qPrintable(QStringLiteral("%1 on %2").arg(highlight.name(), list.name())));
        };
        // B, at row 1, is current when the list opens, so reaching row 0 shows that the highlight
        // follows the mouse. The arrow key then goes on from there to row 1.
        QTest::mouseMove(view->viewport(), view->visualRect(view->model()->index(0, 0)).center());
        verify_highlight(0);
        QTest::keyClick(view, Qt::Key_Down);
        verify_highlight(1);
        dropdown->hidePopup();
    }

    void delete_of_the_middle_profile_makes_the_first_current()
    {
        open_abc();
        // Typed into the profile that is about to be deleted, so it must turn up nowhere
        // afterwards.
        type_into(form_of(w()).prefix_entry, QStringLiteral("lost"));
        dialogs().yes_no_answers.push_back(true);
        QTest::mouseClick(form_of(w()).delete_btn, Qt::LeftButton);
        QCOMPARE(dialogs().calls, (QList<DialogCall>{{QStringLiteral("ask_yes_no"), QStringLiteral("確認"),
                                                      QStringLiteral("プロファイル「B」を削除しますか？")}}));
        QCOMPARE(w().settings().current_profile_name(), std::string("A"));
        QCOMPARE(dropdown_items(form_of(w()).prof_dropdown), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
        QCOMPARE(form_of(w()).prof_dropdown->currentText(), QStringLiteral("A"));
        QCOMPARE(form_of(w()).prefix_entry->text(), QStringLiteral("A1"));
        // Unlike the other commands, a deletion writes no log line, and loading A does not log a
        // switch.
        QVERIFY(log_messages(w()).isEmpty());
        const Json saved = fixture_->read_settings();
        QCOMPARE(profile_names(saved), (Names{"A", "C"}));
        JSON_COMPARE(saved["last_used"], Json("A"));
        // Had the deletion gone through an ordinary switch, the form would have been stored on the
        // way; A must keep its own value.
        JSON_COMPARE(saved["profiles"]["A"]["prefixes"], Json("A1"));
    }

    void delete_of_the_first_profile_makes_the_next_current()
    {
        open_abc();
        // This switch makes the first profile the current one. With A gone, B is the first of
        // those left, so the form must show B's values.
        choose_in_dropdown(form_of(w()).prof_dropdown, QStringLiteral("A"));
        dialogs().yes_no_answers.push_back(true);
        w().delete_profile();
        QCOMPARE(w().settings().current_profile_name(), std::string("B"));
        QCOMPARE(form_of(w()).prefix_entry->text(), QStringLiteral("B2"));
        QCOMPARE(form_of(w()).y_min->text(), QStringLiteral("2"));
        QCOMPARE(profile_names(fixture_->read_settings()), (Names{"B", "C"}));
        JSON_COMPARE(fixture_->read_settings()["last_used"], Json("B"));
    }

    void delete_answered_no_changes_nothing()
    {
        open_abc();
        const std::string before = file_bytes();
        // No answer is queued, and the fake dialog then has to count as a No for this test to
        // hold.
        w().delete_profile();
        QCOMPARE(dialogs().calls.size(), 1);
        QCOMPARE(form_of(w()).prof_dropdown->count(), 3);
        QCOMPARE(w().settings().current_profile_name(), std::string("B"));
        // Equal bytes mean that the file was neither changed nor written in another form.
        QCOMPARE(file_bytes(), before);
    }

    void delete_of_the_only_profile_does_not_even_ask()
    {
        fixture_->open();
        // A Yes is ready, so that if the question were asked after all, the deletion would go
        // ahead and the checks below would fail.
        dialogs().yes_no_answers.push_back(true);
        w().delete_profile();
        QVERIFY(dialogs().calls.isEmpty());
        QCOMPARE(form_of(w()).prof_dropdown->count(), 1);
        // No file was there at the start, so neither opening the window nor the refused deletion
        // has written one.
        QVERIFY(!std::filesystem::exists(fixture_->settings_file()));
    }

    void confirmed_delete_of_a_missing_current_name_changes_nothing()
    {
        fixture_->write_settings(settings_with(
            {{"A", record_with({{"prefixes", "A1"}})}, {"B", record_with({{"prefixes", "B2"}})}}, "gone"));
        fixture_->open();
        const std::string before = file_bytes();
        type_into(form_of(w()).prefix_entry, QStringLiteral("kept"));
        dialogs().yes_no_answers.push_back(true);
        const std::string printed = printed_by([&] { w().delete_profile(); });
        QCOMPARE(dialogs().calls.size(), 1);
        // No output at all: a write would have printed a line whether it succeeded or failed.
        QCOMPARE(printed, std::string());
        QCOMPARE(file_bytes(), before);
        QCOMPARE(w().settings().current_profile_name(), std::string("gone"));
        QCOMPARE(form_of(w()).prof_dropdown->count(), 2);
        // An index of -1 means that no item is selected, since the current name is not in the
        // list.
        QCOMPARE(form_of(w()).prof_dropdown->currentIndex(), -1);
        QCOMPARE(form_of(w()).prefix_entry->text(), QStringLiteral("kept"));
    }

    void a_missing_current_name_is_added_at_the_end_by_the_next_switch()
    {
        fixture_->write_settings(settings_with(
            {{"A", record_with({{"prefixes", "A1"}})}, {"B", record_with({{"prefixes", "B2"}})}}, "gone"));
        fixture_->open();
        // The form belongs to the missing name, so the switch has to store this text under "gone"
        // and not under A or B.
        type_into(form_of(w()).prefix_entry, QStringLiteral("typed under gone"));
        choose_in_dropdown(form_of(w()).prof_dropdown, QStringLiteral("A"));
        const Json saved = fixture_->read_settings();
        // Storing under a name without a record creates that record behind the existing ones.
        QCOMPARE(profile_names(saved), (Names{"A", "B", "gone"}));
        JSON_COMPARE(saved["profiles"]["gone"]["prefixes"], Json("typed under gone"));
        JSON_COMPARE(saved["last_used"], Json("A"));
        // A switch leaves the list alone.
        QCOMPARE(form_of(w()).prof_dropdown->count(), 2);
    }

    void a_file_written_by_the_window_reads_back_the_same()
    {
        open_abc();
        dialogs().text_answers.push_back(QStringLiteral("日本語の名前"));
        w().create_new_profile();
        const std::string written = file_bytes();
        QVERIFY(written.find("日本語の名前") != std::string::npos);

        // A second fixture with a settings file of its own, while the first window stays open for
        // comparison. It is destroyed at the end of this test, before cleanup deletes the first.
        WindowFixture reopened;
        // Has to come before the opening, since the window takes its profiles from the file as it
        // opens.
        std::filesystem::copy_file(fixture_->settings_file(), reopened.settings_file());
        reopened.open();
        QCOMPARE(dropdown_items(form_of(reopened.window()).prof_dropdown),
                 (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                              QStringLiteral("日本語の名前")}));
        QCOMPARE(form_of(reopened.window()).prof_dropdown->currentText(), QStringLiteral("日本語の名前"));
        QCOMPARE(reopened.window().get_current_ui_values(), w().get_current_ui_values());
        // Nothing was edited, so saving must give the same bytes again: loading and storing lose
        // no field and change neither order nor layout.
        reopened.window().save_current_profile();
        std::ifstream in(reopened.settings_file(), std::ios::binary);
        QCOMPARE(std::string(std::istreambuf_iterator<char>(in), {}), written);
    }
};

QTEST_MAIN(ProfileCommandsTest)
#include "test_profile_commands.moc"
