/*
 * Lets the user draw scan areas with the mouse on a rendered PDF page. update_selector_display
 * renders the page and stores its scales in display, which the mouse handlers and the outlines
 * both use to convert between pixels and points. Press, drag and release put a box into
 * temp_coords, the wheel adjusts the same coordinates, and both then redraw the outlines. The
 * form's coordinate fields are written only by apply_and_close.
 */
#include "calibration/mouse_selector.h"

#include "calibration/selector_canvas.h"
#include "calibration/selector_keys.h"
#include "calibration/selector_page.h"
#include "engine/numbers.h"
#include "engine/pdf_document.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace korvane {

namespace {

const QString SETTING_TAG = QStringLiteral("setting_dot");

CanvasPoint canvas_point(const QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    return {p.x(), p.y()};
}

// Solid and 2 pixels wide for a changed coordinate or a box being drawn, dashed and 1 pixel wide
// for an unchanged one. The cosmetic setting keeps these widths whatever the view's scale.
QPen outline_pen(AreaKey key, bool changed)
{
    QPen pen(key_color(key), changed ? 2 : 1);
    pen.setCosmetic(true);
    pen.setJoinStyle(Qt::MiterJoin);
    if (!changed) {
        pen.setCapStyle(Qt::FlatCap); // so each dash is exactly 4 pixels long
        pen.setDashPattern({4, 4});
    }
    return pen;
}

// Normalized because a minimum field may hold more than its maximum, which would give a negative
// width or height.
QRectF canvas_rect(const CanvasRect& r)
{
    return QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom)).normalized();
}

bool is_finite(const CanvasRect& r)
{
    return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) && std::isfinite(r.bottom);
}

} // namespace

void MouseSelector::update_selector_display()
{
    const auto pdf = host.selected_pdf();
    if (!pdf)
        return;
    try {
        const PdfDocument doc(*pdf);
        // The index is limited only here, where the page count is known, so step_page may pass one
        // beyond either end.
        sel_page_idx = clamp_page_index(sel_page_idx, doc.page_count());
        page_entry->setText(QString::number(sel_page_idx + 1));
        total_label->setText(QStringLiteral(" / %1 p").arg(doc.page_count()));
        // Rendering may throw, so it runs before the canvas, the image and the scales are changed.
        SelectorPage shown =
            show_selector_page(doc, *pdf, static_cast<int>(sel_page_idx), SELECTOR_BANDS, canvas_height());
        const SelectorDisplay next = shown.display;
        const QPixmap image = QPixmap::fromImage(std::move(shown.image));
        canvas->set_canvas_size(QSize(next.canvas_width, next.canvas_height));
        if (page_item) {
            page_item->setPixmap(image);
        } else {
            page_item = canvas->canvas_scene()->addPixmap(image);
            // Below the default level of 0, so outlines and the rubber band stay visible above the
            // page.
            page_item->setZValue(-1);
        }
        // The scales change only with the image, so a failed display keeps the old pair.
        display = next;
        draw_current_settings_on_canvas();
    } catch (const std::exception& e) {
        host.message(this, {MessageKind::error, "エラー", std::string("表示失敗: ") + e.what()});
    }
}

int MouseSelector::canvas_height() const
{
    // At least 1 even when the window is lower than its toolbar, and at most CANVAS_HEIGHT in a
    // tall one.
    return std::clamp(height() - TOOLBAR_HEIGHT - TOOLBAR_GAP, 1, CANVAS_HEIGHT);
}

void MouseSelector::step_page(int delta)
{
    // Steps from the number in the entry, not from the page shown, so a typed number counts: "5"
    // with a delta of 1 gives index 5, page 6, and a delta of 0 gives page 5 itself.
    const auto number = parse_page_number(page_entry->text().toStdString());
    if (!number)
        return;
    sel_page_idx = *number + delta - 1;
    update_selector_display();
}

void MouseSelector::on_mouse_press(QMouseEvent* event)
{
    // Without a page there are no scales to turn pixels into points.
    if (!has_page())
        return;
    drag_start = canvas_point(event);
    // A second press before the release starts the box anew; deleting the old band also takes it
    // out of the scene.
    delete rubber_band;
    const QPointF start(drag_start->x, drag_start->y);
    rubber_band = canvas->canvas_scene()->addRect(QRectF(start, start), outline_pen(draw_mode, true));
}

void MouseSelector::on_mouse_drag(QMouseEvent* event)
{
    if (!rubber_band)
        return;
    const CanvasPoint p = canvas_point(event);
    rubber_band->setRect(QRectF(QPointF(drag_start->x, drag_start->y), QPointF(p.x, p.y)).normalized());
}

void MouseSelector::on_mouse_release(QMouseEvent* event)
{
    // A release without a recorded press, such as one made before a page was shown, changes
    // nothing.
    if (!drag_start)
        return;
    apply_drawn_box(temp_coords, draw_mode, dragged_box(*drag_start, canvas_point(event), display));
    drag_start.reset();
    delete rubber_band;
    rubber_band = nullptr;
    draw_current_settings_on_canvas();
}

void MouseSelector::on_mouse_wheel(QWheelEvent* event)
{
    wheel_step(temp_coords, draw_mode, event->angleDelta().y());
    draw_current_settings_on_canvas();
}

void MouseSelector::draw_current_settings_on_canvas()
{
    QGraphicsScene* scene = canvas->canvas_scene();
    // items() returns a list of its own, so deleting from the scene does not disturb the loop.
    // Only tagged outlines go; the page image and a rubber band remain.
    for (QGraphicsItem* item : scene->items()) {
        if (item->data(CANVAS_TAG_ROLE).toString() == SETTING_TAG)
            delete item;
    }
    if (!has_page())
        return;
    // Read afresh on each redraw, so the outlines follow the form's check box.
    const bool use_area2 = host.form_values().use_area2;
    for (const AreaKey key : AREA_KEYS) {
        if (area_of(key) == 2 && !use_area2)
            continue;
        const CanvasRect rect = to_canvas(temp_coords[key], display);
        // A field reading as infinite has no place on the canvas.
        if (!is_finite(rect))
            continue;
        auto* outline = scene->addRect(canvas_rect(rect), outline_pen(key, temp_coords[key] != initial_coords[key]));
        outline->setData(CANVAS_TAG_ROLE, SETTING_TAG);
        outline->setData(CANVAS_KEY_ROLE, QString::fromLatin1(key_name(key).data(), key_name(key).size()));
    }
}

void MouseSelector::apply_and_close()
{
    // Copies the coordinates into the form, where they replace the fields' texts; until then
    // drawing and wheel steps stay within the selector.
    for (const FieldWrite& w : selector_field_writes(temp_coords))
        host.write_field(w.key, QString::fromStdString(w.text));
    accept(); // closes the window and ends its input grab; it is deleted later
    host.log(QStringLiteral("マウス設定反映成功"));
}

MouseSelector* open_mouse_selector(ToolHost& host)
{
    if (!host.selected_pdf()) {
        host.message(host.main_window(), {MessageKind::warning, "警告", "先にPDFを選択してください。"});
        return nullptr;
    }
    auto* selector = new MouseSelector(host, host.main_window());
    // Shown before the first display, because canvas_height works from the window's height and a
    // failure box needs the selector as its parent.
    selector->show();
    selector->update_selector_display();
    return selector;
}

} // namespace korvane
