// Measures how long the user-interface thread is ever kept from its event loop while the
// window runs an extraction: a 1 ms timer notes the largest gap between its ticks.
//
//   korvane-bench-ui-stall DRAWING.pdf [OUTPUT.xlsx]
//
// Runs offscreen unless QT_QPA_PLATFORM says otherwise. Prints the longest stall, how
// many gaps exceeded 50 ms, and the run's own time; exits 3 when a gap exceeded 50 ms.

#include "ui/dialogs.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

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
    if (argc < 2) {
        std::fprintf(stderr, "usage: korvane-bench-ui-stall DRAWING.pdf [OUTPUT.xlsx]\n");
        return 2;
    }
    QTemporaryDir program_dir;
    const QString output = argc > 2 ? QString::fromLocal8Bit(argv[2]) : program_dir.filePath("out.xlsx");
    auto dialogs = std::make_unique<ScriptedDialogs>(output);
    ScriptedDialogs* answers = dialogs.get();
    korvane::Korvane window(program_dir.path().toStdString(), std::move(dialogs));
    window.show();
    window.handle_drop({QString::fromLocal8Bit(argv[1])});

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
        if (!window.run_under_way())
            app.quit();
    });

    // The run starts once the window has been shown and painted, as it is when a user
    // presses the run button.
    QTimer::singleShot(500, [&] {
        clock.start();
        window.start_thread();
        last_tick = clock.elapsed();
        running = true;
    });
    ticker.start(1);
    app.exec();

    std::printf("run: %.2f s, result: %s\n", clock.elapsed() / 1000.0, qPrintable(answers->result));
    std::printf("longest stall of the user-interface thread: %lld ms (limit %lld ms), gaps over the limit: %d\n",
                static_cast<long long>(longest), static_cast<long long>(STALL_LIMIT_MS), over_limit);
    return over_limit == 0 ? 0 : 3;
}
