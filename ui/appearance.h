#pragma once

class QApplication;

namespace korvane {

/// The process's application identity "tarnwick.korvane" on Windows; nothing elsewhere.
/// Call before any window exists. Failures are ignored.
void set_app_user_model_id();

/// The dark appearance: Fusion style, a dark palette with the blue accent THEME_BLUE, and
/// fallbacks for the fonts "Meiryo UI" and "Consolas" where they are not installed.
void apply_dark_appearance(QApplication& app);

} // namespace korvane
