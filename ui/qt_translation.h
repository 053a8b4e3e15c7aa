#pragma once

#include <filesystem>

class QCoreApplication;

namespace korvane {

/// Folder beside the program that holds Qt's own translation in both packages.
inline constexpr const char* QT_TRANSLATIONS_FOLDER = "translations";

/// Installs Qt's Japanese texts (standard buttons, the file dialog) on `app`: the
/// qtbase_ja.qm in QT_TRANSLATIONS_FOLDER beside the program, else Qt's installed
/// one. Returns false when neither loads; Qt's texts stay in English then.
bool install_qt_translation(QCoreApplication& app, const std::filesystem::path& program_dir);

} // namespace korvane
