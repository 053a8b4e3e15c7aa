/*
 * Turns a press into a page on screen without blocking the window. show_preview() captures PDF,
 * page, form and canvas size in a Request; start_render() gives it to worker_, which renders,
 * resizes and posts the outcome to receiver_; finish_render() joins the thread, shows the page or
 * logs the error, then starts the request waiting in next_. A joinable worker_ is what marks a
 * render as under way, so it must be joined before the next one starts.
 */
#include "preview/preview_controller.h"

#include "preview/canvas_fit.h"
#include "preview/lanczos_resize.h"
#include "preview/legend_window.h"
#include "preview/page_choice.h"
#include "preview/preview_canvas.h"
#include "preview/spotlight.h"
#include "widgets/screen_fit.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <exception>
#include <utility>
#include <variant>

namespace korvane {

namespace {

// Ends a render quietly when the window closes under it.
struct RenderAbandoned { };

} // namespace

PreviewController::PreviewController(ToolHost& host, QWidget* parent)
    : host_(host)
    , parent_(parent)
{
}

// The order matters. The worker uses this object, so it is told to stop and joined before anything
// goes away; the wait lasts until its next progress call or the end of the render. finish_render()
// will not run any more, so the busy cursor is taken back here. The windows go last, and a
// QPointer already cleared by their deletion elsewhere makes the delete harmless.
PreviewController::~PreviewController()
{
    abandoned_ = true;
    if (worker_.joinable()) {
        worker_.join();
        QApplication::restoreOverrideCursor();
    }
    delete unshown_.data();
    delete preview_win.data();
}

void PreviewController::show_preview()
{
    const auto pdf = host_.selected_pdf();
    if (!pdf) {
        host_.message(host_.main_window(), {MessageKind::warning, "警告", "先にPDFを選択してください。"});
        return;
    }
    // target_window() may create the hidden window already at this point, because the worker needs
    // a canvas size to resize for.
    Request request{*pdf, host_.current_page_idx(), host_.form_values(), target_window().preview_canvas->size()};
    if (rendering())
        next_ = std::move(request);
    else
        start_render(std::move(request));
}

// worker_ must not be joinable here: assigning to a running std::thread ends the program. The
// cursor override is a stack, so each call needs exactly one restore, in finish_render() or the
// destructor.
void PreviewController::start_render(Request request)
{
    QApplication::setOverrideCursor(Qt::BusyCursor);
    worker_ = std::thread([this, request = std::move(request)] {
        // Queued delivery runs the effect in receiver_'s thread, not in the worker, so host and
        // widgets are touched there only.
        const auto post = [this](auto&& effect) {
            QMetaObject::invokeMethod(&receiver_, std::forward<decltype(effect)>(effect), Qt::QueuedConnection);
        };
        // A page read by OCR takes seconds: the log says why the preview is slow to come.
        bool told = false;
        const OcrProgress progress = [&](int index, int, double) {
            if (abandoned_)
                throw RenderAbandoned{};
            // exchange() returns the old value, so only the first progress call logs. The index is
            // 0-based: 0 is reported as page 1.
            if (!std::exchange(told, true))
                post([this, index] {
                    host_.log(QStringLiteral("プレビュー: %1ページをOCRで読み取っています...").arg(index + 1));
                });
        };
        try {
            SpotlightPage page = render_spotlight_page(request.pdf, request.page_index, request.form, progress);
            // Resizing takes tens of milliseconds: done here, it keeps the window answering.
            QImage fitted = lanczos_resize(page.image, fit_to_canvas(page.image.size(), request.canvas).size);
            post([this, rendered = Rendered{std::move(page), std::move(fitted)}] { finish_render(rendered); });
        } catch (const RenderAbandoned&) {
        } catch (const std::exception& e) {
            // The text is copied into the lambda because the exception is gone by the time the
            // lambda runs.
            post([this, error = QString::fromUtf8(e.what())] { finish_render(error); });
        }
    });
}

void PreviewController::finish_render(const std::variant<Rendered, QString>& rendered)
{
    // Posting the result is the worker's last step, so this wait is short. It also makes
    // rendering() false and worker_ free for the next request.
    worker_.join();
    QApplication::restoreOverrideCursor();
    std::optional<QString> error;
    if (const auto* page = std::get_if<Rendered>(&rendered)) {
        // Showing can fail too, for instance when the page has to be resized again; such an error
        // is logged like one from the render.
        try {
            // Stores the index the render reports, so the host agrees with the page number about
            // to be shown even if another one was requested.
            host_.set_current_page_idx(page->page.page_index);
            show_page(raise_or_show_window(), *page);
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
    } else {
        error = std::get<QString>(rendered);
    }
    if (error) {
        host_.log("プレビュー失敗: " + *error);
        delete unshown_.data();
    }
    // next_ is emptied before the new render starts, so a request runs once; it runs even when the
    // render before it failed.
    if (next_)
        start_render(*std::exchange(next_, std::nullopt));
}

// Counts from the number in the field, not from the host's index, so a typed but unconfirmed page
// is respected. With "5" and step -1 the index becomes 3, which is page 4; with "1" it stays 0.
void PreviewController::step_preview_page(int step)
{
    if (!preview_win)
        return;
    const auto index = page_index_from_field(preview_win->prev_win_page_entry->text(), step);
    if (!index)
        return;
    host_.set_current_page_idx(*index);
    show_preview();
}

void PreviewController::_sync_and_show_preview()
{
    step_preview_page(0);
}

void PreviewController::show_legend_popup()
{
    LegendWindow* legend = make_legend_window(parent_);
    // Beside the preview, not over its page controls.
    if (preview_win && preview_win->isVisible() && preview_win->screen()) {
        // The legend has no frame before it is shown, so the preview's frame widths stand in for
        // it. With a title bar of 30 pixels and the canvas at y = 70, below_toolbar is 100.
        const QRect frame = preview_win->frameGeometry();
        const QMargins margins(
            preview_win->geometry().left() - frame.left(), preview_win->geometry().top() - frame.top(),
            frame.right() - preview_win->geometry().right(), frame.bottom() - preview_win->geometry().bottom());
        const int below_toolbar = margins.top() + preview_win->preview_canvas->y();
        legend->move(place_beside(frame, legend->size().grownBy(margins), preview_win->screen()->availableGeometry(),
                                  below_toolbar));
    }
    legend->show();
}

// Prefers the visible preview window, then a hidden one still waiting for its first page, and
// creates one only if there is neither. Repeated presses before the first page therefore share one
// window.
PreviewWindow& PreviewController::target_window()
{
    // A window the user closed is hidden until its deletion comes round: it counts as gone.
    if (preview_win && preview_win->isVisible())
        return *preview_win;
    if (!unshown_) {
        auto* window = new PreviewWindow(parent_);
        // The window is the context object of these connections, so they end with it.
        QObject::connect(window->prev_btn, &QPushButton::clicked, window, [this] { step_preview_page(-1); });
        QObject::connect(window->next_btn, &QPushButton::clicked, window, [this] { step_preview_page(+1); });
        QObject::connect(window->prev_win_page_entry, &QLineEdit::returnPressed, window,
                         [this] { _sync_and_show_preview(); });
        QObject::connect(window->legend_btn, &QPushButton::clicked, window, [this] { show_legend_popup(); });
        // A hidden window is not laid out by itself; without this the canvas would not have its
        // real size when show_preview() reads it.
        window->layout()->activate();
        unshown_ = window;
    }
    return *unshown_;
}

PreviewWindow& PreviewController::raise_or_show_window()
{
    PreviewWindow& window = target_window();
    // A first page turns the waiting window into preview_win; clearing unshown_ keeps a later
    // failure from deleting a window in use.
    if (&window == unshown_) {
        window.show();
        preview_win = &window;
        unshown_.clear();
    } else {
        // Raising a minimised window would show nothing.
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
        window.raise();
    }
    return window;
}

void PreviewController::show_page(PreviewWindow& window, const Rendered& rendered)
{
    const SpotlightPage& page = rendered.page;
    window.prev_win_page_entry->setText(QString::number(page.page_index + 1));
    window.prev_win_total_label->setText(QString(" / %1 p").arg(page.page_count));
    // Lays the window out now, so the canvas has its real size before the image is fitted.
    window.layout()->activate();
    PreviewCanvas& canvas = *window.preview_canvas;
    // Fitted again to the current canvas. If the size matches, the worker's image is used as it
    // is; otherwise the page is resized here, on the user-interface thread.
    const CanvasFit fit = fit_to_canvas(page.image.size(), canvas.size());
    // The canvas may have changed size while the page was rendered.
    preview_tk_img =
        QPixmap::fromImage(rendered.fitted.size() == fit.size ? rendered.fitted : lanczos_resize(page.image, fit.size));
    canvas.delete_all();
    canvas.place_image(preview_tk_img, fit.centre);
}

} // namespace korvane
