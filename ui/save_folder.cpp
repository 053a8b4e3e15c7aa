/*
 * Builds the path a save dialog starts from and decides whether the folder just used carries over
 * to the next proposal.
 */
#include "ui/save_folder.h"

#include "engine/extraction.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <vector>

namespace korvane {

namespace {

QString folder_of(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absolutePath());
}

} // namespace

QString proposed_save_path(const QStringList& pdfs, const std::optional<QString>& save_folder)
{
    std::vector<std::filesystem::path> paths;
    for (const QString& pdf : pdfs)
        paths.emplace_back(pdf.toStdU16String());
    const std::filesystem::path name = proposed_workbook_name(paths);
    // value_or evaluates its argument even when save_folder is set, so `pdfs` must never be empty.
    return QDir(save_folder.value_or(folder_of(pdfs.constFirst())))
        .filePath(QString::fromStdU16String(name.u16string()));
}

std::optional<QString> save_folder_after(const QString& pdf, const QString& saved)
{
    const QString folder = folder_of(saved);
    // QDir equality, so that two spellings of one existing folder count as the same.
    if (QDir(folder) == QDir(folder_of(pdf)))
        return std::nullopt;
    return folder;
}

} // namespace korvane
