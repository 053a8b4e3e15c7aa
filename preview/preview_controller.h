#pragma once

#include "preview/preview_window.h"
#include "widgets/tool_host.h"

#include <QPixmap>
#include <QPointer>

class QWidget;

namespace korvane {

struct SpotlightPage;

/// The preview commands of the main window: the spotlight preview in its one preview
/// window, page stepping, and the legend windows. Owned by the main window, which
/// forwards its preview button here; everything runs on the user-interface thread.
class PreviewController final {
public:
    /// `parent` (the main window) becomes the parent of the preview and legend windows.
    PreviewController(ToolHost& host, QWidget* parent);
    /// Closes the preview window, whose buttons call back into this object.
    ~PreviewController();
    PreviewController(const PreviewController&) = delete;
    PreviewController& operator=(const PreviewController&) = delete;

    /// Renders the preview page with the form's settings and shows it in the preview
    /// window, creating the window or raising it. Warns when no PDF is chosen; a failure
    /// is logged as "プレビュー失敗: {error}" and leaves the window as it was.
    void show_preview();
    /// The page field's number moved by `step` becomes the preview page, then
    /// show_preview(). Does nothing when the field holds no whole number.
    void step_preview_page(int step);
    /// The page field's number becomes the preview page, then show_preview(). Does
    /// nothing when the field holds no whole number.
    void _sync_and_show_preview();
    /// Opens one more legend window.
    void show_legend_popup();

    /// The preview window; null before the first preview and once the user closed it.
    QPointer<PreviewWindow> preview_win;
    /// The image the canvas shows, fitted to it.
    QPixmap preview_tk_img;

private:
    /// The open preview window, raised, or a new one.
    PreviewWindow* raise_or_create_window();
    void show_page(PreviewWindow& window, const SpotlightPage& page);

    ToolHost& host_;
    QWidget* parent_;
};

} // namespace korvane
