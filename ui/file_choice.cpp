// Choosing PDFs by dialog or by dropping them, or a folder of them, on the window.

#include "engine/drawing_files.h"
#include "ui/file_panel.h"
#include "ui/main_window.h"
#include "ui/run_bar.h"
#include "ui/shift_jis.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <exception>
#include <filesystem>

namespace korvane {

namespace {

// Goes through UTF-16, so Japanese file names do not depend on the narrow character encoding of
// the system.
std::filesystem::path to_path(const QString& path)
{
    return std::filesystem::path(path.toStdU16String());
}

// Every element decoded, or nothing when one of them is no valid Shift_JIS.
std::optional<QList<QString>> decoded_paths(const QList<DroppedPath>& dropped)
{
    QList<QString> paths;
    paths.reserve(dropped.size());
    for (const DroppedPath& element : dropped) {
        if (const auto* text = std::get_if<QString>(&element)) {
            paths.append(*text);
            continue;
        }
        // An element that is not text holds raw bytes. One that fails to decode discards the whole
        // drop, including the paths already collected.
        std::optional<QString> decoded = decode_shift_jis(std::get<QByteArray>(element));
        if (!decoded)
            return std::nullopt;
        paths.append(*decoded);
    }
    return paths;
}

} // namespace

void Korvane::select_file()
{
    const QStringList paths = dialogs().open_file_names(this, QStringLiteral("PDF (*.pdf)"));
    // An empty list means the dialog was cancelled; the earlier choice then stays as it was.
    if (paths.isEmpty())
        return;
    choose_files(paths, QString(), QStringLiteral("ファイル選択: "));
}

void Korvane::handle_drop(const QList<DroppedPath>& paths)
{
    const std::optional<QList<QString>> decoded = decoded_paths(paths);
    // A drop that cannot be decoded, or holds nothing, is ignored without a box or a log line.
    if (!decoded || decoded->isEmpty())
        return;
    QStringList pdfs;
    QStringList skipped; // log lines, written only when the drop is taken
    for (const QString& path : *decoded) {
        // The folder test comes first, so a folder whose own name ends in .pdf is still read as a
        // folder.
        if (QFileInfo(path).isDir()) {
            // A folder that cannot be listed costs only its own PDFs: the error becomes a log line
            // and the loop goes on with the next path.
            try {
                for (const auto& pdf : pdfs_in_folder(to_path(path)))
                    pdfs.append(QString::fromStdU16String(pdf.u16string()));
            } catch (const std::exception& e) {
                skipped.append(QString::fromUtf8(e.what()));
            }
        } else if (is_pdf_name(to_path(path))) {
            pdfs.append(path);
        } else {
            skipped.append(QStringLiteral("PDFではないため読み込みません: ") + file_name_of(path));
        }
    }
    // With no PDF at all the box is the only answer: the skipped lines are dropped and the earlier
    // choice stays.
    if (pdfs.isEmpty()) {
        dialogs().show_message(this, {MessageKind::error, "エラー", "PDFファイルのみドロップしてください。"});
        return;
    }
    for (const QString& line : skipped)
        log(line);
    choose_files(pdfs, QStringLiteral("選択中: "), QStringLiteral("📥 ファイルをドロップしました: "));
}

// Takes over a new choice from the dialog or a drop. `paths` must not be empty, as its first
// element is read unchecked.
void Korvane::choose_files(const QStringList& paths, const QString& label_prefix, const QString& log_prefix)
{
    selected_paths_ = paths;
    // The panel selects row 0 with its signals blocked, so the matching path has to be set here.
    selected_path_ = paths.constFirst();
    file_panel_->show_files(paths, label_prefix);
    // A choice made during a run must not enable the button, or a second run could be started
    // beside the first.
    if (!run_under_way_)
        run_bar_->set_run_enabled(true);
    const bool several = paths.size() > 1;
    // Three paths starting with a.pdf are logged as "a.pdf ほか2件", the count leaving out the one
    // named.
    log(log_prefix + file_name_of(paths.constFirst())
        + (several ? QStringLiteral(" ほか%1件").arg(paths.size() - 1) : QString()));
}

void Korvane::choose_listed_file(int row)
{
    // Changes only the single path; a run still takes the whole list. The panel never sends a
    // negative row, so only the upper end is checked.
    if (row < selected_paths_.size())
        selected_path_ = selected_paths_.at(row);
}

void Korvane::show_page_total(const QStringList& files, int page_count)
{
    // The total arrives from a run through the event queue, and the user may have chosen other
    // PDFs since. It is shown only if the lists are equal, order included; a single PDF keeps its
    // name as the label.
    if (files != selected_paths_ || files.size() < 2)
        return;
    file_panel_->show_page_total(files.size(), page_count);
}

void Korvane::dragEnterEvent(QDragEnterEvent* event)
{
    // Only a drag that carries a path can be dropped; the drop itself judges the path.
    if (event->mimeData()->urls().isEmpty())
        return;
    // Without this acceptance Qt would not deliver the drop to the window.
    event->acceptProposedAction();
    file_panel_->highlight(true);
}

void Korvane::dragLeaveEvent(QDragLeaveEvent* event)
{
    file_panel_->highlight(false);
    QMainWindow::dragLeaveEvent(event);
}

void Korvane::dropEvent(QDropEvent* event)
{
    // Qt sends no leave event after a drop, so the highlight is taken back here as well.
    file_panel_->highlight(false);
    QList<DroppedPath> paths;
    for (const QUrl& url : event->mimeData()->urls())
        paths.append(url.isLocalFile() ? url.toLocalFile() : url.toString());
    // Accepted before the paths are judged, because handle_drop may block on its error box.
    event->acceptProposedAction();
    handle_drop(paths);
}

} // namespace korvane
