#pragma once

#include <QWidget>

class QVBoxLayout;

namespace korvane {

/// A window explaining the preview's colours, always on top. Each press of the legend
/// button makes one more; each deletes itself when closed, by its button or Esc. Build it from the top:
/// add_heading(), add_row_list(), add_l() per row, add_close_button().
class LegendWindow final : public QWidget {
    Q_OBJECT

public:
    /// A top-level window over `parent` (the main window), 600 × 620, not yet shown.
    explicit LegendWindow(QWidget* parent);

    void add_heading();
    /// The scrollable list that takes the rows, filling the window's height.
    void add_row_list();
    /// Adds one row to the row list: a swatch in `colour`, then "title: description".
    void add_l(const QString& colour, const QString& title, const QString& description);
    void add_close_button();

private:
    QVBoxLayout* layout_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
};

/// A legend window over `parent` with its heading, the eight rows and the close button.
LegendWindow* make_legend_window(QWidget* parent);

} // namespace korvane
