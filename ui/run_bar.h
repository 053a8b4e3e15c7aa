#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace korvane {

/// The card's footer, outside the scrolled form: the run button (`run_btn`), the progress
/// bar (`prog_bar`) and the log panel (`log_text`).
class RunBar final : public QWidget {
    Q_OBJECT

public:
    explicit RunBar(QWidget* parent = nullptr);

    void set_run_enabled(bool enabled);
    /// Sets the progress bar back to 0.
    void reset_progress();
    /// Moves the progress bar forward to a fraction from 0 to 1; it never goes back.
    void advance_progress(double fraction);
    /// Appends `text` at the end of the log panel (append_to_panel).
    void append_to_log(const QString& text);
    /// The widgets that Tab reaches, in order.
    QList<QWidget*> focus_order() const;

signals:
    void run_clicked();

private:
    QPushButton* run_button_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPlainTextEdit* log_panel_ = nullptr;
};

} // namespace korvane
