/*
 * Checks how a Profile turns into a JSON record and back. PROFILE_FIELDS supplies the keys and
 * their order, and the tests hold it against a list written out by hand, so a change to the table
 * alone fails. Writing is checked with the defaults and with a profile whose text members hold
 * their own keys. Reading is checked with partial records, with values of other JSON kinds and
 * with records that are no object; what cannot be used falls back to the default and raises no
 * error.
 */
#include "settings/profile_json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using korvane::Json;
using korvane::Profile;
using korvane::PROFILE_FIELDS;
using korvane::profile_from_record;
using korvane::profile_to_record;

namespace {

std::vector<std::string> field_keys()
{
    // The keys keep the table's order, which the order test below relies on.
    std::vector<std::string> keys;
    for (const auto& field : PROFILE_FIELDS)
        keys.emplace_back(field.key);
    return keys;
}

// Every text member holds its own key, so a member written under the wrong key shows.
Profile profile_named_after_keys()
{
    Profile p;
    p.prefixes = "prefixes";
    p.noise_threshold = "noise_threshold";
    p.a1_addr_min = "a1_addr_min";
    p.a1_addr_max = "a1_addr_max";
    p.a1_comm_min = "a1_comm_min";
    p.a1_comm_max = "a1_comm_max";
    p.a1_y_min = "a1_y_min";
    p.a1_y_max = "a1_y_max";
    p.a1_y_tol_up = "a1_y_tol_up";
    p.a1_y_tol = "a1_y_tol";
    // The one flag cannot hold its key as text, so it takes true, the opposite of its default; if
    // it were lost on the way, it would come back false.
    p.use_area2 = true;
    p.a2_addr_min = "a2_addr_min";
    p.a2_addr_max = "a2_addr_max";
    p.a2_comm_min = "a2_comm_min";
    p.a2_comm_max = "a2_comm_max";
    p.a2_y_min = "a2_y_min";
    p.a2_y_max = "a2_y_max";
    p.a2_y_tol_up = "a2_y_tol_up";
    p.a2_y_tol = "a2_y_tol";
    return p;
}

} // namespace

TEST(ProfileRecord, HasTheNineteenKeysInFileOrder)
{
    const std::vector<std::string> expected = {
        "prefixes",    "noise_threshold", "a1_addr_min", "a1_addr_max", "a1_comm_min", "a1_comm_max", "a1_y_min",
        "a1_y_max",    "a1_y_tol_up",     "a1_y_tol",    "use_area2",   "a2_addr_min", "a2_addr_max", "a2_comm_min",
        "a2_comm_max", "a2_y_min",        "a2_y_max",    "a2_y_tol_up", "a2_y_tol"};
    EXPECT_EQ(field_keys(), expected);

    // The keys are compared in the order items() gives them, so a record that sorted its keys
    // would begin with a1_addr_max and fail.
    const Json record = profile_to_record(Profile{});
    std::vector<std::string> written;
    for (const auto& item : record.items())
        written.push_back(item.key());
    EXPECT_EQ(written, expected);
}

TEST(ProfileRecord, DefaultsAreWrittenAsText)
{
    // The numbers are JSON text: "340" and 340 are different values to the comparison. The second
    // area's bounds start empty, but its two tolerances already hold "10" and "25".
    const Json expected = Json::parse(R"({
        "prefixes": "X, Y, R, M, D, B, L", "noise_threshold": "80",
        "a1_addr_min": "340", "a1_addr_max": "450", "a1_comm_min": "460", "a1_comm_max": "850",
        "a1_y_min": "85", "a1_y_max": "755", "a1_y_tol_up": "10", "a1_y_tol": "25",
        "use_area2": false,
        "a2_addr_min": "", "a2_addr_max": "", "a2_comm_min": "", "a2_comm_max": "",
        "a2_y_min": "", "a2_y_max": "", "a2_y_tol_up": "10", "a2_y_tol": "25"})");
    EXPECT_EQ(profile_to_record(Profile{}), expected);
}

TEST(ProfileRecord, EachMemberGoesUnderItsOwnKeyAndComesBack)
{
    const Profile profile = profile_named_after_keys();
    const Json record = profile_to_record(profile);
    // The round trip below cannot see two members swapped in the table, since writing and reading
    // would swap them alike. Looking at each key in the record does: a1_y_min written under
    // "a1_y_max" would show the wrong text.
    for (const std::string& key : field_keys()) {
        if (key == "use_area2")
            EXPECT_EQ(record.at("use_area2"), Json(true));
        else
            EXPECT_EQ(record.at(key), Json(key)) << key;
    }
    EXPECT_EQ(profile_from_record(record), profile);
}

TEST(ProfileRecord, MissingKeysTakeTheDefaultsAndOtherMembersAreIgnored)
{
    // Text is taken as it stands: the spaces around 7 stay, and "abc" is accepted for a tolerance.
    // The unknown "colour" leaves no trace in the profile.
    const Json record = {{"a1_y_min", "  7 "}, {"colour", "red"}, {"a2_y_tol", "abc"}};
    Profile expected;
    expected.a1_y_min = "  7 ";
    expected.a2_y_tol = "abc";
    EXPECT_EQ(profile_from_record(record), expected);
}

struct TextValueCase {
    const char* name;
    Json value;
    std::string expected; // the text read for a1_addr_min; "340" is its default
};

class ProfileTextValue : public testing::TestWithParam<TextValueCase> { };

TEST_P(ProfileTextValue, IsReadAsText)
{
    // The record holds a single key, so a value that cannot be read shows as the default "340".
    const Json record = {{"a1_addr_min", GetParam().value}};
    EXPECT_EQ(profile_from_record(record).a1_addr_min, GetParam().expected);
}

// Numbers and booleans are read as their JSON text, so 80 gives "80" and true gives "true". Null,
// arrays and objects give the default. An empty string is a value of its own and does not fall
// back to "340".
INSTANTIATE_TEST_SUITE_P(Cases, ProfileTextValue,
                         testing::Values(TextValueCase{"String", "1,5 mm", "1,5 mm"},
                                         TextValueCase{"EmptyString", "", ""}, TextValueCase{"Integer", 80, "80"},
                                         TextValueCase{"Negative", -12, "-12"}, TextValueCase{"Fraction", 1.5, "1.5"},
                                         TextValueCase{"Boolean", true, "true"}, TextValueCase{"Null", nullptr, "340"},
                                         TextValueCase{"Array", Json::array({1, 2}), "340"},
                                         TextValueCase{"Object", Json::object({{"v", "1"}}), "340"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FlagCase {
    const char* name;
    Json value;
    bool expected;
};

class ProfileUseArea2 : public testing::TestWithParam<FlagCase> { };

TEST_P(ProfileUseArea2, IsReadOnlyFromABoolean)
{
    const Json record = {{"use_area2", GetParam().value}};
    EXPECT_EQ(profile_from_record(record).use_area2, GetParam().expected);
}

// The text "true" and the number 1 must both give false, the default, so nothing but a JSON
// boolean can switch the second area on.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileUseArea2,
                         testing::Values(FlagCase{"True", true, true}, FlagCase{"False", false, false},
                                         FlagCase{"TextTrue", "true", false}, FlagCase{"One", 1, false},
                                         FlagCase{"Null", nullptr, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileRecord, ARecordThatIsNoObjectGivesAllDefaults)
{
    // The four records are null, a text, an array and a number. The array holds a key and a value
    // side by side, yet must not be read as a member.
    for (const Json& record : {Json(), Json("prefixes"), Json::array({"prefixes", "X"}), Json(3)})
        EXPECT_EQ(profile_from_record(record), Profile{}) << record.dump();
}
