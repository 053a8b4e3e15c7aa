// The commands of the calibration, selector, preview and run buttons, handed to the
// tools that carry them out.

#include "ui/main_window.h"

#include "calibration/auto_calibrate.h"
#include "calibration/mouse_selector.h"
#include "preview/preview_controller.h"
#include "ui/window_host.h"

#include <QPushButton>

namespace korvane {

void Korvane::connect_tool_buttons()
{
    host_ = std::make_unique<WindowHost>(*this);
    preview_ = std::make_unique<PreviewController>(*host_, this);
    connect(auto_btn, &QPushButton::clicked, this, &Korvane::auto_calibrate);
    connect(mouse_btn, &QPushButton::clicked, this, &Korvane::open_mouse_selector);
    connect(preview_btn, &QPushButton::clicked, this, &Korvane::show_preview);
    connect(run_btn, &QPushButton::clicked, this, &Korvane::start_thread);
}

void Korvane::auto_calibrate()
{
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

} // namespace korvane
