#pragma once

#include "settings/settings_store.h"
#include "ui/dialogs.h"
#include "ui/form_fields.h"

#include <QByteArray>
#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

class QLineEdit;
class QWidget;

namespace korvane {

class AreaTabs;
class CalibrationPanel;
class FilePanel;
class PreviewController;
class ProfileBar;
class RunBar;
class ToolButtons;
class ToolHost;
class WindowHost;

/// One dropped path as the drop hook hands it over: text, or the bytes of a Shift_JIS name.
using DroppedPath = std::variant<QString, QByteArray>;

/// The main window. It owns all state that outlives one operation: the settings in
/// memory, the chosen PDF, the preview page index and the form, built from panels that it
/// owns and wires; every user action is one of its member functions. The tools
/// (calibration, the mouse selector, the preview) reach the window only through its
/// ToolHost (WindowHost).
class Korvane final : public QMainWindow {
    Q_OBJECT

public:
    /// Runs start-up from the paths on: reads the settings file of `program_dir`, sets
    /// title, icon and size, builds the form and fills it from the last used profile.
    /// `program_dir` is also the resource directory where "icon.ico" is looked for.
    /// Writes no file and opens no PDF.
    Korvane(const std::filesystem::path& program_dir, std::unique_ptr<Dialogs> dialogs, QWidget* parent = nullptr);
    ~Korvane() override;

    // The form's entries and the file choice.
    /// Puts a labelled entry into the grid of `grid_frame` at row and column.
    static QLineEdit* create_input(QWidget* grid_frame, const QString& label_text, const QString& initial_text, int row,
                                   int column);
    /// Replaces the entry's whole text by the value's text form.
    static void update_entry(QLineEdit* entry, const QString& value);
    static void update_entry(QLineEdit* entry, long long value);
    /// Command of the "参照" button: the open-file dialog, with a multiple choice.
    void select_file();
    /// Takes the paths dropped on the window: text, or Shift_JIS bytes. Every path ending
    /// in ".pdf" is taken, and every PDF of a dropped folder in natural name order; other
    /// items are skipped and named in the log.
    void handle_drop(const QList<DroppedPath>& paths);

    /// Marks an extraction run as under way (disables the run button) or ended
    /// (enables it). While a run is under way a file choice leaves the button disabled.
    void set_run_under_way(bool under_way);
    bool run_under_way() const { return run_under_way_; }

    // The activity log.
    /// Writes "[HH:MM:SS] message" to the log panel and appends it to the log file;
    /// a log file that cannot be written is ignored.
    void log(const QString& message);

    // The form and profile records.
    /// A new profile record holding the form's texts, unchanged, and the area-2 box.
    Profile get_current_ui_values() const;
    /// Fills the form from the named profile; fallbacks for missing keys and names.
    void load_profile_to_ui(std::string_view profile_name);

    // The profile commands.
    void on_profile_change(const QString& profile_name);
    void save_current_profile();
    void create_new_profile();
    void delete_profile();

    // The tools behind the calibration, selector, preview and run buttons.
    void auto_calibrate();
    void open_mouse_selector();
    void show_preview();
    PreviewController& preview();
    /// The window as its tools see it.
    ToolHost& tool_host();

    // The extraction run.
    /// The run button's command: asks where to save, stores the form into the current
    /// profile and starts the worker.
    void start_thread();

    // What the window holds, to read.
    /// The settings in memory: the profile map and current_profile_name.
    const SettingsStore& settings() const { return settings_; }
    /// The chosen PDFs, in the order a run reads them as one document.
    const QStringList& selected_paths() const { return selected_paths_; }
    /// The one of them chosen in the file list (the first by default): the PDF that
    /// calibration, the mouse selector and the preview show.
    const std::optional<QString>& selected_path() const { return selected_path_; }
    /// The preview page index, 0-based; the preview sets it.
    int current_page_idx() const { return current_page_idx_; }
    /// The window icon read from "icon.ico", kept for the icon timers; null without one.
    const QIcon& icon_image() const { return icon_image_; }

protected:
    /// A drag that carries at least one path highlights the file panel until it
    /// leaves or is dropped.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class WindowHost;

    void initialize_app();
    void load_icon();
    void apply_icon();

    // Building the form (form_setup.cpp) from its panels, and wiring them.
    void setup_ui();
    QWidget* build_columns(QWidget* content, QList<QWidget*>& focus_order);

    // The drop-down's list and shown name (prof_var).
    void fill_profile_list();
    void show_profile_name(const QString& profile_name);
    void store_form_into(const std::string& profile_name);
    /// Writes the settings file and prints the outcome's diagnostic line.
    void save_settings();

    /// Takes `paths` as the chosen PDFs. One is shown as `label_prefix` + its name (the
    /// dialog's bare name, a drop's "選択中: "), several by their number and in the list;
    /// the log line is `log_prefix` + the first name (+ " ほか{k-1}件").
    void choose_files(const QStringList& paths, const QString& label_prefix, const QString& log_prefix);
    /// Takes the PDF in a row of the file list as the one the tools show.
    void choose_listed_file(int row);
    /// Shows the chosen files' page count in the file panel, once a run has counted
    /// them; `files` are the run's, so a choice made since is left alone.
    void show_page_total(const QStringList& files, int page_count);

    void connect_tool_buttons();
    Dialogs& dialogs() { return *dialogs_; }

    /// The worker's body: works only from its arguments and reaches the window by
    /// posting to the user-interface thread, the final step last.
    void process_pdf(Profile profile, std::vector<std::filesystem::path> pdfs, std::filesystem::path target_save_path);
    /// Moves the progress bar forward to a fraction from 0 to 1; it never goes back
    /// within a run (start_thread sets it to 0).
    void set_progress(double fraction);

    std::filesystem::path base_dir_;
    std::filesystem::path config_file_;
    std::filesystem::path log_file_;
    SettingsStore settings_;
    QStringList selected_paths_;
    std::optional<QString> selected_path_;
    int current_page_idx_ = 0;
    QIcon icon_image_;

    // The form's panels, children of the window; its fields are read and filled through `fields_`.
    FormFields fields_;
    ProfileBar* profile_bar_ = nullptr;
    FilePanel* file_panel_ = nullptr;
    CalibrationPanel* calibration_panel_ = nullptr;
    AreaTabs* area_tabs_ = nullptr;
    ToolButtons* tool_buttons_ = nullptr;
    RunBar* run_bar_ = nullptr;

    std::unique_ptr<Dialogs> dialogs_;
    /// Where the user last saved a workbook, when not beside its PDF; kept until the program ends.
    std::optional<QString> save_folder_;
    bool run_under_way_ = false;
    std::unique_ptr<WindowHost> host_;
    std::unique_ptr<PreviewController> preview_;
    // Set when the window goes, so a run still under way stops at its next page, or its
    // next line or comment window on a page read by OCR.
    std::atomic<bool> closing_{false};
    std::thread worker_; // last: joined before anything it posts to goes
};

} // namespace korvane
