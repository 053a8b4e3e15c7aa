#pragma once

#include "calibration/selector_coords.h"
#include "calibration/selector_display.h"
#include "widgets/tool_host.h"

#include <QDialog>

#include <array>
#include <optional>

class QGraphicsPixmapItem;
class QGraphicsRectItem;
class QLabel;
class QLineEdit;
class QMouseEvent;
class QPushButton;
class QRadioButton;
class QWheelEvent;

namespace korvane {

class SelectorCanvas;

/// The mouse area selector: one page of the chosen PDF at 680 pixels high (less on a
/// screen too small for the window) with the four boxes of the form over it, redrawn by
/// dragging, widened and narrowed by the wheel, and written back into the form by apply.
/// Holds the input of the whole program while it is open (application-modal) and
/// deletes itself when closed. Changes nothing in the form until apply; its own close
/// control writes nothing.
class MouseSelector final : public QDialog {
    Q_OBJECT

public:
    /// Takes the working copy of the boxes from the host's form and the page index from
    /// its preview. Shows no page until update_selector_display().
    MouseSelector(ToolHost& host, QWidget* parent);

    /// Opens the PDF, shows page `sel_page_idx` (clamped to the document) and redraws
    /// the boxes. A failure shows "表示失敗: {reason}"; the previous page stays.
    void update_selector_display();
    /// Goes to the page typed in the page entry plus `delta`; ignores text that is no
    /// whole number.
    void step_page(int delta);

    void on_mouse_press(QMouseEvent* event);
    void on_mouse_drag(QMouseEvent* event);
    void on_mouse_release(QMouseEvent* event);
    void on_mouse_wheel(QWheelEvent* event);

    /// Replaces the box outlines (items tagged "setting_dot") with the current boxes.
    void draw_current_settings_on_canvas();

    /// Writes the twelve coordinates into the form, closes and logs.
    void apply_and_close();

private:
    QWidget* build_toolbar();
    QWidget* build_page_group();
    QWidget* build_mode_group();
    bool has_page() const { return display.canvas_width > 0; }
    /// CANVAS_HEIGHT, or what the window leaves below its toolbar when that is less.
    int canvas_height() const;

    static constexpr int TOOLBAR_HEIGHT = 80;
    static constexpr int TOOLBAR_GAP = 10; ///< between the toolbar and the canvas

    ToolHost& host;
    SelectorCoords temp_coords;
    SelectorCoords initial_coords;
    long long sel_page_idx = 0;
    AreaKey draw_mode = AreaKey::a1_addr;
    SelectorDisplay display;
    std::optional<CanvasPoint> drag_start;

    QLineEdit* page_entry = nullptr;
    QLabel* total_label = nullptr;
    QPushButton* prev_btn = nullptr;
    QPushButton* next_btn = nullptr;
    std::array<QRadioButton*, 4> mode_radios{};
    QPushButton* apply_btn = nullptr;
    SelectorCanvas* canvas = nullptr;
    QGraphicsPixmapItem* page_item = nullptr;
    QGraphicsRectItem* rubber_band = nullptr;
};

/// The selector button's command: without a chosen PDF, the warning "先にPDFを選択して
/// ください。" and nullptr; otherwise opens the selector over the host's window, shows
/// its first page and returns it at once, without waiting for it to close.
MouseSelector* open_mouse_selector(ToolHost& host);

/// Item data roles of the canvas's outlines: the tag and the area key.
inline constexpr int CANVAS_TAG_ROLE = 0;
inline constexpr int CANVAS_KEY_ROLE = 1;

} // namespace korvane
