// Damaged variants of the sample drawing, each read in a child process with a time
// limit: every one must end with the right rows, fewer rows of the right kind, or a clear
// error; never a crash or a hang.

#include "fixtures/drawing.h"
#include "fixtures/drawing_set.h"
#include "fixtures/empty_pdf.h"
#include "fixtures/sample_settings.h"
#include "settings/profile_json.h"
#include "tests/robustness/child_process.h"
#include "tests/robustness/readers.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

// Sets how strictly the engine's result is judged. The test of the other readers only asks whether
// the value is sample_rows, because then none of them may report an error.
enum class Expect {
    sample_rows, ///< exactly the sample's rows: the damage is repaired or harmless
    some_rows, ///< rows of the sample's addresses only, or a clear error
    no_rows, ///< opens, finds nothing
    error, ///< a clear error naming `error_part`
};

// `make` receives the undamaged sample and the test's temporary folder, and returns the bytes to
// read. It may ignore the sample or leave helper files in the folder, as long as it returns the
// whole damaged file. `error_part` is looked at only with Expect::error.
struct DamageCase {
    std::string name;
    std::function<std::string(const std::string& sample, const fs::path& dir)> make;
    Expect expect;
    std::string error_part = {};
};

std::string sample_bytes()
{
    return read_bytes(fs::path(KORVANE_SOURCE_DIR) / "samples/panel_sample.pdf");
}

Profile sample_profile()
{
    const Json settings = Json::parse(sample_settings_json());
    return profile_from_record(settings.at("profiles").at(sample_profile_name));
}

// Builds the expected rows by merging the fixture's comments into a CommentMap and ordering them
// with ordered_rows. The result is an array of [address, comment] pairs, the shape that the "rows"
// of a reading are compared with.
json sample_rows()
{
    CommentMap map;
    for (const auto& [address, comment] : expected_comments(sample_options()))
        map.merge(address, comment);
    json rows = json::array();
    for (const auto& row : ordered_rows(map))
        rows.push_back({row.Address, row.Comment});
    return rows;
}

// A size beyond the end returns the bytes whole.
std::string truncated(const std::string& bytes, std::size_t size)
{
    return bytes.substr(0, std::min(size, bytes.size()));
}

// Takes a copy, so the caller's bytes stay intact. The bytes must not be empty, since the highest
// position is size() - 1. A fixed seed makes a failing case repeatable.
std::string flipped(std::string bytes, int flips, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> where(0, bytes.size() - 1);
    // The mask starts at 1 because XOR with 0 would leave the byte as it was. A position can still
    // be drawn twice, so `flips` is the upper limit of changed bytes, not their exact number.
    std::uniform_int_distribution<int> mask(1, 255);
    for (int i = 0; i < flips; ++i)
        bytes[where(random)] ^= static_cast<char>(mask(random));
    return bytes;
}

// The bytes from the cross-reference table up to (not including) `until`, taken out.
std::string without_xref(const std::string& bytes, const std::string& until)
{
    // The leading newline keeps the search from stopping at the "xref" inside "startxref". The
    // newline itself stays in the result, hence from + 1 below.
    const std::size_t from = bytes.rfind("\nxref");
    // With "trailer" the trailer and the startxref line survive, but there is no table left to
    // point to. An empty `until` cuts through to the end of the file, so those go as well.
    const std::size_t to = until.empty() ? bytes.size() : bytes.find(until, from);
    return bytes.substr(0, from + 1) + bytes.substr(to);
}

std::string with_startxref(const std::string& bytes, const std::string& offset)
{
    // Skips the keyword and its newline, so only the number's line is replaced:
    // "startxref\n1234\n" with "-5" becomes "startxref\n-5\n". Nothing before the number moves, so
    // the offsets in the table stay right.
    const std::size_t at = bytes.rfind("startxref") + std::string("startxref\n").size();
    const std::size_t end = bytes.find('\n', at);
    return bytes.substr(0, at) + offset + bytes.substr(end);
}

// mutool rewrites the sample with the given encryption options.
std::string encrypted(const std::string& sample, const fs::path& dir, const std::string& options)
{
    const fs::path in = dir / "plain.pdf";
    const fs::path out = dir / "encrypted.pdf";
    write_bytes(in, sample);
    const std::string command =
        "mutool clean " + options + " '" + in.string() + "' '" + out.string() + "' >/dev/null 2>&1";
    // The command's output is discarded, so the exit status is the only sign of failure. Throwing
    // fails the test here instead of letting it go on without a properly encrypted file.
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("mutool failed: " + command);
    return read_bytes(out);
}

// The sample's pages with one of them 50 000 points wide, its content where it was.
std::string with_wide_page(const fs::path& dir)
{
    std::vector<PageSpec> pages = make_drawing_set(sample_options());
    // Index 1 is the second page; at() throws if the drawing set has fewer than two.
    pages.at(1).width = 50000;
    const fs::path out = dir / "wide.pdf";
    write_drawing(out, pages);
    return read_bytes(out);
}

// Only describes the damage; each `make` runs later, inside its test. The lambdas built in loops
// therefore capture their numbers by value, as the loop variables are gone by then.
std::vector<DamageCase> damage_cases()
{
    std::vector<DamageCase> cases = {
        {"Intact", [](const std::string& s, const fs::path&) { return s; }, Expect::sample_rows},
        {"Empty", [](const std::string&, const fs::path&) { return std::string(); }, Expect::error, "空"},
        {"NotAPdf", [](const std::string&, const fs::path&) { return std::string("Korvane\n"); }, Expect::error,
         "PDFを開けません"},
        {"HeaderThenNoise",
         [](const std::string&, const fs::path&) { return "%PDF-1.7\n" + flipped(std::string(4096, 'x'), 4096, 9); },
         Expect::some_rows},
        {"XrefRemoved", [](const std::string& s, const fs::path&) { return without_xref(s, "trailer"); },
         Expect::sample_rows},
        {"XrefAndTrailerRemoved", [](const std::string& s, const fs::path&) { return without_xref(s, ""); },
         Expect::sample_rows},
        {"StartxrefWrong", [](const std::string& s, const fs::path&) { return with_startxref(s, "999999"); },
         Expect::sample_rows},
        {"StartxrefNegative", [](const std::string& s, const fs::path&) { return with_startxref(s, "-5"); },
         Expect::sample_rows},
        {"ZeroPages", [](const std::string&, const fs::path&) { return empty_pdf(); }, Expect::no_rows},
        {"PasswordProtected",
         [](const std::string& s, const fs::path& d) { return encrypted(s, d, "-E aes-256 -U pw -O owner"); },
         Expect::error, "パスワード"},
        {"EmptyUserPasswordAes",
         [](const std::string& s, const fs::path& d) { return encrypted(s, d, "-E aes-256 -O owner"); },
         Expect::sample_rows},
        {"EmptyUserPasswordRc4",
         [](const std::string& s, const fs::path& d) { return encrypted(s, d, "-E rc4-40 -O owner"); },
         Expect::sample_rows},
        {"PageFiftyThousandPointsWide", [](const std::string&, const fs::path& d) { return with_wide_page(d); },
         Expect::sample_rows},
    };
    // Cuts near the start, at every sixteenth of the file and in the trailer.
    for (const std::size_t at : {1, 9, 100, 1000, 5000})
        cases.push_back({"TruncatedAt" + std::to_string(at),
                         [at](const std::string& s, const fs::path&) { return truncated(s, at); }, Expect::some_rows});
    // Multiplying before dividing keeps the cut close to the true fraction: for 1000 bytes, 3
    // sixteenths gives 3000 / 16 = 187, while 1000 / 16 * 3 would give 186. The loop stops at 15
    // because 16 would be the whole file.
    for (int sixteenth = 1; sixteenth < 16; ++sixteenth)
        cases.push_back(
            {"TruncatedAtSixteenth" + std::to_string(sixteenth),
             [sixteenth](const std::string& s, const fs::path&) { return truncated(s, s.size() * sixteenth / 16); },
             Expect::some_rows});
    for (const std::size_t from_end : {300, 40, 10, 1})
        cases.push_back(
            {"TruncatedBeforeEndBy" + std::to_string(from_end),
             [from_end](const std::string& s, const fs::path&) { return truncated(s, s.size() - from_end); },
             Expect::some_rows});
    // Five amounts of damage with three seeds each give 15 cases. Both numbers are in the name, so
    // a failure tells how to rebuild its file.
    for (const int flips : {1, 4, 16, 64, 512})
        for (const unsigned seed : {1u, 2u, 3u})
            cases.push_back({"Flipped" + std::to_string(flips) + "BytesSeed" + std::to_string(seed),
                             [flips, seed](const std::string& s, const fs::path&) { return flipped(s, flips, seed); },
                             Expect::some_rows});
    return cases;
}

class DamagedSample : public testing::TestWithParam<DamageCase> {
protected:
    // GoogleTest creates a new fixture object for each test, so files written by one case never
    // meet those of another.
    TempDir dir;
};

// An empty `part` is found in any text, so it demands only that some message is there. The ASSERT
// leaves this function alone; the calling test carries on.
void expect_clear_error(const json& result, const std::string& part)
{
    ASSERT_TRUE(result.contains("error")) << result.dump();
    const std::string message = result.at("error");
    EXPECT_FALSE(message.empty());
    EXPECT_NE(message.find(part), std::string::npos) << message;
}

// Holds addresses without their comments, so a comment shortened by damage does not fail a
// some_rows case.
std::set<std::string> sample_addresses()
{
    std::set<std::string> addresses;
    for (const auto& row : sample_rows())
        addresses.insert(row.at(0).get<std::string>());
    return addresses;
}

} // namespace

TEST_P(DamagedSample, EndsWithTheRightRowsOrAClearError)
{
    const DamageCase& c = GetParam();
    const fs::path pdf = dir.path() / "case.pdf";
    // The damaged file is made in the parent process, so the time mutool takes does not count
    // towards the child's limit.
    write_bytes(pdf, c.make(sample_bytes(), dir.path()));

    // The result crosses the process boundary as text, so the child dumps its JSON and the parent
    // parses it again.
    const ChildOutcome outcome = run_in_child(
        [&] { return read_with_engine(sample_profile(), pdf, dir.path() / "case_LIST.xlsx").dump(); }, HANG_LIMIT);
    ASSERT_EQ(outcome.end, ChildOutcome::End::returned) << describe(outcome.end) << ": " << outcome.text;
    const json result = json::parse(outcome.text);

    switch (c.expect) {
    case Expect::sample_rows:
        ASSERT_TRUE(result.contains("rows")) << result.dump();
        // Compares addresses, comments and order alike.
        EXPECT_EQ(result.at("rows"), sample_rows());
        break;
    case Expect::no_rows:
        ASSERT_TRUE(result.contains("rows")) << result.dump();
        EXPECT_TRUE(result.at("rows").empty());
        break;
    case Expect::error:
        expect_clear_error(result, c.error_part);
        break;
    case Expect::some_rows:
        if (result.contains("error")) {
            expect_clear_error(result, "");
            break;
        }
        // Damage loses pages or text; it never makes up an address.
        for (const auto& row : result.at("rows"))
            EXPECT_TRUE(sample_addresses().contains(row.at(0).get<std::string>())) << row.dump();
        break;
    }
    // A some_rows case passes with rows or with an error, so the report records which of them it
    // was.
    RecordProperty("outcome", result.contains("error") ? "error: " + result.at("error").get<std::string>()
                                                       : std::to_string(result.at("rows").size()) + " rows");
}

TEST_P(DamagedSample, OtherReadersEndWithAResultOrAClearError)
{
    const fs::path pdf = dir.path() / "case.pdf";
    write_bytes(pdf, GetParam().make(sample_bytes(), dir.path()));
    for (const NamedReader& reader : other_readers()) {
        const ChildOutcome outcome = run_in_child([&] { return reader.read(pdf).dump(); }, HANG_LIMIT);
        // The first reader that crashes or hangs ends the test, and the readers after it are not
        // tried.
        ASSERT_EQ(outcome.end, ChildOutcome::End::returned)
            << reader.name << " " << describe(outcome.end) << ": " << outcome.text;
        const json result = json::parse(outcome.text);
        // A "fault" fails whatever the case expects, whereas an "error" is acceptable unless the
        // sample's rows should come out. The rows themselves are not compared here.
        EXPECT_FALSE(result.contains("fault")) << reader.name << ": " << result.dump();
        if (GetParam().expect == Expect::sample_rows) {
            EXPECT_FALSE(result.contains("error")) << reader.name << ": " << result.dump();
        }
    }
}

// The case's name becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedSample, testing::ValuesIn(damage_cases()),
                         [](const auto& info) { return info.param.name; });

} // namespace korvane::test
