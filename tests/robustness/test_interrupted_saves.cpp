// Saves killed part-way: the settings file and the workbook at their paths must always
// be the complete earlier file or the complete new one, and an unusable settings file
// must never be lost. The child is killed at each of its system calls in turn where
// tracing is permitted, and after delays spread over the save's duration in any case.

#include "engine/workbook.h"
#include "settings/settings_store.h"
#include "tests/robustness/save_killer.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/workbook_reader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace korvane::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int DELAY_TRIALS = 60;

/// One kind of save: how to set the files up and what may be found after a kill.
class SaveScenario {
public:
    virtual ~SaveScenario() = default;
    /// Puts the files as they were before the save and returns the save, ready to run.
    virtual std::function<void()> prepare() = 0;
    /// Checks the files after the child ended, killed or not; `after` is the
    /// content a completed save left.
    virtual void check(SaveEnd end, const std::optional<std::string>& after) const = 0;
    virtual fs::path target() const = 0;
};

std::optional<std::string> content(const fs::path& path)
{
    if (!fs::exists(path))
        return std::nullopt;
    return read_bytes(path);
}

void clear(const fs::path& dir)
{
    for (const auto& entry : fs::directory_iterator(dir))
        fs::remove_all(entry.path());
}

// The content a completed save leaves.
std::optional<std::string> completed_content(SaveScenario& scenario)
{
    save_to_end(scenario.prepare());
    return content(scenario.target());
}

// Kills the save at its 1st, 2nd, ... system call until one run completes; returns the
// number of kill points tried.
int kill_at_every_call(SaveScenario& scenario)
{
    const std::optional<std::string> after = completed_content(scenario);
    for (int k = 1; k < 100000; ++k) {
        const SaveEnd end = save_killed_at_call(scenario.prepare(), k);
        scenario.check(end, after);
        if (end == SaveEnd::completed || testing::Test::HasFatalFailure())
            return k - 1;
    }
    ADD_FAILURE() << "the save never completed";
    return 0;
}

// Kills the save after delays spread evenly over one and a half times its duration.
int kill_after_delays(SaveScenario& scenario)
{
    const std::optional<std::string> after = completed_content(scenario);
    const auto start = Clock::now();
    save_to_end(scenario.prepare());
    const auto duration = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    int killed = 0;
    for (int i = 0; i < DELAY_TRIALS && !testing::Test::HasFatalFailure(); ++i) {
        const SaveEnd end = save_killed_after(scenario.prepare(), duration * 3 * i / (2 * DELAY_TRIALS));
        scenario.check(end, after);
        killed += end == SaveEnd::killed;
    }
    return killed;
}

// ---- the settings file

struct SettingsCase {
    const char* name;
    std::optional<std::string> before; ///< the file before the save; none: no file
    bool unusable; ///< the file cannot be used and must be kept
};

const SettingsCase SETTINGS_CASES[] = {
    {"SoundFile", R"({"profiles": {"A": {"prefixes": "X"}}, "last_used": "A", "window": [1, 2]})", false},
    {"UnusableFile", R"x({"profiles": {"A": {"prefixes": "X, Y)", "last_used")x", true},
    {"NoFile", std::nullopt, false},
};

class SettingsSave final : public SaveScenario {
public:
    SettingsSave(const fs::path& dir, const SettingsCase& c)
        : dir_(dir)
        , case_(c)
    {
    }

    std::function<void()> prepare() override
    {
        clear(dir_);
        if (case_.before)
            write_bytes(target(), *case_.before);
        store_.emplace(target());
        store_->load_settings();
        Profile profile;
        profile.prefixes = "X, Y, 新";
        store_->store_profile("新規", profile);
        store_->set_current_profile_name("新規");
        return [this] { store_->save_settings_to_file(); };
    }

    void check(SaveEnd end, const std::optional<std::string>& after) const override
    {
        const std::optional<std::string> now = content(target());
        const bool old = now == case_.before;
        ASSERT_TRUE(old || now == after) << (now ? "a file that is neither the old nor the new one:\n" + *now
                                                 : "no file at all");
        if (end == SaveEnd::completed) {
            EXPECT_EQ(now, after);
        }
        // Once replaced, the unusable file lives on as the backup.
        if (case_.unusable && !old) {
            EXPECT_EQ(content(dir_ / "korvane_settings.json.bak"), case_.before);
        }
    }

    fs::path target() const override { return dir_ / "korvane_settings.json"; }

private:
    fs::path dir_;
    SettingsCase case_;
    std::optional<SettingsStore> store_;
};

class InterruptedSettingsSave : public testing::TestWithParam<SettingsCase> {
protected:
    TempDir dir;
};

TEST_P(InterruptedSettingsSave, LeavesTheOldOrTheNewFileAtEachSystemCall)
{
    if (!tracing_permitted())
        GTEST_SKIP() << "tracing child processes is not permitted here; the delayed kills still run";
    SettingsSave scenario(dir.path(), GetParam());
    const int points = kill_at_every_call(scenario);
    EXPECT_GE(points, 5); // opening, writing, syncing, closing and renaming at least
    RecordProperty("kill_points", points);
}

TEST_P(InterruptedSettingsSave, LeavesTheOldOrTheNewFileAfterAnyDelay)
{
    SettingsSave scenario(dir.path(), GetParam());
    RecordProperty("killed", kill_after_delays(scenario));
}

INSTANTIATE_TEST_SUITE_P(Cases, InterruptedSettingsSave, testing::ValuesIn(SETTINGS_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the workbook

std::vector<ResultRow> rows_of(int count, const std::string& comment)
{
    std::vector<ResultRow> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({"X" + std::to_string(i), comment + std::to_string(i)});
    return rows;
}

std::uint32_t little_endian(const std::string& bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// A workbook is a zip whose end record, written last, closes the file and points back
// at a central directory that ends right before it. A write cut short has none. The
// writer stamps the time, so two complete saves of the same rows differ in their bytes
// and may differ in size; they list the same number of parts.
bool complete_workbook(const std::optional<std::string>& bytes, const std::optional<std::string>& like)
{
    constexpr std::size_t END_RECORD = 22;
    const auto parts = [](const std::string& zip) { return little_endian(zip, zip.size() - END_RECORD + 10, 2); };
    if (!bytes || !like || bytes->size() < END_RECORD || !bytes->starts_with("PK\x03\x04"))
        return false;
    const std::size_t end = bytes->size() - END_RECORD;
    const std::size_t directory_size = little_endian(*bytes, end + 12, 4);
    const std::size_t directory_offset = little_endian(*bytes, end + 16, 4);
    return bytes->compare(end, 4, "PK\x05\x06") == 0 && directory_offset + directory_size == end
           && bytes->compare(directory_offset, 4, "PK\x01\x02") == 0 && parts(*bytes) == parts(*like);
}

class WorkbookSave final : public SaveScenario {
public:
    WorkbookSave(const fs::path& dir, bool earlier)
        : dir_(dir)
    {
        if (earlier) {
            write_workbook(rows_of(3, "前"), target());
            before_ = read_bytes(target());
        }
    }

    std::function<void()> prepare() override
    {
        clear(dir_);
        if (before_)
            write_bytes(target(), *before_);
        return [this] {
            // The writer's scratch files, left behind by a kill, stay in the test's folder.
            ::setenv("TMPDIR", dir_.c_str(), 1);
            write_workbook(rows_of(300, "新しいコメント"), target());
        };
    }

    void check(SaveEnd end, const std::optional<std::string>& after) const override
    {
        const std::optional<std::string> now = content(target());
        const bool old = now == before_;
        ASSERT_TRUE(old || complete_workbook(now, after))
            << (now ? "a file of " + std::to_string(now->size()) + " bytes, neither workbook" : "no file at all");
        if (end == SaveEnd::completed) {
            EXPECT_TRUE(complete_workbook(now, after));
        }
    }

    fs::path target() const override { return dir_ / "panel_LIST.xlsx"; }

private:
    fs::path dir_;
    std::optional<std::string> before_;
};

class InterruptedWorkbookSave : public testing::TestWithParam<bool> {
protected:
    TempDir dir;
};

TEST_P(InterruptedWorkbookSave, LeavesTheOldOrTheNewWorkbookAtEachSystemCall)
{
    if (!tracing_permitted())
        GTEST_SKIP() << "tracing child processes is not permitted here; the delayed kills still run";
    WorkbookSave scenario(dir.path(), GetParam());
    const int points = kill_at_every_call(scenario);
    EXPECT_GE(points, 10);
    RecordProperty("kill_points", points);

    // The new workbook, read back independently, holds the new rows.
    const auto book = read_workbook(scenario.target());
    EXPECT_EQ(workbook_cell(book, "A301").at("value"), "X299");
    EXPECT_EQ(workbook_cell(book, "B301").at("value"), "新しいコメント299");
}

TEST_P(InterruptedWorkbookSave, LeavesTheOldOrTheNewWorkbookAfterAnyDelay)
{
    WorkbookSave scenario(dir.path(), GetParam());
    RecordProperty("killed", kill_after_delays(scenario));
}

INSTANTIATE_TEST_SUITE_P(Cases, InterruptedWorkbookSave, testing::Bool(),
                         [](const auto& info) { return info.param ? "EarlierWorkbook" : "NoEarlierWorkbook"; });

} // namespace
} // namespace korvane::test
