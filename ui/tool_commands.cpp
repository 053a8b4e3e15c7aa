// The commands of the calibration, selector, preview and run buttons, handed to the
// tools that carry them out.

#include "ui/main_window.h"

#include "calibration/auto_calibrate.h"
#include "calibration/mouse_selector.h"
#include "preview/preview_controller.h"
#include "ui/window_host.h"

#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <utility>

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

QLineEdit* Korvane::entry_for_key(std::string_view profile_key) const
{
    const std::array<std::pair<std::string_view, QLineEdit*>, 18> entries = {{
        {"prefixes", prefix_entry},
        {"noise_threshold", noise_entry},
        {"a1_addr_min", addr_min},
        {"a1_addr_max", addr_max},
        {"a1_comm_min", comm_min},
        {"a1_comm_max", comm_max},
        {"a1_y_min", y_min},
        {"a1_y_max", y_max},
        {"a1_y_tol_up", y_tol_up},
        {"a1_y_tol", y_tol},
        {"a2_addr_min", a2_addr_min},
        {"a2_addr_max", a2_addr_max},
        {"a2_comm_min", a2_comm_min},
        {"a2_comm_max", a2_comm_max},
        {"a2_y_min", a2_y_min},
        {"a2_y_max", a2_y_max},
        {"a2_y_tol_up", a2_y_tol_up},
        {"a2_y_tol", a2_y_tol},
    }};
    for (const auto& [key, entry] : entries)
        if (key == profile_key)
            return entry;
    return nullptr;
}

} // namespace korvane
