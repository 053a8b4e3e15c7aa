// Opens the mouse selector on a drawing with the built-in default profile, in the
// program's dark appearance, and saves a picture of the window. Not a test: it makes
// docs/screenshots/mouse_selector.png, under a real X server (Xvfb) like this:
//
//   xvfb-run -a -s "-screen 0 1280x900x24" korvane-selector-screenshot
//       samples/panel_sample.pdf docs/screenshots/mouse_selector.png 1
//
// (one command line; the last argument opens page 2, the first address list)
//
// PAGE_INDEX is the preview's 0-based page index the selector opens on (default 0).

#include "calibration/mouse_selector.h"
#include "fake_host.h"
#include "ui/appearance.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: korvane-selector-screenshot PDF OUT.png [PAGE_INDEX]\n");
        return 2;
    }
    korvane::apply_dark_appearance(app);

    korvane::test::FakeHost host; // the default profile, area 2 off
    host.pdf = std::filesystem::path(argv[1]);
    host.page_idx = argc == 4 ? std::atoi(argv[3]) : 0;
    korvane::MouseSelector* selector = korvane::open_mouse_selector(host);
    if (!selector || !host.effects().isEmpty()) {
        std::fprintf(stderr, "the selector did not open cleanly: %s\n",
                     host.effects().join(QStringLiteral("; ")).toStdString().c_str());
        return 1;
    }
    int status = 1;
    // Let the window be mapped and painted before taking its picture.
    QTimer::singleShot(1000, &app, [&] {
        status = selector->grab().save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
        app.quit();
    });
    app.exec();
    return status;
}
