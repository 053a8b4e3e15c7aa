#pragma once

#include "settings/profile.h"

#include <QString>

#include <filesystem>
#include <optional>

namespace korvane {

/// What the preview needs from the main window, which owns the chosen PDF, the form and
/// the preview page index. The preview reaches them only through this interface, so it
/// runs against a fake in tests. The host must outlive the PreviewController using it.
class PreviewHost {
public:
    PreviewHost() = default;
    PreviewHost(const PreviewHost&) = delete;
    PreviewHost& operator=(const PreviewHost&) = delete;
    virtual ~PreviewHost() = default;

    /// The chosen PDF, if any.
    virtual std::optional<std::filesystem::path> selected_pdf() const = 0;
    /// The form's texts as a profile record, `use_area2` from the area-2 check box.
    virtual Profile form_values() const = 0;
    /// The preview page index, 0-based, never negative.
    virtual int current_page_idx() const = 0;
    virtual void set_current_page_idx(int index) = 0;
    /// Appends one time-stamped line to the activity log.
    virtual void log(const QString& message) = 0;
    /// Shows a warning box over the main window and returns when it is closed.
    virtual void warn(const QString& title, const QString& text) = 0;
};

} // namespace korvane
