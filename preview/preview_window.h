#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace korvane {

class PreviewCanvas;

/// The preview window: a toolbar with page stepping and the legend button over the
/// canvas. Only widgets; PreviewController connects them to its commands. Deletes
/// itself when the user closes it.
class PreviewWindow final : public QWidget {
    Q_OBJECT

public:
    /// A top-level window over `parent` (the main window), 1100 × 850 or as much of
    /// that as the screen holds, not yet shown.
    explicit PreviewWindow(QWidget* parent);

    QPushButton* prev_btn = nullptr;
    QLineEdit* prev_win_page_entry = nullptr;
    QLabel* prev_win_total_label = nullptr;
    QPushButton* next_btn = nullptr;
    QPushButton* legend_btn = nullptr;
    PreviewCanvas* preview_canvas = nullptr;

private:
    QWidget* build_toolbar();
    QWidget* build_page_group(QWidget* toolbar);
};

} // namespace korvane
