/*
 * Answers the tools' questions and carries out their changes directly on the main window's
 * members. Nothing is cached here, so each call works on the window's present state.
 */
#include "ui/window_host.h"

#include "ui/area_tabs.h"
#include "ui/calibration_panel.h"
#include "ui/main_window.h"

#include <QCheckBox>
#include <QLineEdit>

namespace korvane {

std::optional<std::filesystem::path> WindowHost::selected_pdf() const
{
    if (!window_.selected_path_)
        return std::nullopt;
    // Passed as UTF-16, so that Japanese file names do not depend on the system's narrow encoding.
    return std::filesystem::path(window_.selected_path_->toStdU16String());
}

Profile WindowHost::form_values() const
{
    return window_.get_current_ui_values();
}

void WindowHost::log(const QString& message)
{
    window_.log(message);
}

int WindowHost::current_page_idx() const
{
    return window_.current_page_idx_;
}

void WindowHost::set_current_page_idx(int index)
{
    window_.current_page_idx_ = index;
}

QString WindowHost::calibration_page_text() const
{
    return window_.calibration_panel_->page_text();
}

void WindowHost::write_field(std::string_view profile_key, const QString& text)
{
    // A key for which no entry is found is ignored.
    if (QLineEdit* entry = window_.fields_.entry(profile_key))
        Korvane::update_entry(entry, text);
}

void WindowHost::set_use_area2(bool on)
{
    // Goes through the check box itself, so slots connected to its toggled signal run when the
    // state changes.
    window_.fields_.switch_box("use_area2")->setChecked(on);
}

void WindowHost::show_tab(int index)
{
    window_.area_tabs_->setCurrentIndex(index);
}

void WindowHost::message(QWidget* parent, const Message& message)
{
    window_.dialogs().show_message(parent, message);
}

QWidget* WindowHost::main_window()
{
    return &window_;
}

} // namespace korvane
