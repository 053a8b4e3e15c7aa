// The selector's window and controls; the behaviour is in mouse_selector.cpp.

#include "calibration/mouse_selector.h"

#include "calibration/selector_canvas.h"
#include "calibration/selector_keys.h"
#include "widgets/look.h"
#include "widgets/window_fit.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korvane {

namespace {

// Return in the page entry must step the page, never press a button.
QPushButton* plain_button(const QString& text, const QString& name, QWidget* parent)
{
    // With autoDefault on, as it is for a push button inside a dialog, the dialog would click a
    // button when Return is pressed; with both flags off the key press ends in the entry's
    // returnPressed.
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// A round mark: a ring in the key's colour around a dark centre once selected.
QString radio_style(AreaKey key)
{
    // The four-argument arg() fills all the places in one pass: %1 the key's colour, %2 the text,
    // %3 the unselected rim, %4 the centre. The mark is 14 pixels plus a 1-pixel border on each
    // side, 16 across, so a corner radius of 8 makes it a circle. The gradient holds the centre
    // colour out to 38% of its radius and reaches the key's colour at 42%, which softens the edge
    // between them.
    return QStringLiteral("QRadioButton { color: %2; spacing: 6px; }"
                          "QRadioButton::indicator { width: 14px; height: 14px; border-radius: 8px;"
                          " border: 1px solid %3; background: %4; }"
                          "QRadioButton::indicator:checked { border: 1px solid %1;"
                          " background: qradialgradient(cx: 0.5, cy: 0.5, radius: 0.5, fx: 0.5, fy: 0.5,"
                          " stop: 0 %4, stop: 0.38 %4, stop: 0.42 %1, stop: 1 %1); }")
        .arg(key_color(key).name(), QLatin1String(COLOR_TEXT_MAIN), QLatin1String(COLOR_TEXT_SUB),
             QLatin1String(COLOR_CARD));
}

} // namespace

// Builds the window without opening the PDF, so the canvas is still 0 x 0 when this returns. The
// mode radios read draw_mode while they are built, which works because its member initializer has
// already run.
MouseSelector::MouseSelector(ToolHost& host, QWidget* parent)
    : QDialog(parent)
    , host(host)
{
    temp_coords = coords_from_profile(host.form_values());
    // A copy by value: later edits of temp_coords leave it as the form gave it.
    initial_coords = temp_coords;
    sel_page_idx = host.current_page_idx();

    setObjectName(QStringLiteral("mouse_selector"));
    // The dialog has to be created with new, and a pointer kept to it dangles once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    // Qt applies a change of modality only when a window is shown, so this must come before
    // show().
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("マウス領域設定"));
    // At 1200 x 850 where the screen has room; the canvas follows the height it gets.
    fit_to_screen(*this, QSize(1200, 850));
    // The object name limits the rule to the dialog itself; a bare background rule would pass on
    // to the child widgets.
    setStyleSheet(QStringLiteral("QDialog#mouse_selector { background: %1; }").arg(QLatin1String(COLOR_BG)));

    // With no margins and TOOLBAR_GAP as the spacing, the canvas starts 80 + 10 = 90 pixels down.
    // A window 850 high leaves 760 below that, enough for the 680 of CANVAS_HEIGHT.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(TOOLBAR_GAP);
    layout->addWidget(build_toolbar());

    canvas = new SelectorCanvas(this);
    canvas->setObjectName(QStringLiteral("canvas"));
    auto* row = new QHBoxLayout;
    // The canvas has a fixed size, so the stretches take up the spare room: equal ones at its
    // sides centre it, and the one below the row holds it up against the toolbar.
    row->addStretch(1);
    row->addWidget(canvas);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);

    canvas->bind_mouse([this](QMouseEvent* e) { on_mouse_press(e); }, [this](QMouseEvent* e) { on_mouse_drag(e); },
                       [this](QMouseEvent* e) { on_mouse_release(e); });
    canvas->bind_wheel([this](QWheelEvent* e) { on_mouse_wheel(e); });
}

QWidget* MouseSelector::build_toolbar()
{
    auto* toolbar = new QFrame(this);
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setFixedHeight(TOOLBAR_HEIGHT);
    toolbar->setStyleSheet(QStringLiteral("QFrame#toolbar { background: %1; border: 1px solid %2; }")
                               .arg(QLatin1String(COLOR_CARD), QLatin1String(look::TOOLBAR_EDGE)));
    auto* row = new QHBoxLayout(toolbar);
    row->setContentsMargins(15, 10, 20, 10);
    // Gaps come only from the explicit spacings, 25 pixels between the two groups; the stretch
    // after the modes pushes the apply button to the right end.
    row->setSpacing(0);
    row->addWidget(build_page_group());
    row->addSpacing(15 + 10);
    row->addWidget(build_mode_group());
    row->addStretch(1);
    apply_btn = plain_button(QStringLiteral("反映して閉じる"), QStringLiteral("apply_btn"), toolbar);
    apply_btn->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2;"
                                            " border: none; border-radius: 6px; padding: 6px 14px; }")
                                 .arg(QLatin1String(look::EMERALD), QLatin1String(COLOR_TEXT_MAIN)));
    row->addWidget(apply_btn);
    connect(apply_btn, &QPushButton::clicked, this, &MouseSelector::apply_and_close);
    return toolbar;
}

QWidget* MouseSelector::build_page_group()
{
    auto* group = new QFrame(this);
    group->setObjectName(QStringLiteral("page_group"));
    group->setStyleSheet(QStringLiteral("QFrame#page_group { background: %1; border-radius: 8px; }")
                             .arg(QLatin1String(look::PAGE_GROUP_FILL)));
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(6, 6, 6, 6);

    prev_btn = plain_button(QStringLiteral("◀"), QStringLiteral("prev_btn"), group);
    prev_btn->setFixedWidth(40);
    page_entry = new QLineEdit(group);
    page_entry->setObjectName(QStringLiteral("page_entry"));
    page_entry->setFixedWidth(50);
    page_entry->setAlignment(Qt::AlignCenter);
    // The page count is not known while the window is being built, hence the question mark.
    total_label = new QLabel(QStringLiteral(" / ? p"), group);
    total_label->setObjectName(QStringLiteral("total_label"));
    total_label->setFont(look::text_font(11));
    total_label->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(COLOR_TEXT_MAIN)));
    next_btn = plain_button(QStringLiteral("▶"), QStringLiteral("next_btn"), group);
    next_btn->setFixedWidth(40);
    row->addWidget(prev_btn);
    row->addWidget(page_entry);
    row->addWidget(total_label);
    row->addWidget(next_btn);

    // All three controls go through step_page, which starts from the typed text and not from the
    // page on show: with 5 in the entry, the buttons ask for page 4 or 6 and Return for page 5.
    connect(prev_btn, &QPushButton::clicked, this, [this] { step_page(-1); });
    connect(next_btn, &QPushButton::clicked, this, [this] { step_page(+1); });
    connect(page_entry, &QLineEdit::returnPressed, this, [this] { step_page(0); });
    return group;
}

QWidget* MouseSelector::build_mode_group()
{
    auto* group = new QWidget(this);
    group->setObjectName(QStringLiteral("mode_group"));
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // A button group is exclusive by default, so checking one radio unchecks the one before it.
    auto* radios = new QButtonGroup(group);
    for (const AreaKey key : AREA_KEYS) {
        auto* radio = new QRadioButton(key_label(key), group);
        radio->setObjectName(QStringLiteral("mode_") + QLatin1String(key_name(key)));
        radio->setFont(look::text_font(11));
        radio->setStyleSheet(radio_style(key));
        // Set before the toggled connection is made: draw_mode already holds this key, so the
        // handler has nothing to do for the first selection.
        radio->setChecked(key == draw_mode);
        radios->addButton(radio);
        row->addWidget(radio);
        // The key's enum value is the index, so the array needs one slot for each AreaKey,
        // numbered from 0.
        mode_radios[static_cast<std::size_t>(key)] = radio;
        // A change of mode emits toggled twice, once from the radio going off and once from the
        // one going on; only the latter may set draw_mode.
        connect(radio, &QRadioButton::toggled, this, [this, key](bool on) {
            if (on)
                draw_mode = key;
        });
    }
    return group;
}

} // namespace korvane
