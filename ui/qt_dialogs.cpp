/*
 * Asks and tells the user things through Qt's modal dialogs, so each call returns only once the
 * dialog is closed. Giving up is an ordinary result: false, an empty optional or an empty list,
 * depending on the question.
 */
#include "ui/dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace korvane {

void QtDialogs::show_message(QWidget* parent, const Message& message)
{
    const QString title = QString::fromStdString(message.title);
    const QString text = QString::fromStdString(message.text);
    switch (message.kind) {
    case MessageKind::information:
        QMessageBox::information(parent, title, text);
        break;
    case MessageKind::warning:
        QMessageBox::warning(parent, title, text);
        break;
    case MessageKind::error:
        QMessageBox::critical(parent, title, text);
        break;
    }
}

bool QtDialogs::ask_yes_no(QWidget* parent, const QString& title, const QString& text)
{
    // No by default: Enter pressed out of habit must not confirm a delete.
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

// The flag separates Cancel from OK on an empty field, which returns an empty string; callers that
// need a name must check for both.
std::optional<QString> QtDialogs::get_text(QWidget* parent, const QString& title, const QString& prompt)
{
    bool accepted = false;
    const QString text = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, QString(), &accepted);
    if (!accepted)
        return std::nullopt;
    return text;
}

QStringList QtDialogs::open_file_names(QWidget* parent, const QString& filter)
{
    return QFileDialog::getOpenFileNames(parent, QString(), QString(), filter);
}

// Built by hand because the static save function takes no default suffix: with "xlsx", a typed
// "report" becomes "report.xlsx". The proposed path is split, so "/data/report.xlsx" opens "/data"
// with "report.xlsx" filled in. The directory is set first, as the bare file name is resolved
// against it.
std::optional<QString> QtDialogs::save_file_name(QWidget* parent, const QString& proposed_path,
                                                 const QString& default_suffix, const QString& filter)
{
    const QFileInfo proposed(proposed_path);
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(default_suffix);
    dialog.setDirectory(proposed.absolutePath());
    dialog.selectFile(proposed.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace korvane
