/*
 * Checks what SettingsStore does with a settings file it cannot use. Loading gives the default
 * settings and leaves the disk as it was; the first save then moves the original to a free backup
 * name before new settings take its place. Each test writes the bad content into its own temporary
 * folder, loads it, saves and compares the bytes and folder entries left behind. Further tests
 * cover the text that explains the problem, a folder in the file's place and a file reached
 * through a symbolic link.
 */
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
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::string content;
};

// Both DamagedSettingsFile tests run over each entry. In the last one profile A is sound, but a
// single bad profile makes the whole file unusable.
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
    // Must stay the first member: the two paths below are initialised from it, in order of
    // declaration.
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
    // Loading alone must neither make a backup nor rewrite the file; that waits for the first
    // save.
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"korvane_settings.json"});
    EXPECT_EQ(read_bytes(file), original);

    store.store_profile("new", korvane::Profile{});
    ASSERT_EQ(save(store), SAVED_LINE);
    EXPECT_EQ(read_bytes(backup), original);
    // The two are the default profile and "new"; nothing is salvaged from the damaged file.
    EXPECT_EQ(Json::parse(read_bytes(file)).at("profiles").size(), 2u);

    // Later saves replace the now sound file without further backups.
    ASSERT_EQ(save(store), SAVED_LINE);
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"korvane_settings.json", "korvane_settings.json.bak"}));
    EXPECT_EQ(read_bytes(backup), original);
}

TEST_P(DamagedSettingsFile, NeverOverwritesAnEarlierBackup)
{
    write_bytes(file, GetParam().content);
    // With .bak and .2.bak taken, the original has to go to .3.bak. The four entries counted at
    // the end are these three and the newly saved file.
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
    // The folder is moved as a whole, with its content, which frees the name for a regular file.
    EXPECT_EQ(read_bytes(dir.path() / "korvane_settings.json.bak" / "inside.txt"), "keep me");
    EXPECT_EQ(Json::parse(read_bytes(file)), korvane::default_settings());
}

struct UnusableReason {
    const char* name;
    std::string content;
    // The beginning of the expected message, not always all of it: the ShiftJis case stops after
    // the line number and leaves the column open.
    std::string reason;
};

TEST(UnusableSettingsFile, TheProblemSaysWhatIsWrongAndWhere)
{
    // On the second line of OnTheSecondLine, two spaces, the 11 characters of "last_used" with its
    // quotes and a space make 14, so "A" with its quotes ends at column 17. In AfterJapaneseText
    // the x is character 24; counted in bytes it would be 26, as 盤 takes three in UTF-8. TooDeep
    // has 200 arrays inside one object, 201 levels against the 100 allowed.
    const UnusableReason cases[] = {
        {"Empty", "", "空のファイルです"},
        {"NotJson", "profiles = A", "JSON として正しくありません (1行 1列)"},
        // The column is where reading stopped: the end of the token that does not fit.
        {"OnTheSecondLine", "{\"profiles\": {},\n  \"last_used\" \"A\"}", "JSON として正しくありません (2行 17列)"},
        // Columns count characters, not bytes.
        {"AfterJapaneseText", "{\"profiles\": {\"盤\": {}} x}", "JSON として正しくありません (1行 24列)"},
        {"ShiftJis", "{\"profiles\": {\"\x83\x66\x83\x74\": {}}}", "UTF-8 ではありません (1行 "},
        {"TooDeep", "{\"profiles\": {}, \"deep\": " + std::string(200, '[') + std::string(200, ']') + "}",
         "入れ子が深すぎます (100 段まで)"},
        {"TooLarge", "{\"profiles\": {}, \"note\": \"" + std::string(17 << 20, 'n') + "\"}",
         "大きすぎます (16 MiB まで)"},
        {"TopLevelArray", R"([{"profiles": {}}])", "最上位が JSON のオブジェクトではありません"},
        {"NoProfiles", R"({"last_used": "A", "A": {}})", "\"profiles\" がありません"},
        {"ProfilesNotAnObject", R"({"profiles": ["A"]})", "\"profiles\" が JSON のオブジェクトではありません"},
        {"AProfileNotAnObject", R"({"profiles": {"A": {}, "B": "X, Y"}})",
         "プロファイル \"B\" が JSON のオブジェクトではありません"},
    };
    TempDir dir;
    const fs::path file = dir.path() / "korvane_settings.json";
    for (const auto& c : cases) {
        write_bytes(file, c.content);
        // A fresh store for each case, so no problem text carries over from the case before.
        SettingsStore store(file);
        store.load_settings();
        EXPECT_TRUE(store.file_unusable()) << c.name;
        // rfind with position 0 can match only at the very start, so this asks whether the message
        // begins with the reason.
        EXPECT_EQ(store.load_problem().rfind(c.reason, 0), 0u) << c.name << ": " << store.load_problem();
    }

    // Something that is no file at all.
    fs::remove(file);
    // The path must be free first, as create_directory does not replace a regular file.
    fs::create_directory(file);
    SettingsStore folder(file);
    folder.load_settings();
    EXPECT_EQ(folder.load_problem(), "通常のファイルではなくフォルダです");

    // A sound file, and a missing one, have no problem.
    fs::remove(file);
    // The folder was empty, so the plain remove was enough to take it away, and the store now
    // finds nothing at the path.
    SettingsStore missing(file);
    missing.load_settings();
    EXPECT_EQ(missing.load_problem(), "");
    write_bytes(file, R"({"profiles": {}})");
    SettingsStore sound(file);
    sound.load_settings();
    EXPECT_EQ(sound.load_problem(), "");
}

// The backup takes the target's name and folder, site.json.bak in "shared", and the new settings
// are written through to the target.
TEST(UnusableSettingsFile, BehindALinkIsKeptBesideItsTargetAndTheLinkStays)
{
#ifdef _WIN32
    GTEST_SKIP() << "MinGW's C++ library makes no symbolic links";
#endif
    TempDir dir;
    fs::create_directory(dir.path() / "shared");
    const fs::path target = dir.path() / "shared" / "site.json";
    write_bytes(target, "not json");
    const fs::path link = dir.path() / "korvane_settings.json";
    fs::create_symlink(target, link);

    SettingsStore store(link);
    store.load_settings();
    // Fatal, because a file taken as sound would be saved without a backup and the checks below
    // would mean nothing.
    ASSERT_TRUE(store.file_unusable());
    ASSERT_EQ(save(store), SAVED_LINE);

    // A save that renamed a new file onto the link's own path would leave a regular file here and
    // the target unchanged.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read_bytes(dir.path() / "shared" / "site.json.bak"), "not json");
    EXPECT_EQ(Json::parse(read_bytes(target)), korvane::default_settings());
    // Just the link and the folder: no backup or leftover beside the link.
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"korvane_settings.json", "shared"}));
}
