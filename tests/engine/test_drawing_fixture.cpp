// The drawing generator is the oracle of the end-to-end tests and benchmarks, so its PDFs
// and its expected results are checked here against the plans they come from.

#include "fixtures/comment_vocabulary.h"
#include "fixtures/drawing.h"
#include "fixtures/drawing_set.h"
#include "fixtures/sample_settings.h"

#include <gtest/gtest.h>
#include <re2/re2.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvane {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps every byte in place, which the cross-reference offset below depends on. A file
// that cannot be opened gives an empty string, so the caller's own checks fail.
std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// PDF files are bytes, not UTF-8 text.
std::unique_ptr<RE2> bytes_pattern(const std::string& pattern)
{
    RE2::Options options;
    // In Latin-1 every byte is one character, so bytes that are not valid UTF-8 cannot upset the
    // match.
    options.set_encoding(RE2::Options::EncodingLatin1);
    return std::make_unique<RE2>(pattern, options);
}

// Each match is consumed before the next search, so matches never overlap. The pattern must not be
// able to match empty text, because the rest would then never get shorter and the loop would not
// end.
int count_matches(const std::string& text, const std::string& pattern)
{
    int count = 0;
    re2::StringPiece rest(text);
    const auto compiled = bytes_pattern(pattern);
    while (RE2::FindAndConsume(&rest, *compiled))
        ++count;
    return count;
}

// Splits valid UTF-8 into one string per code point: a byte of the form 10xxxxxx is joined to the
// point before it, any other starts a new one. "ポA" is four bytes and gives two entries. The text
// must not begin with a continuation byte, since there would be no entry to add it to.
std::vector<std::string> code_points(const std::string& text)
{
    std::vector<std::string> points;
    for (unsigned char byte : text)
        if ((byte & 0xC0) != 0x80)
            points.emplace_back(1, static_cast<char>(byte));
        else
            points.back() += static_cast<char>(byte);
    return points;
}

class DrawingPages : public ::testing::TestWithParam<int> { };

TEST_P(DrawingPages, WritesAPdfWithThePagesAsked)
{
    const int pages = GetParam();
    const fs::path path = fs::path(::testing::TempDir()) / ("drawing_" + std::to_string(pages) + ".pdf");
    write_drawing(path, make_drawing_set({.pages = pages, .rows = 10, .seed = 7}));
    const std::string pdf = read_file(path);
    ASSERT_TRUE(pdf.starts_with("%PDF-"));
    // The character after Page must not be an s, or the /Pages tree node would be counted as a
    // page.
    EXPECT_EQ(count_matches(pdf, "/Type\\s*/Page[^s]"), pages);
    // The word boundary keeps a count of 1 from matching 10 or 12.
    EXPECT_EQ(count_matches(pdf, "/Count " + std::to_string(pages) + "\\b"), 1);
    // The cross-reference offset must point at the table for readers to open the file.
    std::size_t start = 0;
    // The pattern is tied to the end of the file, so the offset is the one a reader starts from.
    ASSERT_TRUE(RE2::PartialMatch(pdf, *bytes_pattern("startxref\\s+(\\d+)\\s+%%EOF\\s*$"), &start));
    EXPECT_EQ(pdf.compare(start, 4, "xref"), 0);
}

// Zero is included because an empty drawing must still be a well-formed PDF with a count of 0.
INSTANTIATE_TEST_SUITE_P(Counts, DrawingPages, ::testing::Values(0, 1, 3));

TEST(DrawingFixture, UnwritablePathThrows)
{
    EXPECT_THROW(write_drawing("/nonexistent-dir/x.pdf", {PageSpec{}}), std::runtime_error);
}

TEST(DrawingFixture, RowsOutOfRangeAreRefused)
{
    EXPECT_THROW(plan_drawing_set({.pages = 2, .rows = 29}), std::invalid_argument);
    EXPECT_THROW(plan_drawing_set({.pages = 2, .rows = 0}), std::invalid_argument);
}

// Works the expected result out a second time from the plan: gather the comments of each address
// from the list sheets in page order, then take the longest. Addresses on other kinds of sheet are
// kept apart and must not turn up in the result.
TEST(DrawingFixture, ExpectedHoldsQualifyingPagesWithTheLongestComment)
{
    const auto sheets = plan_drawing_set({.pages = 21, .seed = 3});
    std::map<std::string, std::vector<std::string>> seen; // comments of qualifying pages
    std::map<std::string, int> skipped;
    for (const SheetPlan& sheet : sheets) {
        for (const auto& rows : sheet.areas)
            for (const ListRow& row : rows) {
                if (sheet.kind == SheetKind::list)
                    seen[row.address].push_back(joined_comment(row));
                else
                    ++skipped[row.address];
            }
    }
    const ExpectedComments expected = expected_comments(sheets);
    std::map<std::string, std::string> result(expected.begin(), expected.end());
    // Building the map drops repeated addresses, so a smaller size than the source means one was
    // listed twice.
    ASSERT_EQ(result.size(), expected.size()) << "an address appears twice";
    ASSERT_EQ(result.size(), seen.size());
    int lengths_differ = 0;
    for (const auto& [address, comments] : seen) {
        ASSERT_TRUE(result.contains(address)) << address;
        // Only a strictly longer comment moves the pointer, so the first of equal length stays,
        // the same tie rule CommentMap follows.
        const std::string* longest = &comments.front();
        for (const std::string& comment : comments)
            if (code_points(comment).size() > code_points(*longest).size())
                longest = &comment;
        EXPECT_EQ(result[address], *longest) << address;
        // Adds one for each address whose first comment is not its longest. If the total were 0,
        // taking the first comment every time would pass as well, and the rule would go untested.
        lengths_differ += code_points(*longest).size() != code_points(comments.front()).size();
    }
    EXPECT_GT(lengths_differ, 0) << "no address was listed again with a longer comment";
    EXPECT_FALSE(skipped.empty());
    for (const auto& [address, count] : skipped)
        EXPECT_FALSE(result.contains(address)) << address << " stands only on a cover or notes page";
}

TEST(DrawingFixture, ListedOnGivesEachAddressItsPagesAndAsManyComments)
{
    constexpr int LISTED_ON = 6;
    // This makes 15 pages for groups of six; the three spare ones leave room for sheets that are
    // not lists, so two full groups remain.
    const auto sheets = plan_drawing_set({.pages = 2 * LISTED_ON + 3, .seed = 5, .listed_on = LISTED_ON});
    std::vector<const SheetPlan*> lists;
    for (const SheetPlan& sheet : sheets)
        if (sheet.kind == SheetKind::list)
            lists.push_back(&sheet);
    ASSERT_GE(lists.size(), 2u * LISTED_ON);
    // Each run of six list pages in a row must repeat the same addresses in the same cells. The
    // condition skips an incomplete group at the end.
    for (std::size_t group = 0; group + LISTED_ON <= lists.size(); group += LISTED_ON) {
        const SheetPlan& first = *lists[group];
        for (std::size_t area = 0; area < first.areas.size(); ++area) {
            for (std::size_t row = 0; row < first.areas[area].size(); ++row) {
                std::set<std::string> comments;
                for (std::size_t page = group; page < group + LISTED_ON; ++page) {
                    // at() throws if a later page of the group has fewer rows than the first,
                    // where plain indexing would read past the end.
                    const ListRow& listed = lists[page]->areas[area].at(row);
                    EXPECT_EQ(listed.address, first.areas[area][row].address) << "list page " << page;
                    comments.insert(joined_comment(listed));
                }
                // The set drops equal comments, so a size of six means that no two pages gave this
                // address the same one.
                EXPECT_EQ(comments.size(), std::size_t{LISTED_ON}) << first.areas[area][row].address;
            }
        }
    }
    EXPECT_THROW(plan_drawing_set({.pages = 2, .listed_on = 0}), std::invalid_argument);
}

TEST(DrawingFixture, VocabularySurvivesDoublingAndIsNoAddress)
{
    // The same shape DevicePattern builds, with the prefixes fixed here so that the vocabulary is
    // checked without the engine.
    const RE2 device("(?i)^\\s*(X|Y|R|M|D|B|L)[0-9A-F]{1,7}\\s*$");
    for (const std::string& word : vocabulary_words()) {
        const auto points = code_points(word);
        std::string overlaid;
        for (std::size_t i = 0; i < points.size(); ++i) {
            // Doubles each character, AB to AABB, as one of the two ways doubled text appears; the
            // other is the word written twice.
            overlaid += points[i] + points[i];
            EXPECT_FALSE(i > 0 && points[i] == points[i - 1]) << word;
        }
        // A word made of two, three or four equal parts would be shortened by
        // clean_cad_double_text even when drawn once. A word of six characters is tried as two
        // parts of three and three parts of two; four does not divide it and is skipped.
        for (std::size_t count = 2; count <= 4; ++count) {
            if (points.size() % count != 0)
                continue;
            std::string part;
            for (std::size_t j = 0; j < points.size() / count; ++j)
                part += points[j];
            std::string repeated;
            for (std::size_t i = 0; i < count; ++i)
                repeated += part;
            EXPECT_NE(repeated, word) << word << " repeats itself";
        }
        EXPECT_EQ(word.find_first_of(" *"), std::string::npos) << word;
        // None of the three forms may read as a device, or a comment would be taken for an
        // address.
        for (const std::string& form : {word, word + word, overlaid})
            EXPECT_FALSE(RE2::FullMatch(form, device)) << form;
    }
}

TEST(DrawingFixture, ShippedSettingsMatchTheLayout)
{
    const std::string shipped = read_file(fs::path(KORVANE_SOURCE_DIR) / "samples" / "korvane_settings.json");
    // Compared byte for byte, line ends included, so a change to the sample settings must be made
    // in the shipped file too.
    EXPECT_EQ(shipped, sample_settings_json());
    EXPECT_NE(shipped.find(std::string("\"last_used\": \"") + sample_profile_name + "\""), std::string::npos);
}

} // namespace
} // namespace korvane
