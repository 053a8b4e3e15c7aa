#include "settings/settings_store.h"
#include "tests/settings/saving.h"

#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using korvane::Json;
using korvane::SettingsStore;
using korvane::test::entries;
using korvane::test::read_bytes;
using korvane::test::save;
using korvane::test::SAVED_LINE;
using korvane::test::TempDir;
using korvane::test::write_bytes;

namespace {

struct DamagedCase {
    const char* name;
    std::string content;
};

const DamagedCase DAMAGED_FILES[] = {
    {"Empty", ""},
    {"NotJson", "profiles = A"},
    {"CutShort", R"({"profiles": {"A": {"prefixes": "X, Y)"},
    {"TrailingText", R"({"profiles": {}, "last_used": "A"} and more)"},
    // "デフォルト" in Shift_JIS, as an editor set to the system code page may save it.
    {"ShiftJis", "{\"profiles\": {\"\x83\x66\x83\x74\x83\x48\x83\x8B\x83\x67\": {}}}"},
    {"StrayByteOutsideStrings", "{\"profiles\": {}}\xFF"},
    {"TopLevelArray", R"([{"profiles": {}}])"},
    {"TopLevelText", R"("profiles")"},
    {"NoProfiles", R"({"last_used": "A", "A": {}})"},
    {"ProfilesNotAnObject", R"({"profiles": ["A"], "last_used": "A"})"},
    {"AProfileNotAnObject", R"({"profiles": {"A": {}, "B": "X, Y"}, "last_used": "A"})"},
};

class DamagedSettingsFile : public testing::TestWithParam<DamagedCase> {
protected:
    TempDir dir;
    fs::path file = dir.path() / "korvane_settings.json";
    fs::path backup = dir.path() / "korvane_settings.json.bak";
};

} // namespace

TEST_P(DamagedSettingsFile, GivesTheDefaultsAndIsKeptAsBackupByTheFirstSave)
{
    const std::string& original = GetParam().content;
    write_bytes(file, original);

    SettingsStore store(file);
    EXPECT_EQ(store.load_settings(), korvane::default_settings());
    EXPECT_EQ(store.current_profile_name(), korvane::DEFAULT_PROFILE_NAME);
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"korvane_settings.json"});
    EXPECT_EQ(read_bytes(file), original);

    store.store_profile("new", korvane::Profile{});
    ASSERT_EQ(save(store), SAVED_LINE);
    EXPECT_EQ(read_bytes(backup), original);
    EXPECT_EQ(Json::parse(read_bytes(file)).at("profiles").size(), 2u);

    // Later saves replace the now sound file without further backups.
    ASSERT_EQ(save(store), SAVED_LINE);
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"korvane_settings.json", "korvane_settings.json.bak"}));
    EXPECT_EQ(read_bytes(backup), original);
}

TEST_P(DamagedSettingsFile, NeverOverwritesAnEarlierBackup)
{
    write_bytes(file, GetParam().content);
    write_bytes(backup, "first backup");
    write_bytes(dir.path() / "korvane_settings.json.2.bak", "second backup");

    SettingsStore store(file);
    store.load_settings();
    ASSERT_EQ(save(store), SAVED_LINE);

    EXPECT_EQ(read_bytes(backup), "first backup");
    EXPECT_EQ(read_bytes(dir.path() / "korvane_settings.json.2.bak"), "second backup");
    EXPECT_EQ(read_bytes(dir.path() / "korvane_settings.json.3.bak"), GetParam().content);
    EXPECT_EQ(entries(dir.path()).size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedSettingsFile, testing::ValuesIn(DAMAGED_FILES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UnreadableSettingsFile, IsMovedAsideByTheFirstSave)
{
    TempDir dir;
    // A folder in the file's place cannot be read, whoever runs the test.
    const fs::path file = dir.path() / "korvane_settings.json";
    fs::create_directory(file);
    write_bytes(file / "inside.txt", "keep me");

    SettingsStore store(file);
    EXPECT_EQ(store.load_settings(), korvane::default_settings());
    EXPECT_TRUE(fs::is_directory(file));

    ASSERT_EQ(save(store), SAVED_LINE);
    EXPECT_EQ(read_bytes(dir.path() / "korvane_settings.json.bak" / "inside.txt"), "keep me");
    EXPECT_EQ(Json::parse(read_bytes(file)), korvane::default_settings());
}
