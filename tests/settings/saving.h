#pragma once

// The line that a settings save is reported with, for the settings tests.

#include "settings/settings_store.h"

#include <string>

namespace korvane::test {

inline const std::string SAVED_LINE = "DEBUG: JSONの保存に成功しました！\n";

/// Saves the store and returns the line that the window prints for it.
inline std::string save(SettingsStore& store)
{
    return save_outcome_line(store.save_settings_to_file()) + "\n";
}

} // namespace korvane::test
