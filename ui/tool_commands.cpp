// The commands of the calibration, selector, preview and run buttons, handed to the
// tools that carry them out.

#include "ui/main_window.h"

#include "calibration/auto_calibrate.h"
#include "calibration/mouse_selector.h"
#include "preview/preview_controller.h"
#include "ui/calibration_panel.h"
#include "ui/run_bar.h"
#include "ui/tool_buttons.h"
#include "ui/window_host.h"

namespace korvane {

// The panels and the run bar must exist before this runs, as connect needs live senders. Run it
// once: a second run would connect the same clicks twice.
void Korvane::connect_tool_buttons()
{
    host_ = std::make_unique<WindowHost>(*this);
    // Built after host_, which is dereferenced here.
    preview_ = std::make_unique<PreviewController>(*host_, this);
    connect(calibration_panel_, &CalibrationPanel::calibrate_clicked, this, &Korvane::auto_calibrate);
    connect(tool_buttons_, &ToolButtons::selector_clicked, this, &Korvane::open_mouse_selector);
    connect(tool_buttons_, &ToolButtons::preview_clicked, this, &Korvane::show_preview);
    connect(run_bar_, &RunBar::run_clicked, this, &Korvane::start_thread);
}

void Korvane::auto_calibrate()
{
    // Qualified, because the plain name would find this member, which takes no argument.
    korvane::auto_calibrate(*host_);
}

void Korvane::open_mouse_selector()
{
    korvane::open_mouse_selector(*host_);
}

void Korvane::show_preview()
{
    preview_->show_preview();
}

PreviewController& Korvane::preview()
{
    return *preview_;
}

ToolHost& Korvane::tool_host()
{
    // Valid only once connect_tool_buttons() has filled host_; the window keeps ownership.
    return *host_;
}

} // namespace korvane
