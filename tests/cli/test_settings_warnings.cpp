/*
 * Checks the warning lines that settings_warnings returns for stored values that are read other
 * than as they are written. Each case places one record in profile "A" of a fresh settings file,
 * loads it through a SettingsStore and compares the whole list, so the number and order of the
 * lines count as well as their text. A separate test covers the name of the profile rather than
 * its values.
 */
#include "cli/settings_warnings.h"

#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvane::test {
namespace {

struct WarningCase {
    const char* name;
    // Pasted into the file as it stands, so it has to be a complete JSON object.
    std::string record; // the stored record of profile "A"
    std::vector<std::string> problems; // each warning between the key and the file
};

// An empty text and a number with spaces around it bring no warning. Lines need not follow the
// record: a1_y_tol_up is written before noise_threshold but warned of after it. 1e999 is beyond
// the range of a double, hence inf. A bad a2_ value counts only while use_area2 is true.
const WarningCase CASES[] = {
    {"SoundValues", R"({"prefixes": "X", "use_area2": true, "a2_addr_min": "", "a1_y_min": " 12 "})", {}},
    {"UseArea2NotABoolean",
     R"({"use_area2": 1})",
     {"use_area2 の値 1 は true でも false でもないため、false を使います"}},
    {"TextKeyHoldingABoolean",
     R"({"prefixes": true})",
     {"prefixes の値 true は文字列ではないため、\"true\" として使います"}},
    {"TextKeyHoldingAnArray",
     R"({"a1_y_max": [755]})",
     {"a1_y_max の値 [755] は文字列ではないため、既定の \"755\" を使います"}},
    {"NumberBeyondDouble",
     R"({"a1_comm_max": "1e999"})",
     {"a1_comm_max の値 \"1e999\" は有限の数ではありません (inf として使います)"}},
    {"NotANumberFallsBackToTheFieldsDefault",
     R"({"a1_y_tol_up": "ten", "noise_threshold": "NaN"})",
     {"noise_threshold の値 \"NaN\" は数として読めないため、80 を使います",
      "a1_y_tol_up の値 \"ten\" は数として読めないため、10 を使います"}},
    {"AreaTwoOnlyWhileItIsScanned", R"({"a2_y_min": "abc"})", {}},
    {"AreaTwoWhileItIsScanned",
     R"({"use_area2": true, "a2_y_tol": "x"})",
     {"a2_y_tol の値 \"x\" は数として読めないため、25 を使います"}},
};

void PrintTo(const WarningCase& c, std::ostream* out)
{
    *out << c.name;
}

class SettingsWarnings : public testing::TestWithParam<WarningCase> { };

TEST_P(SettingsWarnings, OneLinePerValueReadOtherThanWritten)
{
    TempDir dir;
    const auto file = dir.path() / "s.json";
    write_bytes(file, R"({"profiles": {"A": )" + GetParam().record + R"(}, "last_used": "A"})");
    SettingsStore store(file);
    store.load_settings();
    ASSERT_FALSE(store.file_unusable());

    std::vector<std::string> expected;
    for (const auto& problem : GetParam().problems)
        expected.push_back("警告: プロファイル \"A\" の " + problem + " (設定ファイル: " + file.string() + ")");
    EXPECT_EQ(settings_warnings(store, "A", false), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsWarnings, testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsWarningsOfTheName, OnlyALastUsedWithoutProfileIsWarnedOf)
{
    TempDir dir;
    const auto file = dir.path() / "s.json";
    write_bytes(file, R"({"profiles": {"A": {}}, "last_used": "Z"})");
    SettingsStore store(file);
    store.load_settings();
    // The last argument says whether the name came from the command line; here Z came from
    // last_used.
    EXPECT_EQ(settings_warnings(store, "Z", false),
              std::vector<std::string>{"警告: last_used の \"Z\" という名前のプロファイルはないため、既定値を使います "
                                       "(設定ファイル: "
                                       + file.string() + ")"});
    // A name given on the command line that is not there is an error, not a warning.
    EXPECT_TRUE(settings_warnings(store, "Y", true).empty());
}

} // namespace
} // namespace korvane::test
