#pragma once

#include "calibration/calibration_host.h"
#include "preview/preview_host.h"

namespace korvane {

class Korvane;

/// The main window as the preview and the calibration tools see it: their questions
/// about the chosen PDF and the form, and their writes into the form, answered by the
/// window's own members.
class WindowHost final : public PreviewHost, public CalibrationHost {
public:
    explicit WindowHost(Korvane& window)
        : window_(window)
    {
    }

    std::optional<std::filesystem::path> selected_pdf() const override;
    Profile form_values() const override;
    void log(const QString& message) override;

    int current_page_idx() const override;
    void set_current_page_idx(int index) override;
    void warn(const QString& title, const QString& text) override;

    QString calibration_page_text() const override;
    int preview_page_idx() const override;
    void write_field(std::string_view profile_key, const QString& text) override;
    void set_use_area2(bool on) override;
    void show_tab(int index) override;
    void message(QWidget* parent, MessageKind kind, const QString& title, const QString& text) override;
    QWidget* main_window() override;

private:
    Korvane& window_;
};

} // namespace korvane
