#pragma once

// What the window tests share: scripted dialogs, a window in a temporary program
// directory, and readers for the files that the window writes there.

#include "settings/profile_json.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <deque>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTabWidget;

/// QCOMPARE for JSON values, which QTest cannot print.
#define JSON_COMPARE(actual, expected)                                                                                 \
    QVERIFY2((actual) == (expected), qPrintable(QStringLiteral("%1\n   expected %2")                                   \
                                                    .arg(QString::fromStdString(::korvane::Json(actual).dump()),       \
                                                         QString::fromStdString(::korvane::Json(expected).dump()))))

namespace korvane::test {

/// One dialog that the window showed.
struct DialogCall {
    QString kind; // "information", "warning", "error", "ask_yes_no", "get_text", "open", "save"
    QString title;
    QString text; // text, prompt, filter or proposed path

    bool operator==(const DialogCall&) const = default;
};

/// Records every dialog and answers from scripts; an empty script answers no / cancel.
class FakeDialogs final : public Dialogs {
public:
    QList<DialogCall> calls;
    std::deque<bool> yes_no_answers;
    std::deque<std::optional<QString>> text_answers;
    std::deque<QStringList> open_answers;
    std::deque<std::optional<QString>> save_answers;

    void show_message(QWidget*, const Message& message) override;
    bool ask_yes_no(QWidget*, const QString& title, const QString& text) override;
    std::optional<QString> get_text(QWidget*, const QString& title, const QString& prompt) override;
    QStringList open_file_names(QWidget*, const QString& filter) override;
    std::optional<QString> save_file_name(QWidget*, const QString& proposed_path, const QString& default_suffix,
                                          const QString& filter) override;
};

/// Collects what is written to standard output while it lives.
class StdoutCapture final {
public:
    StdoutCapture()
        : old_(std::cout.rdbuf(captured_.rdbuf()))
    {
    }
    ~StdoutCapture() { std::cout.rdbuf(old_); }
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;
    std::string text() const { return captured_.str(); }

private:
    std::ostringstream captured_;
    std::streambuf* old_;
};

/// A temporary program directory and the window built on it, shown on the offscreen
/// platform. Files can be put into the directory before open() builds the window.
class WindowFixture final {
public:
    WindowFixture();
    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;
    ~WindowFixture();

    std::filesystem::path dir() const;
    std::filesystem::path settings_file() const { return dir() / "korvane_settings.json"; }
    std::filesystem::path log_file() const { return dir() / "korvane_log.txt"; }

    /// Builds and shows the window; returns what start-up printed.
    std::string open();
    Korvane& window() { return *window_; }
    /// Destroys the window, as closing it at the end of the program does.
    void close_window()
    {
        window_.reset();
        dialogs_ = nullptr;
    }
    FakeDialogs& dialogs() { return *dialogs_; }

    void write_settings(const Json& settings) const;
    /// The settings file as JSON; null when there is none.
    Json read_settings() const;
    std::string read_log() const;
    /// The names in the program directory, sorted.
    QStringList files() const;

private:
    QTemporaryDir temp_;
    FakeDialogs* dialogs_ = nullptr;
    std::unique_ptr<Korvane> window_;
};

/// The form's widgets, found in the window by their object names.
struct FormWidgets {
    QScrollArea* card;
    QLabel* heading_label;
    QFrame* prof_frame;
    QComboBox* prof_dropdown;
    QPushButton* save_btn;
    QPushButton* new_btn;
    QPushButton* delete_btn;
    QFrame* cols_frame;
    QFrame* left_col;
    QFrame* file_frame;
    QLabel* file_label;
    QListWidget* file_list;
    QPushButton* browse_btn;
    QFrame* calib_group;
    QFrame* pg_input_frame;
    QLineEdit* calib_page_entry;
    QPushButton* auto_btn;
    QFrame* prefix_frame;
    QLineEdit* prefix_entry;
    QFrame* noise_frame;
    QLineEdit* noise_entry;
    QFrame* right_col;
    QTabWidget* tabs;
    QPushButton* mouse_btn;
    QPushButton* preview_btn;
    QCheckBox* chk_area2;
    QLineEdit* addr_min;
    QLineEdit* addr_max;
    QLineEdit* comm_min;
    QLineEdit* comm_max;
    QLineEdit* y_min;
    QLineEdit* y_max;
    QLineEdit* y_tol_up;
    QLineEdit* y_tol;
    QLineEdit* a2_addr_min;
    QLineEdit* a2_addr_max;
    QLineEdit* a2_comm_min;
    QLineEdit* a2_comm_max;
    QLineEdit* a2_y_min;
    QLineEdit* a2_y_max;
    QLineEdit* a2_y_tol_up;
    QLineEdit* a2_y_tol;
    QPushButton* run_btn;
    QProgressBar* prog_bar;
    QPlainTextEdit* log_text;
};

/// The window's form widgets; a widget that is missing, or not of its type, is null.
FormWidgets form_of(const Korvane& window);

/// A settings object with the given profiles (name, record) in order and last_used.
Json settings_with(const std::vector<std::pair<std::string, Json>>& profiles, const std::string& last_used);
/// The record of a profile with all defaults but the given texts.
Json record_with(std::initializer_list<std::pair<std::string, Json>> changes);

/// Chooses an item of the drop-down the way a user does: open the list, click the name.
void choose_in_dropdown(QComboBox* dropdown, const QString& name);
/// Replaces an entry's text by typing, as a user does.
void type_into(QLineEdit* entry, const QString& text);
/// The log panel's lines, without the trailing empty one.
QStringList panel_lines(const Korvane& window);

} // namespace korvane::test
