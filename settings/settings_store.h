#pragma once

#include "settings/profile.h"
#include "settings/profile_json.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvane {

/// How a save of the settings file ended.
struct SaveOutcome {
    bool saved = false;
    /// Why the file was not written; empty when it was.
    std::string reason;
};

/// The diagnostic line that the window prints for a save: "DEBUG: JSONの保存に成功しました！",
/// or "DEBUG: 保存に失敗しました。理由: " and the reason.
std::string save_outcome_line(const SaveOutcome& outcome);

/// Returns the built-in settings: one profile named DEFAULT_PROFILE_NAME holding all
/// defaults, and last_used naming it.
Json default_settings();

/// The settings file and the settings in memory: the profiles in their order and the
/// name of the current profile. The file is read once by load_settings(); from then on
/// memory is the truth and save_settings_to_file() writes it back.
///
/// The settings object always has a "profiles" object whose members are all objects.
/// A file that cannot be used is treated as missing, and it is moved to a backup
/// name beside it ("<file>.bak", or "<file>.<n>.bak" when that is taken) by the first
/// save, so its contents are never lost silently.
class SettingsStore final {
public:
    /// Holds the built-in settings until load_settings(); touches no file.
    explicit SettingsStore(std::filesystem::path config_file);
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    const std::filesystem::path& config_file() const { return config_file_; }

    /// Reads the settings file as UTF-8 JSON and returns the settings. A missing file,
    /// one that cannot be read or parsed, one that is no regular file, larger than
    /// 16 MiB or nested deeper than 100 levels, or one without a "profiles" object of
    /// objects gives the built-in settings; nothing is reported or written. The
    /// current profile becomes last_used when that is text, else the first profile,
    /// else DEFAULT_PROFILE_NAME. Never throws but for lack of memory.
    const Json& load_settings();

    /// Writes the settings with last_used set to the current profile, replacing the
    /// file atomically, and says whether that worked. Never throws; the settings in
    /// memory are left as they were.
    SaveOutcome save_settings_to_file();

    /// True when the loaded file could not be used and the built-in settings stand in
    /// for it, until a save has kept it as a backup.
    bool file_unusable() const { return file_damaged_; }
    /// Why the last loaded file could not be used, for the user ("JSON として正しく
    /// ありません (3行 5列)"); empty when it could, or when it was missing.
    const std::string& load_problem() const { return load_problem_; }

    const Json& settings() const { return settings_; }
    /// The "profiles" member of settings() itself.
    const Json& profiles() const;

    const std::string& current_profile_name() const { return current_profile_name_; }
    void set_current_profile_name(std::string name) { current_profile_name_ = std::move(name); }

    /// The stored profile with defaults for missing keys; all defaults for an unknown name.
    Profile profile(std::string_view name) const;
    /// Replaces the whole record of the profile in its place, or adds it at the end.
    void store_profile(const std::string& name, const Profile& profile);
    /// Removes the profile, if present; the others keep their order.
    void delete_profile(std::string_view name);
    bool has_profile(std::string_view name) const;
    /// The profile names in their stored order.
    std::vector<std::string> profile_names() const;

private:
    Json& profiles_object();
    void keep_damaged_file();

    std::filesystem::path config_file_;
    Json settings_;
    std::string current_profile_name_;
    bool file_damaged_ = false;
    std::string load_problem_;
};

} // namespace korvane
