#pragma once

#include "calibration/message.h"
#include "settings/profile.h"

#include <QString>

#include <filesystem>
#include <optional>
#include <string_view>

class QWidget;

namespace korvane {

/// What the calibration tools need from the main window. The tools read the form and
/// write into it only through this interface, so they run against a fake in tests. The
/// host must outlive every selector window opened on it. No name here clashes with a
/// QWidget member or with the main window's own members (`current_page_idx` is its data
/// member), so the window may implement this interface itself.
class CalibrationHost {
public:
    CalibrationHost() = default;
    CalibrationHost(const CalibrationHost&) = delete;
    CalibrationHost& operator=(const CalibrationHost&) = delete;
    virtual ~CalibrationHost() = default;

    /// The chosen PDF, if any.
    virtual std::optional<std::filesystem::path> selected_pdf() const = 0;
    /// The form's texts as a profile record, `use_area2` from the area-2 check box.
    virtual Profile form_values() const = 0;
    /// The text of the calibration page entry.
    virtual QString calibration_page_text() const = 0;
    /// The preview's 0-based page index `current_page_idx`; 0 or more, possibly past
    /// the last page. Only read: the selector keeps its own index.
    virtual int preview_page_idx() const = 0;

    /// Replaces the whole text of the coordinate entry stored under `profile_key`.
    virtual void write_field(std::string_view profile_key, const QString& text) = 0;
    /// Turns the area-2 check box on or off.
    virtual void set_use_area2(bool on) = 0;
    /// Selects a tab of the form's tab view; MAIN_AREA_TAB is "【列1】 メイン領域".
    virtual void show_tab(int index) = 0;
    /// Appends one time-stamped line to the activity log.
    virtual void log(const QString& message) = 0;
    /// Shows a message box over `parent` and returns when it is closed.
    virtual void message(QWidget* parent, MessageKind kind, const QString& title, const QString& text) = 0;
    /// The main window: parent of the selector and of the calibration's message boxes.
    virtual QWidget* main_window() = 0;
};

/// Index of the tab "【列1】 メイン領域" in the form's tab view.
inline constexpr int MAIN_AREA_TAB = 0;

} // namespace korvane
