// Settings files that parse as JSON but have another shape than the program writes:
// the shapes the store cannot use give the built-in settings and are kept as a backup
// by the first save; the shapes it can use keep every value they hold.

#include "settings/settings_store.h"
#include "tests/settings/saving.h"

#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fs = std::filesystem;
using korvane::Json;
using korvane::Profile;
using korvane::SettingsStore;
using korvane::test::entries;
using korvane::test::read_bytes;
using korvane::test::save;
using korvane::test::SAVED_LINE;
using korvane::test::TempDir;
using korvane::test::write_bytes;

namespace {

struct ShapeCase {
    const char* name;
    std::string content;
};

// Shapes beyond those of test_settings_damaged.cpp: every JSON kind at the top level
// and for "profiles", and every non-object kind for a profile.
const ShapeCase UNUSABLE_SHAPES[] = {
    {"TopLevelNull", "null"},
    {"TopLevelNumber", "42"},
    {"TopLevelTrue", "true"},
    {"TopLevelEmptyArray", "[]"},
    {"ProfilesNull", R"({"profiles": null, "last_used": "A"})"},
    {"ProfilesText", R"({"profiles": "A", "last_used": "A"})"},
    {"ProfilesNumber", R"({"profiles": 1})"},
    {"ProfileNull", R"({"profiles": {"A": null}})"},
    {"ProfileArray", R"({"profiles": {"A": ["X", "Y"]}})"},
    {"ProfileNumber", R"({"profiles": {"A": {}, "B": 3}})"},
    {"ProfileBoolean", R"({"profiles": {"A": false}})"},
};

class UnusableShape : public testing::TestWithParam<ShapeCase> {
protected:
    TempDir dir;
    fs::path file = dir.path() / "korvane_settings.json";
};

} // namespace

TEST_P(UnusableShape, GivesTheDefaultsAndIsKeptAsBackup)
{
    const std::string& original = GetParam().content;
    write_bytes(file, original);
    SettingsStore store(file);
    EXPECT_EQ(store.load_settings(), korvane::default_settings());
    EXPECT_EQ(store.current_profile_name(), korvane::DEFAULT_PROFILE_NAME);
    EXPECT_EQ(read_bytes(file), original); // nothing is written at start

    ASSERT_EQ(save(store), SAVED_LINE);
    EXPECT_EQ(read_bytes(dir.path() / "korvane_settings.json.bak"), original);
    EXPECT_EQ(Json::parse(read_bytes(file)), korvane::default_settings());
}

INSTANTIATE_TEST_SUITE_P(Cases, UnusableShape, testing::ValuesIn(UNUSABLE_SHAPES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UsableShape, ALastUsedOfAnotherKindMakesTheFirstProfileCurrent)
{
    for (const char* last_used : {"{}", "[\"B\"]", "true", "1.5"}) {
        TempDir dir;
        const fs::path file = dir.path() / "korvane_settings.json";
        const std::string content = std::string(R"({"profiles": {"B": {}, "A": {}}, "last_used": )") + last_used + "}";
        write_bytes(file, content);
        SettingsStore store(file);
        EXPECT_EQ(store.load_settings(), Json::parse(content)) << last_used;
        EXPECT_EQ(store.current_profile_name(), "B") << last_used;

        ASSERT_EQ(save(store), SAVED_LINE);
        EXPECT_EQ(Json::parse(read_bytes(file)).at("last_used"), "B") << last_used;
        EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"korvane_settings.json"});
    }
}

// A value of the wrong kind reads as its fallback, or as its JSON text for numbers and
// booleans; the stored record keeps it until the form is stored into that profile.
TEST(UsableShape, ValuesOfTheWrongKindReadLenientlyAndSurviveSaves)
{
    TempDir dir;
    const fs::path file = dir.path() / "korvane_settings.json";
    const Json odd = Json::parse(R"({
        "prefixes": ["X", "Y"], "noise_threshold": 75, "a1_addr_min": null,
        "a1_addr_max": {"v": 1}, "a1_comm_min": true, "a1_y_tol": -2.5,
        "use_area2": "true", "a2_y_min": 18446744073709551615, "a2_y_tol": ""})");
    Json settings = {{"profiles", {{"odd", odd}, {"plain", Json::object()}}}, {"last_used", "odd"}};
    write_bytes(file, settings.dump());

    SettingsStore store(file);
    store.load_settings();
    ASSERT_FALSE(store.file_unusable());
    const Profile read = store.profile("odd");
    Profile expected;
    expected.noise_threshold = "75";
    expected.a1_comm_min = "true";
    expected.a1_y_tol = "-2.5";
    expected.a2_y_min = "18446744073709551615";
    expected.a2_y_tol = "";
    EXPECT_EQ(read, expected);

    store.store_profile("plain", Profile{});
    ASSERT_EQ(save(store), SAVED_LINE);
    const Json saved = Json::parse(read_bytes(file));
    EXPECT_EQ(saved.at("profiles").at("odd"), odd);
    EXPECT_EQ(saved.at("profiles").at("plain"), korvane::profile_to_record(Profile{}));
    EXPECT_FALSE(fs::exists(dir.path() / "korvane_settings.json.bak"));
}
