#include "preview/preview_controller.h"

#include "preview/canvas_fit.h"
#include "preview/lanczos_resize.h"
#include "preview/legend_window.h"
#include "preview/page_choice.h"
#include "preview/preview_canvas.h"
#include "preview/spotlight.h"
#include "widgets/screen_fit.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <exception>

namespace korvane {

PreviewController::PreviewController(ToolHost& host, QWidget* parent)
    : host_(host)
    , parent_(parent)
{
}

PreviewController::~PreviewController()
{
    delete preview_win.data();
}

void PreviewController::show_preview()
{
    const auto pdf = host_.selected_pdf();
    if (!pdf) {
        host_.message(host_.main_window(), {MessageKind::warning, "警告", "先にPDFを選択してください。"});
        return;
    }
    try {
        const SpotlightPage page = render_spotlight_page(*pdf, host_.current_page_idx(), host_.form_values());
        host_.set_current_page_idx(page.page_index);
        show_page(*raise_or_create_window(), page);
    } catch (const std::exception& e) {
        host_.log("プレビュー失敗: " + QString::fromUtf8(e.what()));
    }
}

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

PreviewWindow* PreviewController::raise_or_create_window()
{
    // A window the user closed is hidden until its deletion comes round: it counts as gone.
    if (preview_win && preview_win->isVisible()) {
        // Raising a minimised window would show nothing.
        preview_win->setWindowState(preview_win->windowState() & ~Qt::WindowMinimized);
        preview_win->raise();
        return preview_win;
    }
    auto* window = new PreviewWindow(parent_);
    QObject::connect(window->prev_btn, &QPushButton::clicked, window, [this] { step_preview_page(-1); });
    QObject::connect(window->next_btn, &QPushButton::clicked, window, [this] { step_preview_page(+1); });
    QObject::connect(window->prev_win_page_entry, &QLineEdit::returnPressed, window,
                     [this] { _sync_and_show_preview(); });
    QObject::connect(window->legend_btn, &QPushButton::clicked, window, [this] { show_legend_popup(); });
    window->show();
    preview_win = window;
    return window;
}

void PreviewController::show_page(PreviewWindow& window, const SpotlightPage& page)
{
    window.prev_win_page_entry->setText(QString::number(page.page_index + 1));
    window.prev_win_total_label->setText(QString(" / %1 p").arg(page.page_count));
    // Lays the window out now, so the canvas has its real size before the image is fitted.
    window.layout()->activate();
    PreviewCanvas& canvas = *window.preview_canvas;
    const CanvasFit fit = fit_to_canvas(page.image.size(), canvas.size());
    preview_tk_img = QPixmap::fromImage(lanczos_resize(page.image, fit.size));
    canvas.delete_all();
    canvas.place_image(preview_tk_img, fit.centre);
}

} // namespace korvane
