#pragma once

#include "preview/preview_window.h"
#include "preview/spotlight.h"
#include "widgets/tool_host.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>

#include <atomic>
#include <filesystem>
#include <optional>
#include <thread>
#include <variant>

class QWidget;

namespace korvane {

/// The preview commands of the main window: the spotlight preview in its one preview
/// window, page stepping, and the legend windows. Owned by the main window, which
/// forwards its preview button here. A page is rendered on a thread of its own, since one
/// read by OCR takes seconds; everything else runs on the user-interface thread.
class PreviewController final {
public:
    /// `parent` (the main window) becomes the parent of the preview and legend windows.
    PreviewController(ToolHost& host, QWidget* parent);
    /// Gives up a render under way at its next OCR line and closes the preview window,
    /// whose buttons call back into this object.
    ~PreviewController();
    PreviewController(const PreviewController&) = delete;
    PreviewController& operator=(const PreviewController&) = delete;

    /// Renders the preview page with the form's settings in the background and then shows
    /// it in the preview window, creating the window or raising it. Warns when no PDF is
    /// chosen; a failure is logged as "プレビュー失敗: {error}" and leaves the window as it
    /// was. While a page renders, the cursor shows it, and a press meanwhile is rendered
    /// next (only the last one, with the form as it was at that press).
    void show_preview();
    /// Whether a page is being rendered or waits to be.
    bool rendering() const { return worker_.joinable(); }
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
    /// What one press renders: the form and page as they were at the press, and the
    /// canvas the page will be fitted to.
    struct Request {
        std::filesystem::path pdf;
        int page_index = 0;
        Profile form;
        QSize canvas;
    };
    /// A rendered page, and the image fitted to the request's canvas.
    struct Rendered {
        SpotlightPage page;
        QImage fitted;
    };

    void start_render(Request request);
    /// On the user-interface thread, once the render thread has ended.
    void finish_render(const std::variant<Rendered, QString>& rendered);
    /// The window the next page goes to: the open preview window, or a new one not
    /// shown yet, laid out so that its canvas has its size.
    PreviewWindow& target_window();
    /// The target window, raised or shown.
    PreviewWindow& raise_or_show_window();
    void show_page(PreviewWindow& window, const Rendered& rendered);

    ToolHost& host_;
    QWidget* parent_;
    std::thread worker_;
    std::atomic<bool> abandoned_ = false;
    std::optional<Request> next_;
    // A new window waiting, hidden, for its first page; deleted if that page fails.
    QPointer<PreviewWindow> unshown_;
    // The render thread's result is posted to this object; posts to it die with it.
    QObject receiver_;
};

} // namespace korvane
