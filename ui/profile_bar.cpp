/*
 * Lays out a row with a label, the profile drop-down and three buttons, and turns what the user
 * does there into signals. It changes no profile itself: the owner reacts to the signals and
 * pushes the result back through fill and show_name. Refilling does not settle which name is
 * shown, so fill comes first and show_name after it.
 */
#include "ui/profile_bar.h"

#include "ui/form_widgets.h"
#include "widgets/look.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace korvane {

using form::pack_in_row;

namespace {

// The list opens below the box (combobox-popup: 0), not with the current name over the
// box, where a click would choose it again; its highlight stands out from the list.
QString dropdown_style()
{
    // The numbers refer to the argument list below, not to the order of use. The right padding of
    // 34 pixels keeps the text clear of the 28-pixel arrow area, with 6 to spare. The minimum
    // height of 24 plus two borders of 2 gives 28, the height of the buttons beside it.
    return QStringLiteral("QComboBox#prof_dropdown { background: %5; color: %6;"
                          " border: 2px solid %7; border-radius: 6px; padding: 0 34px 0 8px;"
                          " min-height: 24px; combobox-popup: 0; }"
                          "QComboBox#prof_dropdown:focus { border-color: %1; }"
                          "QComboBox#prof_dropdown::drop-down { subcontrol-origin: padding; subcontrol-position: right;"
                          " width: 28px; background: %3; border-top-right-radius: 6px;"
                          " border-bottom-right-radius: 6px; }"
                          "QComboBox#prof_dropdown::down-arrow { image: url(:/korvane/dropdown_arrow.png); width: 12px;"
                          " height: 8px; }"
                          "QComboBox#prof_dropdown QAbstractItemView { background: %2; color: %6;"
                          " border: 1px solid %3; outline: none;"
                          " selection-background-color: %1; selection-color: %4; }")
        .arg(QLatin1String(THEME_BLUE), QLatin1String(COLOR_BG), QLatin1String(COLOR_BORDER),
             QLatin1String(COLOR_TEXT_MAIN), QLatin1String(look::DARK_FILL), QLatin1String(look::TOOLKIT_TEXT),
             QLatin1String(look::CONTROL_EDGE));
}

QPushButton* make_bar_button(QFrame* bar, const char* name, const QString& text, const look::ButtonLook& look,
                             int width)
{
    QPushButton* button = form::make_button(bar, name, text, look);
    button->setFixedWidth(width);
    button->setFixedHeight(28);
    return button;
}

} // namespace

ProfileBar::ProfileBar(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("prof_frame"));
    // Needs the object name set just above, because the sheet selects by it.
    form::make_transparent(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* label = form::make_label(this, "prof_label", QStringLiteral("⚙️ 読込設定:"),
                                   form::text_font(13, true), COLOR_TEXT_MAIN);
    pack_in_row(row, label, 0, 10);

    dropdown_ = new QComboBox(this);
    dropdown_->setObjectName(QStringLiteral("prof_dropdown"));
    dropdown_->setFont(form::text_font(13, true));
    dropdown_->setStyleSheet(dropdown_style());
    // With a stretch of 1 the box takes the row's spare width, while the buttons keep their fixed
    // widths. The gap to the label is 10 + 5 = 15 pixels.
    pack_in_row(row, dropdown_, 5, 5, 1);
    // activated: only a choice that the user makes runs the switch.
    connect(dropdown_, &QComboBox::activated, this,
            [this](int index) { emit profile_chosen(dropdown_->itemText(index)); });
    focus_order_.append(dropdown_);

    QPushButton* save = make_bar_button(this, "save_btn", QStringLiteral("上書き保存"), look::SAVE_BUTTON, 80);
    QPushButton* create = make_bar_button(this, "new_btn", QStringLiteral("新規"), look::NEW_BUTTON, 60);
    QPushButton* remove = make_bar_button(this, "delete_btn", QStringLiteral("削除"), look::DELETE_BUTTON, 60);
    // The order of this list decides both the places from left to right and the order that
    // focus_order() hands out.
    for (QPushButton* button : {save, create, remove}) {
        pack_in_row(row, button, 2, 2);
        focus_order_.append(button);
    }
    connect(save, &QPushButton::clicked, this, &ProfileBar::save_clicked);
    connect(create, &QPushButton::clicked, this, &ProfileBar::new_clicked);
    connect(remove, &QPushButton::clicked, this, &ProfileBar::delete_clicked);
}

// Adding to an empty box can make the first entry current, which would send change signals; the
// blocker holds them back until the function returns.
void ProfileBar::fill(const std::vector<std::string>& names)
{
    const QSignalBlocker blocker(dropdown_);
    dropdown_->clear();
    for (const std::string& name : names)
        dropdown_->addItem(QString::fromStdString(name));
}

// The match is exact and case-sensitive. With "A" and "B" listed, "B" selects index 1 and clears
// the placeholder, while "b" gives -1: no entry is selected and the placeholder shows "b".
// Clearing it on a match keeps an earlier unlisted name from lingering.
void ProfileBar::show_name(const QString& name)
{
    const QSignalBlocker blocker(dropdown_);
    const int index = dropdown_->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    dropdown_->setPlaceholderText(index < 0 ? name : QString());
    dropdown_->setCurrentIndex(index);
}

} // namespace korvane
