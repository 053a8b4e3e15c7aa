#include "ui/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace korvane {

bool install_qt_translation(QCoreApplication& app, const std::filesystem::path& program_dir)
{
    // The program's own copy first: a Windows folder has no Qt installation to ask.
    const QString dirs[] = {QString::fromStdU16String((program_dir / QT_TRANSLATIONS_FOLDER).u16string()),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    auto* translator = new QTranslator(&app);
    for (const QString& dir : dirs) {
        if (translator->load(QStringLiteral("qtbase_ja"), dir))
            return QCoreApplication::installTranslator(translator);
    }
    delete translator;
    return false;
}

} // namespace korvane
