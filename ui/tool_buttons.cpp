/*
 * Stacks two full-width buttons in a frame and re-emits their clicks as the frame's own signals,
 * so the window connects to the frame alone.
 */
#include "ui/tool_buttons.h"

#include "ui/form_widgets.h"
#include "widgets/look.h"

#include <QBoxLayout>
#include <QPushButton>

namespace korvane {

using form::pack;

ToolButtons::ToolButtons(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("tool_buttons"));
    form::make_transparent(this);
    auto* column = form::column_layout(this);

    QPushButton* mouse =
        form::make_button(this, "mouse_btn", QStringLiteral("🖱️ マウスで領域を指定する (手動補正)"),
                          look::SELECTOR_BUTTON);
    mouse->setFont(form::text_font(13, true));
    mouse->setFixedHeight(40);
    // Signal to signal: the click's checked argument is dropped, because selector_clicked takes
    // none.
    connect(mouse, &QPushButton::clicked, this, &ToolButtons::selector_clicked);
    pack(column, mouse, {.x = 20, .top = 10, .bottom = 0, .fill = true});

    QPushButton* preview = form::make_button(
        this, "preview_btn", QStringLiteral("スキャン領域をスポットライト表示（プレビュー）"), look::PREVIEW_BUTTON);
    preview->setFont(form::text_font(12, true));
    preview->setFixedHeight(35);
    connect(preview, &QPushButton::clicked, this, &ToolButtons::preview_clicked);
    pack(column, preview, {.x = 20, .top = 15, .bottom = 15, .fill = true});
    // Follows the column from top to bottom; a button missing here is missing from focus_order()
    // too.
    focus_order_ = {mouse, preview};
}

} // namespace korvane
