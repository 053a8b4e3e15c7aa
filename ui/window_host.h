/*
 * Declares the adapter that offers the main window to the tools as a ToolHost. The window's class
 * is merely forward-declared, so including this header does not pull in the window's own.
 */
#pragma once

#include "widgets/tool_host.h"

namespace korvane {

class Korvane;

/// The main window as its tools see it, answered by the window's own members.
class WindowHost final : public ToolHost {
public:
    explicit WindowHost(Korvane& window)
        : window_(window)
    {
    }

    std::optional<std::filesystem::path> selected_pdf() const override;
    Profile form_values() const override;
    QString calibration_page_text() const override;
    int current_page_idx() const override;
    void set_current_page_idx(int index) override;
    void write_field(std::string_view profile_key, const QString& text) override;
    void set_use_area2(bool on) override;
    void show_tab(int index) override;
    void log(const QString& message) override;
    void message(QWidget* parent, const Message& message) override;
    QWidget* main_window() override;

private:
    // Not owned: the window must outlive this object.
    Korvane& window_;
};

} // namespace korvane
