/*
 * Puts the two area pages into one tab view and joins their focus lists into a single Tab order.
 * Both pages register their inputs with the same FormFields, which this class only passes through.
 */
#include "ui/area_tabs.h"

#include "ui/area_tab.h"
#include "widgets/look.h"

#include <QTabBar>

namespace korvane {

namespace {

QString tabs_style()
{
    // The chosen tab's border takes the colour of its fill and changes only in colour on focus, so
    // the tabs keep their size in every state.
    return QStringLiteral(
               "QTabWidget#tabs::pane { background: transparent; border: none; }"
               "QTabWidget#tabs::tab-bar { alignment: center; }"
               "QTabWidget#tabs > QWidget, QTabWidget#tabs QStackedWidget > QWidget { background: transparent; }"
               "QTabWidget#tabs QTabBar::tab { background: %1; color: %2; padding: 4px 12px;"
               " border: 2px solid %3; margin: 0; }"
               "QTabWidget#tabs QTabBar::tab:selected { background: %4; border-color: %4; }"
               "QTabWidget#tabs QTabBar::tab:selected:focus { border-color: %5; }"
               "QTabWidget#tabs QTabBar::tab:first { border-top-left-radius: 6px; border-bottom-left-radius: 6px; }"
               "QTabWidget#tabs QTabBar::tab:last { border-top-right-radius: 6px; border-bottom-right-radius: 6px; }")
        .arg(QLatin1String(look::DARK_FILL), QLatin1String(COLOR_TEXT_MAIN), QLatin1String(look::CONTROL_EDGE),
             QLatin1String(look::TAB_CHOSEN_FILL), QLatin1String(look::FOCUS_RING));
}

} // namespace

AreaTabs::AreaTabs(FormFields& fields, QWidget* parent)
    : QTabWidget(parent)
{
    setObjectName(QStringLiteral("tabs"));
    setStyleSheet(tabs_style());
    tabBar()->setDrawBase(false);
    // A QTabWidget hands its focus to its tab bar, so the view itself stands for the bar in the
    // list.
    focus_order_.append(this);
    for (int area = 1; area <= 2; ++area) {
        // The page starts without a parent; addTab gives it one, which then owns it.
        auto* page = new AreaTab(area, fields);
        addTab(page, area == 1 ? QStringLiteral("【列1】 メイン領域") : QStringLiteral("【列2】 サブ領域"));
        focus_order_.append(page->focus_order());
    }
}

} // namespace korvane
