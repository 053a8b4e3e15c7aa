#pragma once

#include "settings/profile.h"
#include "widgets/message.h"

#include <QString>

#include <filesystem>
#include <optional>
#include <string_view>

class QWidget;

namespace korvane {

/// The main window as its tools see it (the calibration, the mouse selector and the
/// preview): their questions about the chosen PDF and the form, and their writes into
/// the form and the log. The tools reach the window only through this interface, so
/// they run against a fake in tests. The host must outlive every tool window opened on it.
class ToolHost {
public:
    ToolHost() = default;
    ToolHost(const ToolHost&) = delete;
    ToolHost& operator=(const ToolHost&) = delete;
    virtual ~ToolHost() = default;

    /// The chosen PDF, if any.
    virtual std::optional<std::filesystem::path> selected_pdf() const = 0;
    /// The form's texts as a profile record, `use_area2` from the area-2 check box.
    virtual Profile form_values() const = 0;
    /// The text of the calibration page entry.
    virtual QString calibration_page_text() const = 0;
    /// The preview page index `current_page_idx`, 0-based, never negative, possibly past
    /// the last page. The selector only reads it and keeps its own index.
    virtual int current_page_idx() const = 0;
    virtual void set_current_page_idx(int index) = 0;

    /// Replaces the whole text of the form entry stored under `profile_key`.
    virtual void write_field(std::string_view profile_key, const QString& text) = 0;
    /// Turns the area-2 check box on or off.
    virtual void set_use_area2(bool on) = 0;
    /// Selects a tab of the form's tab view; MAIN_AREA_TAB is "【列1】 メイン領域".
    virtual void show_tab(int index) = 0;
    /// Appends one time-stamped line to the activity log.
    virtual void log(const QString& message) = 0;
    /// Shows a message box over `parent` and returns when it is closed.
    virtual void message(QWidget* parent, const Message& message) = 0;
    /// The main window: parent of the tools' windows and of their message boxes.
    virtual QWidget* main_window() = 0;
};

/// Index of the tab "【列1】 メイン領域" in the form's tab view.
inline constexpr int MAIN_AREA_TAB = 0;

} // namespace korvane
