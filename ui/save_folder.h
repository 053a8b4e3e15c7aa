#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace korvane {

/// Where the save dialog proposes the workbook of `pdfs` (proposed_workbook_name):
/// in `save_folder` once the user has saved in a folder of their own, else in the first
/// PDF's own folder.
QString proposed_save_path(const QStringList& pdfs, const std::optional<QString>& save_folder);

/// The folder to propose after the workbook of `pdf` was saved as `saved`: its folder
/// when that is not the PDF's own, else none, so that later runs follow their PDFs again.
std::optional<QString> save_folder_after(const QString& pdf, const QString& saved);

} // namespace korvane
