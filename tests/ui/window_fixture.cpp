/*
 * Runs the real main window in a temporary directory and lets a test act on it as a user would. A
 * test writes its settings file first, then calls open(), which builds and shows the window with
 * scripted dialogs in place of real ones. Each dialog call is recorded and takes its answer from a
 * queue, so no modal box stops the test. After that, widgets are found by object name and driven
 * with mouse and key events, and results are read back from the form, the log panel or the files
 * in the directory.
 */
#include "tests/ui/window_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>

#include <fstream>
#include <iterator>

namespace korvane::test {

namespace {

// Answers are used up in order, and the fallback applies once the queue is empty. With {true,
// false} queued, the first question gets true, the second false and the third the fallback.
// Callers name T explicitly where the fallback, such as std::nullopt, has another type than the
// queue's elements.
template <typename T>
T next_answer(std::deque<T>& script, const T& fallback)
{
    if (script.empty())
        return fallback;
    // Copied before pop_front, which destroys the element that front() refers to.
    const T answer = script.front();
    script.pop_front();
    return answer;
}

// A file that cannot be opened reads as an empty string, so callers cannot tell it from an empty
// file.
std::string read_file(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

void FakeDialogs::show_message(QWidget*, const Message& message)
{
    // Indexed by the numeric value of the message kind, so the order must follow that enum, and a
    // new kind needs its word here.
    static const char* const kinds[] = {"information", "warning", "error"};
    calls.append({QLatin1String(kinds[static_cast<int>(message.kind)]), QString::fromStdString(message.title),
                  QString::fromStdString(message.text)});
}

bool FakeDialogs::ask_yes_no(QWidget*, const QString& title, const QString& text)
{
    // The call is recorded before the answer is taken, so unscripted questions are listed too.
    // Without a scripted answer the reply is no.
    calls.append({QStringLiteral("ask_yes_no"), title, text});
    return next_answer(yes_no_answers, false);
}

std::optional<QString> FakeDialogs::get_text(QWidget*, const QString& title, const QString& prompt)
{
    calls.append({QStringLiteral("get_text"), title, prompt});
    return next_answer<std::optional<QString>>(text_answers, std::nullopt);
}

QStringList FakeDialogs::open_file_names(QWidget*, const QString& filter)
{
    calls.append({QStringLiteral("open"), QString(), filter});
    return next_answer<QStringList>(open_answers, {});
}

std::optional<QString> FakeDialogs::save_file_name(QWidget*, const QString& proposed_path,
                                                   const QString& default_suffix, const QString& filter)
{
    // A call has three text fields, so suffix and filter share the second: "csv" and "CSV (*.csv)"
    // are recorded as "csv|CSV (*.csv)". The proposed path goes into the third.
    calls.append({QStringLiteral("save"), default_suffix + QLatin1Char('|') + filter, proposed_path});
    return next_answer<std::optional<QString>>(save_answers, std::nullopt);
}

WindowFixture::WindowFixture()
{
    QVERIFY(temp_.isValid());
}

WindowFixture::~WindowFixture() = default;

std::filesystem::path WindowFixture::dir() const
{
    // Going through UTF-16 lets the path class convert to the platform's own encoding, so a
    // directory name outside ASCII survives.
    return std::filesystem::path(temp_.path().toStdU16String());
}

std::string WindowFixture::open()
{
    auto dialogs = std::make_unique<FakeDialogs>();
    // The pointer is taken before ownership moves to the window. It lets the test script answers
    // and read calls, but is valid only as long as the window keeps the dialogs.
    dialogs_ = dialogs.get();
    // Capturing starts before the window is constructed, so that output from its constructor is
    // included in the returned text.
    StdoutCapture output;
    window_ = std::make_unique<Korvane>(dir(), std::move(dialogs));
    window_->show();
    if (!QTest::qWaitForWindowExposed(window_.get()))
        qWarning("the window was not exposed");
    return output.text();
}

void WindowFixture::write_settings(const Json& settings) const
{
    std::ofstream(settings_file(), std::ios::binary) << settings.dump(4, ' ', false);
}

Json WindowFixture::read_settings() const
{
    // A missing file gives a JSON null, which a test can tell from an empty object. Content that
    // is not valid JSON makes parse throw.
    if (!std::filesystem::exists(settings_file()))
        return nullptr;
    return Json::parse(read_file(settings_file()));
}

std::string WindowFixture::read_log() const
{
    return read_file(log_file());
}

QStringList WindowFixture::files() const
{
    return QDir(temp_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

Json settings_with(const std::vector<std::pair<std::string, Json>>& profiles, const std::string& last_used)
{
    Json settings = Json::object();
    // Set explicitly so that an empty list of profiles still gives {} and not null. If a name
    // occurs twice, the later record wins.
    settings["profiles"] = Json::object();
    for (const auto& [name, record] : profiles)
        settings["profiles"][name] = record;
    settings["last_used"] = last_used;
    return settings;
}

Json record_with(std::initializer_list<std::pair<std::string, Json>> changes)
{
    // Starts from the record of a default Profile, so each test names only what differs. A key the
    // record does not have is added to it.
    Json record = profile_to_record(Profile{});
    for (const auto& [key, value] : changes)
        record[key] = value;
    return record;
}

// Goes through the open list as a user does, because QComboBox emits its activated signal for a
// user's choice but not for setCurrentIndex.
void choose_in_dropdown(QComboBox* dropdown, const QString& name)
{
    const int index = dropdown->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    QVERIFY2(index >= 0, qPrintable(QStringLiteral("no item '%1' in the drop-down").arg(name)));
    dropdown->showPopup();
    QAbstractItemView* view = dropdown->view();
    QTRY_VERIFY(view->isVisible());
    // The rectangle is in viewport coordinates, hence the click on the viewport. It is asked for
    // only once the list is visible and laid out.
    const QRect item = view->visualRect(view->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    // Waits for the list to close, so that the choice has been made before the test goes on.
    QTRY_VERIFY(!view->isVisible());
}

// Replaces the whole content through key events, which make the entry emit textEdited, unlike
// setText. An empty text just clears the entry.
void type_into(QLineEdit* entry, const QString& text)
{
    entry->setFocus();
    entry->selectAll();
    QTest::keyClick(entry, Qt::Key_Delete);
    // QTest::keyClicks takes Latin-1 only: send each character as a key's text.
    for (const uint code_point : text.toUcs4()) {
        // A character beyond the 16-bit range becomes two QChars but is still sent as one key
        // press, so its surrogates are not split.
        const QString character = QString::fromUcs4(reinterpret_cast<const char32_t*>(&code_point), 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(entry, &press);
        QApplication::sendEvent(entry, &release);
    }
}

namespace {

// Searches all descendants and gives null if no widget has both this name and this type, for
// example after an object name was changed.
template <class Widget>
Widget* named(const Korvane& window, const char* name)
{
    return window.findChild<Widget*>(QString::fromLatin1(name));
}

} // namespace

// The widgets are listed by position and must follow the order of the fields in FormWidgets. Many
// neighbours have the same type, so two swapped lines would still compile and make tests read the
// wrong entry.
FormWidgets form_of(const Korvane& window)
{
    return {
        named<QScrollArea>(window, "card"),        named<QLabel>(window, "heading_label"),
        named<QFrame>(window, "prof_frame"),       named<QComboBox>(window, "prof_dropdown"),
        named<QPushButton>(window, "save_btn"),    named<QPushButton>(window, "new_btn"),
        named<QPushButton>(window, "delete_btn"),  named<QFrame>(window, "cols_frame"),
        named<QFrame>(window, "left_col"),         named<QFrame>(window, "file_frame"),
        named<QLabel>(window, "file_label"),       named<QListWidget>(window, "file_list"),
        named<QPushButton>(window, "browse_btn"),  named<QFrame>(window, "calib_group"),
        named<QFrame>(window, "pg_input_frame"),   named<QLineEdit>(window, "calib_page_entry"),
        named<QPushButton>(window, "auto_btn"),    named<QFrame>(window, "prefix_frame"),
        named<QLineEdit>(window, "prefix_entry"),  named<QFrame>(window, "noise_frame"),
        named<QLineEdit>(window, "noise_entry"),   named<QFrame>(window, "right_col"),
        named<QTabWidget>(window, "tabs"),         named<QPushButton>(window, "mouse_btn"),
        named<QPushButton>(window, "preview_btn"), named<QCheckBox>(window, "chk_area2"),
        named<QLineEdit>(window, "addr_min"),      named<QLineEdit>(window, "addr_max"),
        named<QLineEdit>(window, "comm_min"),      named<QLineEdit>(window, "comm_max"),
        named<QLineEdit>(window, "y_min"),         named<QLineEdit>(window, "y_max"),
        named<QLineEdit>(window, "y_tol_up"),      named<QLineEdit>(window, "y_tol"),
        named<QLineEdit>(window, "a2_addr_min"),   named<QLineEdit>(window, "a2_addr_max"),
        named<QLineEdit>(window, "a2_comm_min"),   named<QLineEdit>(window, "a2_comm_max"),
        named<QLineEdit>(window, "a2_y_min"),      named<QLineEdit>(window, "a2_y_max"),
        named<QLineEdit>(window, "a2_y_tol_up"),   named<QLineEdit>(window, "a2_y_tol"),
        named<QPushButton>(window, "run_btn"),     named<QProgressBar>(window, "prog_bar"),
        named<QPlainTextEdit>(window, "log_text"),
    };
}

QStringList panel_lines(const Korvane& window)
{
    QStringList lines = form_of(window).log_text->toPlainText().split(QLatin1Char('\n'));
    // Text that ends in a newline splits into a last empty piece: "a\nb\n" gives a, b and "".
    // Removing it leaves the two real lines, and an empty log gives an empty list.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace korvane::test
