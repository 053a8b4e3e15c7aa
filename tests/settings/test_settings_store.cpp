/*
 * Runs SettingsStore against real files in a fresh temporary directory: a test writes JSON text or
 * starts with no file, loads a store, changes profiles or the current name, saves, and then
 * compares the store's answers with what is on disk. The fixture owns the directory and the path,
 * so stores made by its helpers share one file, and a second store can show what the first really
 * wrote. A store is constructed, then loaded, and only then queried or changed. The text returned
 * by save() tells success, which equals SAVED_LINE, from failure, which begins with FAILED_PREFIX.
 */
#include "settings/settings_store.h"
#include "tests/settings/saving.h"

#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using korvane::DEFAULT_PROFILE_NAME;
using korvane::Json;
using korvane::Profile;
using korvane::SettingsStore;
using korvane::test::read_bytes;
using korvane::test::save;
using korvane::test::SAVED_LINE;
using korvane::test::TempDir;
using korvane::test::write_bytes;

namespace {

// Matched only as the start of the output, because the reason that follows depends on the failure.
const std::string FAILED_PREFIX = "DEBUG: 保存に失敗しました。理由: ";
const std::string DEFAULT_NAME(DEFAULT_PROFILE_NAME);

// Returns the keys in the object's own iteration order, which the tests rely on: "profiles" is
// expected before "last_used", an order that sorted keys would reverse.
std::vector<std::string> keys_of(const Json& object)
{
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

// GoogleTest builds a new fixture object for each test, so no test sees files left by another.
class SettingsFile : public testing::Test {
protected:
    // Writes the file and returns a store that has read it.
    std::unique_ptr<SettingsStore> store_reading(const std::string& content)
    {
        write_bytes(file, content);
        return loaded_store();
    }

    // Also used with no file in place, in which case loading has to leave the store with its
    // defaults.
    std::unique_ptr<SettingsStore> loaded_store()
    {
        auto store = std::make_unique<SettingsStore>(file);
        store->load_settings();
        return store;
    }

    // Parses the file anew on each call, so it shows the last save and not the store's memory. A
    // missing file reads as empty text, which is no JSON value.
    Json saved_json() const { return Json::parse(read_bytes(file)); }

    // Must be declared before file, whose initializer calls dir.path(); members are initialized in
    // declaration order.
    TempDir dir;
    fs::path file = dir.path() / "korvane_settings.json";
};

// Mixes text that a number parser would change or refuse, " 12 " with its blanks and "abc", with
// fields left at their defaults. A store that trimmed or checked values would fail the
// comparisons.
Profile sample_profile()
{
    Profile p;
    p.prefixes = "X, Y";
    p.a1_addr_min = " 12 ";
    p.noise_threshold = "abc";
    p.use_area2 = true;
    p.a2_y_max = "700";
    return p;
}

} // namespace

TEST_F(SettingsFile, WithoutAFileTheDefaultsAreUsedAndNothingIsWritten)
{
    auto store = loaded_store();

    const Json expected = {{"profiles", {{DEFAULT_NAME, korvane::profile_to_record(Profile{})}}},
                           {"last_used", DEFAULT_NAME}};
    EXPECT_EQ(store->settings(), expected);
    // Order gets its own check, as it decides how the file is laid out.
    EXPECT_EQ(keys_of(store->settings()), (std::vector<std::string>{"profiles", "last_used"}));
    EXPECT_EQ(store->current_profile_name(), DEFAULT_NAME);
    EXPECT_EQ(store->profile_names(), std::vector<std::string>{DEFAULT_NAME});
    EXPECT_EQ(store->profile(DEFAULT_NAME), Profile{});
    // Has to come before the save below, which creates the file: loading alone must leave the
    // directory empty.
    EXPECT_TRUE(fs::is_empty(dir.path()));

    EXPECT_EQ(save(*store), SAVED_LINE);
    EXPECT_EQ(saved_json(), expected);
}

TEST_F(SettingsFile, AWrittenFileReadsBackTheSame)
{
    auto first = loaded_store();
    first->store_profile("盤A 制御", sample_profile());
    first->store_profile("b", Profile{});
    // Replacing the default profile must keep its position; had it been removed and added again,
    // it would come after "b" in the list checked below.
    first->store_profile(DEFAULT_NAME, sample_profile()); // stays first
    first->set_current_profile_name("盤A 制御");
    ASSERT_EQ(save(*first), SAVED_LINE);

    // A separate store has only the file to go by, so equality here proves the round trip through
    // the disk.
    auto second = loaded_store();
    EXPECT_EQ(second->profile_names(), (std::vector<std::string>{DEFAULT_NAME, "盤A 制御", "b"}));
    EXPECT_EQ(second->profiles(), first->profiles());
    EXPECT_EQ(second->profile("盤A 制御"), sample_profile());
    EXPECT_EQ(second->current_profile_name(), "盤A 制御");

    // Looks at the raw bytes because a JSON parser gives the same name for an escaped and an
    // unescaped character. Only the bytes show that names are written as plain UTF-8.
    const std::string bytes = read_bytes(file);
    EXPECT_NE(bytes.find("\"盤A 制御\": {"), std::string::npos);
    EXPECT_NE(bytes.find("\"" + DEFAULT_NAME + "\": {"), std::string::npos);
    EXPECT_EQ(bytes.find("\\u"), std::string::npos);
}

TEST_F(SettingsFile, FileTextIsLaidOutExactly)
{
    // The input covers what a writer could lay out differently: nested and empty containers, null,
    // quotes, a backslash and a non-ASCII letter. The record of "盤A" holds one key, so the other
    // values in the expected text come from sample_profile() and the defaults.
    auto store =
        store_reading(R"({"window": {"x": 10, "flags": [true, null], "empty": {}, "none": []},)"
                      R"( "profiles": {"盤A": {"prefixes": "X"}}, "last_used": "old", "note": "a \"q\" \\ ü"})");
    store->store_profile("盤A", sample_profile());
    store->set_current_profile_name("盤A");
    ASSERT_EQ(save(*store), SAVED_LINE);

    // Four spaces a level, empty containers kept on one line, filled arrays broken one item a
    // line, and no line break after the last brace. Top-level keys keep the input's order, with
    // "last_used" changed in place from "old".
    std::string expected = R"({
    "window": {
        "x": 10,
        "flags": [
            true,
            null
        ],
        "empty": {},
        "none": []
    },
    "profiles": {
        "盤A": {
            "prefixes": "X, Y",
            "noise_threshold": "abc",
            "a1_addr_min": " 12 ",
            "a1_addr_max": "450",
            "a1_comm_min": "460",
            "a1_comm_max": "850",
            "a1_y_min": "85",
            "a1_y_max": "755",
            "a1_y_tol_up": "10",
            "a1_y_tol": "25",
            "use_area2": true,
            "a2_addr_min": "",
            "a2_addr_max": "",
            "a2_comm_min": "",
            "a2_comm_max": "",
            "a2_y_min": "",
            "a2_y_max": "700",
            "a2_y_tol_up": "10",
            "a2_y_tol": "25"
        }
    },
    "last_used": "盤A",
    "note": "a \"q\" \\ ü"
})";
#ifdef _WIN32
    // On Windows the saved lines end in a carriage return and a line feed; read_bytes opens the
    // file in binary mode, so both are seen.
    std::string crlf;
    for (const char c : expected)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    expected = crlf;
#endif
    EXPECT_EQ(read_bytes(file), expected);
}

TEST_F(SettingsFile, StoringAProfileWritesExactlyTheNineteenKeys)
{
    auto store = store_reading(R"({"profiles": {"P": {"colour": "red", "a1_y_min": "90", "use_area2": true}},)"
                               R"( "last_used": "P"})");
    // Keys missing from the record take the defaults, and the unknown "colour" has no effect on
    // the profile.
    Profile expected;
    expected.a1_y_min = "90";
    expected.use_area2 = true;
    EXPECT_EQ(store->profile("P"), expected);
    // The raw record is kept as read until the profile is stored.
    EXPECT_TRUE(store->profiles().at("P").contains("colour"));

    // Reading and storing the same profile rebuilds its record from the known fields, which is
    // what drops "colour".
    store->store_profile("P", store->profile("P"));
    ASSERT_EQ(save(*store), SAVED_LINE);
    const Json record = saved_json().at("profiles").at("P");
    // Stops the test on a wrong count, since the loop below indexes the keys by field number.
    ASSERT_EQ(keys_of(record).size(), korvane::PROFILE_FIELDS.size());
    for (std::size_t i = 0; i < korvane::PROFILE_FIELDS.size(); ++i)
        EXPECT_EQ(keys_of(record)[i], korvane::PROFILE_FIELDS[i].key);
    EXPECT_EQ(korvane::profile_from_record(record), expected);
}

TEST_F(SettingsFile, OtherTopLevelKeysSurviveInTheirPlaces)
{
    struct Case {
        std::string content;
        std::vector<std::string> saved_keys;
    };
    // In the first case "last_used" stands between other keys and must stay there; in the second
    // it is absent, so saving appends it after "extra".
    const Case cases[] = {
        {R"({"version": 3, "profiles": {"P": {}}, "ui": {"zoom": 1.5, "list": [1, "x"]},)"
         R"( "last_used": "P", "tail": null})",
         {"version", "profiles", "ui", "last_used", "tail"}},
        {R"({"profiles": {"P": {}}, "extra": "kept"})", {"profiles", "extra", "last_used"}},
    };
    for (const Case& c : cases) {
        auto store = store_reading(c.content);
        store->store_profile("Q", Profile{});
        // Saving twice shows that a repeated save neither moves nor duplicates keys.
        for (int i = 0; i < 2; ++i)
            ASSERT_EQ(save(*store), SAVED_LINE);

        Json expected = Json::parse(c.content);
        expected["profiles"]["Q"] = korvane::profile_to_record(Profile{});
        // In the second case no name was given, so "P", the first profile, becomes the saved one.
        expected["last_used"] = "P";
        const Json saved = saved_json();
        EXPECT_EQ(keys_of(saved), c.saved_keys) << c.content;
        EXPECT_EQ(saved, expected) << c.content;
    }
}

TEST_F(SettingsFile, ALastUsedNameWithoutProfileStaysCurrentAndIsAddedAtTheEnd)
{
    auto store = store_reading(R"({"profiles": {"A": {"prefixes": "A"}, "B": {}}, "last_used": "幻"})");
    EXPECT_EQ(store->current_profile_name(), "幻");
    EXPECT_FALSE(store->has_profile("幻"));
    EXPECT_EQ(store->profile("幻"), Profile{});

    // Storing under the current name creates the missing profile, after "A" and "B".
    store->store_profile(store->current_profile_name(), sample_profile());
    ASSERT_EQ(save(*store), SAVED_LINE);
    const Json saved = saved_json();
    EXPECT_EQ(keys_of(saved.at("profiles")), (std::vector<std::string>{"A", "B", "幻"}));
    EXPECT_EQ(saved.at("last_used"), "幻");
}

TEST_F(SettingsFile, WithoutUsableLastUsedTheFirstProfileIsCurrent)
{
    struct Case {
        std::string content;
        std::string current;
    };
    // "B" is listed before "A" so that picking the first by position gives "B", while picking by
    // sorted name would give "A".
    const Case cases[] = {
        {R"({"profiles": {"B": {}, "A": {}}})", "B"},
        {R"({"profiles": {"B": {}, "A": {}}, "last_used": 5})", "B"},
        {R"({"profiles": {"B": {}, "A": {}}, "last_used": null})", "B"},
        {R"({"profiles": {}})", DEFAULT_NAME},
        // A byte-order mark some editors add is no reason to drop the settings.
        {"\xEF\xBB\xBF{\"profiles\": {\"B\": {}}}", "B"},
    };
    for (const Case& c : cases) {
        auto store = store_reading(c.content);
        EXPECT_EQ(store->current_profile_name(), c.current) << c.content;
        // The fallback name is only an answer to the query: loading must not write it into the
        // settings, nor add a default profile to an empty "profiles".
        EXPECT_EQ(store->settings(), Json::parse(c.content)) << c.content;
        ASSERT_EQ(save(*store), SAVED_LINE);
        // A usable file is no damaged one: it is replaced without a backup.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    }
}

TEST_F(SettingsFile, ProfilesAreStoredInPlaceAndDeletedInOrder)
{
    auto store = loaded_store();
    // Compares addresses, not contents: profiles() has to refer to the object inside settings(),
    // so that the two cannot drift apart.
    EXPECT_EQ(&store->profiles(), &store->settings().at("profiles"));
    store->store_profile("A", Profile{});
    store->store_profile("B", Profile{});
    store->store_profile("C", Profile{});
    store->store_profile("A", sample_profile());
    EXPECT_EQ(store->profile_names(), (std::vector<std::string>{DEFAULT_NAME, "A", "B", "C"}));
    EXPECT_EQ(store->profile("A"), sample_profile());

    store->delete_profile("B");
    // Deleting an unknown name must neither throw nor disturb the others.
    store->delete_profile("not there");
    EXPECT_EQ(store->profile_names(), (std::vector<std::string>{DEFAULT_NAME, "A", "C"}));
    EXPECT_TRUE(store->has_profile("C"));
    EXPECT_FALSE(store->has_profile("B"));
    EXPECT_FALSE(store->has_profile("c")); // names compare exactly
}

TEST_F(SettingsFile, AFailedWriteIsReportedOnlyOnStandardOutput)
{
    struct Case {
        const char* what;
        bool parent_is_file;
    };
    for (const Case c : {Case{"parent is a file", true}, Case{"parent is missing", false}}) {
        const fs::path parent = dir.path() / "parent";
        // Clears the plain file left by the first case; otherwise the second would not have a
        // missing parent.
        fs::remove_all(parent);
        if (c.parent_is_file)
            write_bytes(parent, "not a folder");
        SettingsStore store(parent / "korvane_settings.json");
        store.load_settings();
        store.store_profile("新規", sample_profile());
        store.set_current_profile_name("新規");
        // A copy taken before the save, to show that a failed write leaves the settings in memory
        // as they were.
        const Json before = store.settings();

        std::string printed;
        EXPECT_NO_THROW(printed = save(store)) << c.what;
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(printed.rfind(FAILED_PREFIX, 0), 0u) << printed;
        EXPECT_NE(printed.find(parent.string()), std::string::npos) << printed;
        EXPECT_EQ(printed.back(), '\n');
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1);
        EXPECT_EQ(store.settings(), before) << c.what;
        EXPECT_EQ(store.current_profile_name(), "新規");
        EXPECT_EQ(store.profile("新規"), sample_profile());
    }
}

TEST_F(SettingsFile, AFileReachedThroughALinkIsWrittenThereAndTheLinkStays)
{
#ifdef _WIN32
    GTEST_SKIP() << "MinGW's C++ library makes no symbolic links";
#endif
    // As a settings file kept on a shared drive is reached.
    fs::create_directory(dir.path() / "shared");
    const fs::path target = dir.path() / "shared" / "site.json";
    write_bytes(target, R"({"profiles": {"A": {}}, "last_used": "A"})");
    fs::create_symlink(target, file);
    // Permissions set by hand, so that a save which made a new file with default ones would be
    // noticed below.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    const auto store = loaded_store();
    store->store_profile("A", sample_profile());
    ASSERT_EQ(save(*store), SAVED_LINE);

    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(fs::read_symlink(file), target);
    EXPECT_EQ(saved_json().at("profiles").at("A"), korvane::profile_to_record(sample_profile()));
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // One entry means that no temporary or backup file stays beside the target.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "shared"), fs::directory_iterator()), 1);
}

TEST_F(SettingsFile, AReadOnlyFileIsNotReplaced)
{
    const std::string content = R"({"profiles": {"A": {}}, "last_used": "A"})";
    write_bytes(file, content);
    // Done after the content is written, and before the load, which needs read access only.
    fs::permissions(file, fs::perms::owner_read);
    const auto store = loaded_store();
    store->store_profile("B", sample_profile());
    const std::string printed = save(*store);
    EXPECT_EQ(printed.rfind(FAILED_PREFIX, 0), 0u) << printed;
    // The reason given must say that the file is read-only.
    EXPECT_NE(printed.find("読み取り専用"), std::string::npos) << printed;
    EXPECT_EQ(read_bytes(file), content);
}
