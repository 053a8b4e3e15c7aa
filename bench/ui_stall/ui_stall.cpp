// Measures how long the user-interface thread is ever kept from its event loop while the
// window runs an extraction, renders the preview or calibrates: a 1 ms timer notes the
// largest gap between its ticks.
//
//   korvane-bench-ui-stall [--settings FILE] [run|preview|calibration] DRAWING.pdf [OUTPUT.xlsx]
//
// The window starts with FILE as its settings file, else with the built-in profile.
// Runs offscreen unless QT_QPA_PLATFORM says otherwise. Prints the longest stall, how
// many gaps exceeded 50 ms, and the action's own time; exits 3 when a gap exceeded 50 ms.

#include "preview/preview_controller.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

constexpr qint64 STALL_LIMIT_MS = 50;

// Answers the save dialog with the given path and every box silently.
class ScriptedDialogs final : public korvane::Dialogs {
public:
    explicit ScriptedDialogs(QString save_path)
        : save_path_(std::move(save_path))
    {
    }
    void show_message(QWidget*, const korvane::Message& message) override
    {
        result = QString::fromStdString(message.text);
    }
    bool ask_yes_no(QWidget*, const QString&, const QString&) override { return false; }
    std::optional<QString> get_text(QWidget*, const QString&, const QString&) override { return {}; }
    QStringList open_file_names(QWidget*, const QString&) override { return {}; }
    std::optional<QString> save_file_name(QWidget*, const QString&, const QString&, const QString&) override
    {
        return save_path_;
    }

    QString result;

private:
    QString save_path_;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString settings;
    if (argc > 2 && !std::strcmp(argv[1], "--settings")) {
        settings = QString::fromLocal8Bit(argv[2]);
        argc -= 2, argv += 2;
    }
    const char* action = "run";
    if (argc > 1
        && (!std::strcmp(argv[1], "run") || !std::strcmp(argv[1], "preview") || !std::strcmp(argv[1], "calibration"))) {
        action = argv[1];
        --argc, ++argv;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: korvane-bench-ui-stall [--settings FILE] [run|preview|calibration] DRAWING.pdf "
                             "[OUTPUT.xlsx]\n");
        return 2;
    }
    QTemporaryDir program_dir;
    if (!settings.isEmpty() && !QFile::copy(settings, program_dir.filePath("korvane_settings.json"))) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(settings));
        return 2;
    }
    const QString output = argc > 2 ? QString::fromLocal8Bit(argv[2]) : program_dir.filePath("out.xlsx");
    auto dialogs = std::make_unique<ScriptedDialogs>(output);
    ScriptedDialogs* answers = dialogs.get();
    korvane::Korvane window(program_dir.path().toStdString(), std::move(dialogs));
    window.show();
    window.handle_drop({QString::fromLocal8Bit(argv[1])});

    // The action as its button starts it, and whether it is still under way.
    std::function<void()> start = [&] { window.start_thread(); };
    std::function<bool()> under_way = [&] { return window.run_under_way(); };
    if (!std::strcmp(action, "preview")) {
        start = [&] { window.show_preview(); };
        under_way = [&] { return window.preview().rendering(); };
    } else if (!std::strcmp(action, "calibration")) {
        start = [&] { window.auto_calibrate(); };
        under_way = [] { return false; };
    }

    QElapsedTimer clock;
    bool running = false;
    qint64 last_tick = 0;
    qint64 longest = 0;
    int over_limit = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (!running)
            return;
        const qint64 now = clock.elapsed();
        const qint64 gap = now - last_tick;
        longest = std::max(longest, gap);
        over_limit += gap > STALL_LIMIT_MS;
        last_tick = now;
        if (!under_way())
            app.quit();
    });

    // The action starts once the window has been shown and painted, as it does when a
    // user presses its button.
    // The button's own handler counts: a calibration is read there.
    QTimer::singleShot(500, [&] {
        clock.start();
        last_tick = 0;
        running = true;
        start();
    });
    ticker.start(1);
    app.exec();

    std::printf("%s: %.2f s, result: %s\n", action, clock.elapsed() / 1000.0, qPrintable(answers->result));
    std::printf("longest stall of the user-interface thread: %lld ms (limit %lld ms), gaps over the limit: %d\n",
                static_cast<long long>(longest), static_cast<long long>(STALL_LIMIT_MS), over_limit);
    return over_limit == 0 ? 0 : 3;
}
