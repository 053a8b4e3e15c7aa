#pragma once

// What a settings save prints, for the settings tests.

#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include <string>

namespace korvane::test {

inline const std::string SAVED_LINE = "DEBUG: JSONの保存に成功しました！\n";

/// Saves the store and returns what the save printed.
inline std::string save(SettingsStore& store)
{
    testing::internal::CaptureStdout();
    store.save_settings_to_file();
    return testing::internal::GetCapturedStdout();
}

} // namespace korvane::test
