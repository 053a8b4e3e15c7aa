// Opens the preview of a PDF page with the built-in default profile in the program's
// dark appearance and saves a screenshot of the preview window, for the documentation.
// Run it under a real display server (Xvfb will do):
//
//   xvfb-run -s "-screen 0 1280x1024x24" korvane-preview-screenshot FILE PAGE OUT.png
//
// PAGE is 1-based. Exit status 0 when the screenshot was saved.

#include "preview/preview_controller.h"
#include "tests/support/preview_host.h"
#include "ui/appearance.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <optional>

namespace {

// The main window's part in the preview: the chosen file, the default form, stdout as log.
class ScreenshotHost final : public korvane::test::PreviewOnlyHost {
public:
    ScreenshotHost(std::filesystem::path pdf, int page)
        : pdf_(std::move(pdf))
        , page_(page)
    {
    }
    std::optional<std::filesystem::path> selected_pdf() const override { return pdf_; }
    korvane::Profile form_values() const override { return korvane::Profile{}; }
    int current_page_idx() const override { return page_; }
    void set_current_page_idx(int index) override { page_ = index; }
    void log(const QString& message) override { std::printf("%s\n", qPrintable(message)); }
    void message(QWidget*, const korvane::Message& message) override
    {
        std::printf("%s: %s\n", message.title.c_str(), message.text.c_str());
    }

private:
    std::filesystem::path pdf_;
    int page_;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: korvane-preview-screenshot FILE PAGE OUT.png\n");
        return 2;
    }
    korvane::apply_dark_appearance(app);
    QWidget main_window;
    ScreenshotHost host(QString::fromLocal8Bit(argv[1]).toStdString(), QString(argv[2]).toInt() - 1);
    korvane::PreviewController controller(host, &main_window);
    controller.show_preview();
    while (controller.rendering())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!controller.preview_win)
        return 1;

    const QString out = QString::fromLocal8Bit(argv[3]);
    int status = 1;
    // Once the window is on the screen and painted.
    QTimer::singleShot(1500, &app, [&] {
        QWidget* window = controller.preview_win;
        const QPixmap shot = window->screen()->grabWindow(window->winId());
        status = shot.save(out) ? 0 : 1;
        app.quit();
    });
    app.exec();
    return status;
}
