#pragma once

#include <QScrollArea>

namespace korvane {

/// A scroll area with a footer that never scrolls out of sight. The footer follows the
/// scrolled widget directly below it, so that on a tall area the two stand as one column
/// with the spare height below both; on an area too short for both, the footer keeps
/// its height at the area's bottom and the widget scrolls in the room above it.
class FootedScrollArea final : public QScrollArea {
public:
    explicit FootedScrollArea(QWidget* parent = nullptr);

    /// Takes `footer` as the area's own child, outside the scrolled part. Call after
    /// setWidget().
    void set_footer(QWidget* footer);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place_footer();
    void fit_scroll_bar();

    QWidget* footer_ = nullptr;
};

} // namespace korvane
