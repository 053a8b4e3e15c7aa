// Shows the main window as it opens on a laptop's screen, with a PDF chosen, and saves a
// picture of the whole screen, window manager's frame included, for the documentation.
// Not a test: run it under Xvfb with a window manager, for instance
//
//   xvfb-run -a -s "-screen 0 1366x768x24" sh -c 'openbox & sleep 1;
//       korvane-laptop-screenshot MODE samples/panel_sample.pdf samples/korvane_settings.json OUT.png'
//
// MODE is one of
//   window     the window as it opens, fitted to the screen
//   focus      the same with the focus on the device entry, reached by Tab
//   drag       a file dragged over the window, the file panel highlighted
//   selector   the mouse selector opened over the window
// Exit status 0 when the picture was saved.

#include "ui/appearance.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QDialog>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

namespace {

using Action = std::function<void(korvane::Korvane&)>;

void drag_over(korvane::Korvane& window, const QString& pdf)
{
    // Kept for the picture: the drag never ends.
    static QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(pdf)});
    const auto* entry = window.findChild<QLineEdit*>(QStringLiteral("prefix_entry"));
    const QPoint at = entry->mapTo(&window, entry->rect().center());
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: korvane-laptop-screenshot window|focus|drag|selector PDF SETTINGS OUT.png\n");
        return 2;
    }
    korvane::apply_dark_appearance(app);
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString pdf = QString::fromLocal8Bit(argv[2]);
    const std::map<QString, Action> actions = {
        {QStringLiteral("window"), [](korvane::Korvane&) {}},
        {QStringLiteral("focus"),
         [](korvane::Korvane& w) {
             w.activateWindow();
             auto* entry = w.findChild<QLineEdit*>(QStringLiteral("prefix_entry"));
             entry->setFocus(Qt::TabFocusReason);
             // As Tab would have scrolled the form to it.
             w.findChild<QScrollArea*>(QStringLiteral("card"))->ensureWidgetVisible(entry);
         }},
        {QStringLiteral("drag"), [&pdf](korvane::Korvane& w) { drag_over(w, pdf); }},
        {QStringLiteral("selector"), [](korvane::Korvane& w) { w.open_mouse_selector(); }},
    };
    const auto action = actions.find(mode);
    if (action == actions.end()) {
        std::fprintf(stderr, "unknown mode %s\n", argv[1]);
        return 2;
    }

    // A program directory of its own, with the given settings beside the program.
    QTemporaryDir dir;
    const std::filesystem::path program_dir(dir.path().toStdU16String());
    std::filesystem::copy_file(std::filesystem::path(argv[3]), program_dir / "korvane_settings.json");
    korvane::Korvane window(program_dir, std::make_unique<korvane::QtDialogs>());
    window.show();
    window.handle_drop({QString::fromStdU16String(std::filesystem::absolute(argv[2]).u16string())});

    int status = 1;
    // Let the window manager frame and place the window before acting and taking the picture.
    QTimer::singleShot(1500, &app, [&] { action->second(window); });
    QTimer::singleShot(3000, &app, [&] {
        const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
        status = screen.save(QString::fromLocal8Bit(argv[4])) ? 0 : 1;
        std::printf("window %dx%d at %d,%d, frame %dx%d at %d,%d\n", window.width(), window.height(), window.x(),
                    window.y(), window.frameGeometry().width(), window.frameGeometry().height(),
                    window.frameGeometry().x(), window.frameGeometry().y());
        if (auto* selector = window.findChild<QDialog*>(QStringLiteral("mouse_selector")))
            std::printf("selector %dx%d, frame at %d,%d\n", selector->width(), selector->height(),
                        selector->frameGeometry().x(), selector->frameGeometry().y());
        app.quit();
    });
    app.exec();
    return status;
}
