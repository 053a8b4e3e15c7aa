// korvane: the desktop window. It reads no command line.

#include "engine/allocator_tuning.h"
#include "platform/program_dir.h"
#include "ui/appearance.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/qt_translation.h"

#include <QApplication>

#include <filesystem>
#include <memory>
#include <stdexcept>

namespace {

std::filesystem::path program_dir()
{
    try {
        return korvane::program_directory();
    } catch (const std::runtime_error&) {
        return QCoreApplication::applicationDirPath().toStdU16String();
    }
}

} // namespace

int main(int argc, char* argv[])
{
    korvane::set_app_user_model_id();
    korvane::keep_freed_memory_for_reuse();
    // Only the program's name reaches Qt, so that no argument changes its behaviour.
    int qt_argc = argc > 0 ? 1 : 0;
    QApplication app(qt_argc, argv);
    korvane::apply_dark_appearance(app);
    const std::filesystem::path dir = program_dir();
    korvane::install_qt_translation(app, dir);
    korvane::Korvane window(dir, std::make_unique<korvane::QtDialogs>());
    window.show();
    return QApplication::exec();
}
