// Choosing a PDF by dialog or by dropping it on the window.

#include "ui/form_widgets.h"
#include "ui/main_window.h"
#include "ui/shift_jis.h"
#include "widgets/look.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

namespace korvane {

namespace {

// The last path component, as shown in the label and the log.
QString file_name_of(const QString& path)
{
    return QFileInfo(path).fileName();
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
    const std::optional<QString> path = dialogs().open_file_name(this, QStringLiteral("PDF (*.pdf)"));
    if (!path)
        return;
    const QString name = file_name_of(*path);
    choose_file(*path, name, QStringLiteral("ファイル選択: ") + name);
}

void Korvane::handle_drop(const QList<DroppedPath>& paths)
{
    const std::optional<QList<QString>> decoded = decoded_paths(paths);
    if (!decoded || decoded->isEmpty())
        return;
    const QString& path = decoded->constFirst();
    if (!path.toLower().endsWith(QStringLiteral(".pdf"))) {
        dialogs().show_message(this, {MessageKind::error, "エラー", "PDFファイルのみドロップしてください。"});
        return;
    }
    const QString name = file_name_of(path);
    choose_file(path, QStringLiteral("選択中: ") + name, QStringLiteral("📥 ファイルをドロップしました: ") + name);
}

void Korvane::choose_file(const QString& path, const QString& label_text, const QString& log_message)
{
    selected_path = path;
    file_label->setText(label_text);
    file_label->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(QLatin1String(COLOR_TEXT_MAIN)));
    if (!run_under_way_)
        run_btn->setEnabled(true);
    log(log_message);
}

void Korvane::dragEnterEvent(QDragEnterEvent* event)
{
    // Only a drag that carries a path can be dropped; the drop itself judges the path.
    if (event->mimeData()->urls().isEmpty())
        return;
    event->acceptProposedAction();
    form::highlight_panel(file_frame, true);
}

void Korvane::dragLeaveEvent(QDragLeaveEvent* event)
{
    form::highlight_panel(file_frame, false);
    QMainWindow::dragLeaveEvent(event);
}

void Korvane::dropEvent(QDropEvent* event)
{
    form::highlight_panel(file_frame, false);
    QList<DroppedPath> paths;
    for (const QUrl& url : event->mimeData()->urls())
        paths.append(url.isLocalFile() ? url.toLocalFile() : url.toString());
    event->acceptProposedAction();
    handle_drop(paths);
}

} // namespace korvane
