#pragma once

#include "widgets/message.h"

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace korvane {

/// The message boxes, the text input dialog and the file dialogs that the window shows.
/// The window asks only through this interface, so that tests can answer in place of a
/// person. Every call blocks until it has its answer.
class Dialogs {
public:
    Dialogs() = default;
    Dialogs(const Dialogs&) = delete;
    Dialogs& operator=(const Dialogs&) = delete;
    virtual ~Dialogs() = default;

    /// A message box of the message's kind.
    virtual void show_message(QWidget* parent, const Message& message) = 0;
    /// True for yes, false for no or a closed box; no is the default answer.
    virtual bool ask_yes_no(QWidget* parent, const QString& title, const QString& text) = 0;
    /// The entered text, unchanged (possibly empty); nothing when cancelled.
    virtual std::optional<QString> get_text(QWidget* parent, const QString& title, const QString& prompt) = 0;
    /// An open-file dialog without title or start directory that allows a multiple
    /// choice; `filter` as Qt writes it ("PDF (*.pdf)"). The chosen paths in the
    /// dialog's order, or none when cancelled.
    virtual QStringList open_file_names(QWidget* parent, const QString& filter) = 0;
    /// A save-file dialog opened in the folder of `proposed_path` and proposing its file
    /// name, adding `default_suffix` (without the dot) to a name typed without one. The
    /// chosen path, or nothing when cancelled.
    virtual std::optional<QString> save_file_name(QWidget* parent, const QString& proposed_path,
                                                  const QString& default_suffix, const QString& filter) = 0;
};

/// The real dialogs: Qt's message boxes, input dialog and file dialogs.
class QtDialogs final : public Dialogs {
public:
    void show_message(QWidget* parent, const Message& message) override;
    bool ask_yes_no(QWidget* parent, const QString& title, const QString& text) override;
    std::optional<QString> get_text(QWidget* parent, const QString& title, const QString& prompt) override;
    QStringList open_file_names(QWidget* parent, const QString& filter) override;
    std::optional<QString> save_file_name(QWidget* parent, const QString& proposed_path, const QString& default_suffix,
                                          const QString& filter) override;
};

} // namespace korvane
