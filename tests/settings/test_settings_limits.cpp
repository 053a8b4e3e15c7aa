// Settings files of absurd size or nesting, and things in the file's place that are no
// regular file, are treated like unreadable files: the built-in settings stand in, and
// the first save keeps the original under a backup name.

#include "settings/settings_store.h"
#include "tests/settings/saving.h"

#include "tests/robustness/child_process.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

namespace fs = std::filesystem;
using korvane::Json;
using korvane::SettingsStore;
using korvane::test::read_bytes;
using korvane::test::save;
using korvane::test::SAVED_LINE;
using korvane::test::TempDir;
using korvane::test::write_bytes;
using namespace std::chrono_literals;

namespace {

// A sound settings file whose extra top-level member "deep" nests arrays `depth`
// levels down, so the whole document is depth + 1 levels deep.
std::string nested_settings(std::size_t depth)
{
    return R"({"profiles": {"A": {"prefixes": "X"}}, "last_used": "A", "deep": )" + std::string(depth, '[')
           + std::string(depth, ']') + "}";
}

// A sound settings file of about `size` bytes, most of it one long text.
std::string padded_settings(std::size_t size)
{
    const std::string head = R"({"profiles": {"A": {"prefixes": "X"}}, "last_used": "A", "note": ")";
    return head + std::string(size - head.size() - 2, 'n') + "\"}";
}

class SettingsLimits : public testing::Test {
protected:
    // Loads the file and checks that it was taken as it is.
    void expect_usable(const std::string& content)
    {
        write_bytes(file, content);
        SettingsStore store(file);
        EXPECT_EQ(store.load_settings(), Json::parse(content));
        EXPECT_FALSE(store.file_unusable());
        EXPECT_EQ(store.current_profile_name(), "A");
        ASSERT_EQ(save(store), SAVED_LINE);
        EXPECT_EQ(Json::parse(read_bytes(file)), Json::parse(content));
        EXPECT_FALSE(fs::exists(backup));
    }

    // Loads the file and checks the defaults, then that the first save keeps it.
    void expect_unusable_and_kept(const std::string& content)
    {
        write_bytes(file, content);
        SettingsStore store(file);
        EXPECT_EQ(store.load_settings(), korvane::default_settings());
        EXPECT_TRUE(store.file_unusable());
        ASSERT_EQ(save(store), SAVED_LINE);
        EXPECT_TRUE(read_bytes(backup) == content) << "the backup differs from the original";
        EXPECT_EQ(Json::parse(read_bytes(file)), korvane::default_settings());
    }

    TempDir dir;
    fs::path file = dir.path() / "korvane_settings.json";
    fs::path backup = dir.path() / "korvane_settings.json.bak";
};

} // namespace

TEST_F(SettingsLimits, NestingUpToAHundredLevelsIsRead)
{
    expect_usable(nested_settings(99));
}

TEST_F(SettingsLimits, NestingDeeperThanAHundredLevelsIsUnusable)
{
    expect_unusable_and_kept(nested_settings(100));
}

// Read as it stood, the JSON code's recursion overflowed the stack on the first save.
TEST_F(SettingsLimits, AMillionLevelsDeepIsUnusableAndSavesWithoutCrashing)
{
    expect_unusable_and_kept(nested_settings(1000000));
}

TEST_F(SettingsLimits, DeepNestingInsideAProfileIsUnusable)
{
    expect_unusable_and_kept(R"({"profiles": {"A": {"x": )" + std::string(500, '[') + std::string(500, ']') + "}}}");
}

TEST_F(SettingsLimits, SixteenMebibytesAreRead)
{
    expect_usable(padded_settings(16 << 20));
}

TEST_F(SettingsLimits, AFileLargerThanSixteenMebibytesIsUnusable)
{
    expect_unusable_and_kept(padded_settings((16 << 20) + 1));
}

// A pipe in the file's place would block the reader forever; a program that hangs at
// start is worse than one that starts with its defaults.
TEST_F(SettingsLimits, APipeInTheFilesPlaceGivesTheDefaultsWithoutWaiting)
{
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    const auto outcome = korvane::test::run_in_child(
        [&] {
            SettingsStore store(file);
            const bool defaults = store.load_settings() == korvane::default_settings();
            return std::string(defaults && store.file_unusable() ? "defaults" : "other");
        },
        60s);
    ASSERT_EQ(outcome.end, korvane::test::ChildOutcome::End::returned) << outcome.text;
    EXPECT_EQ(outcome.text, "defaults");

    SettingsStore store(file);
    store.load_settings();
    ASSERT_EQ(save(store), SAVED_LINE);
    EXPECT_TRUE(fs::is_fifo(backup));
    EXPECT_EQ(Json::parse(read_bytes(file)), korvane::default_settings());
}
