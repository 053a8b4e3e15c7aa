#include "ui/appearance.h"

#include "widgets/look.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QStyleFactory>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
// windows.h first: the shell header builds on its types.
#include <windows.h>

#include <shobjidl.h>
#endif

namespace korvane {

namespace {

using namespace look;

// The dark appearance's colours with the blue theme's accent.
QPalette dark_palette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(TOOLKIT_WINDOW));
    palette.setColor(QPalette::WindowText, QColor(TOOLKIT_TEXT));
    palette.setColor(QPalette::Base, QColor(TOOLKIT_BASE));
    palette.setColor(QPalette::AlternateBase, QColor(TOOLKIT_SURFACE));
    palette.setColor(QPalette::ToolTipBase, QColor(TOOLKIT_SURFACE));
    palette.setColor(QPalette::ToolTipText, QColor(TOOLKIT_TEXT));
    palette.setColor(QPalette::PlaceholderText, QColor(TOOLKIT_PLACEHOLDER));
    palette.setColor(QPalette::Text, QColor(TOOLKIT_TEXT));
    palette.setColor(QPalette::Button, QColor(TOOLKIT_BUTTON));
    palette.setColor(QPalette::ButtonText, QColor(TOOLKIT_TEXT));
    palette.setColor(QPalette::BrightText, QColor(COLOR_TEXT_MAIN));
    palette.setColor(QPalette::Highlight, QColor(THEME_BLUE));
    palette.setColor(QPalette::HighlightedText, QColor(COLOR_TEXT_MAIN));
    palette.setColor(QPalette::Link, QColor(THEME_BLUE));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(TOOLKIT_DISABLED_TEXT));
    return palette;
}

} // namespace

void set_app_user_model_id()
{
#ifdef _WIN32
    // Groups the taskbar button under Korvane's own identity; a failure changes nothing.
    SetCurrentProcessExplicitAppUserModelID(L"tarnwick.korvane");
#endif
}

void apply_dark_appearance(QApplication& app)
{
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setPalette(dark_palette());
    // The Windows fonts of the design, or the closest installed ones elsewhere.
    QFont::insertSubstitutions(
        QString::fromLatin1(look::TEXT_FAMILY),
        {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Yu Gothic UI"), QStringLiteral("MS UI Gothic")});
    QFont::insertSubstitutions(
        QString::fromLatin1(look::ENTRY_FAMILY),
        {QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Courier New")});
}

} // namespace korvane
