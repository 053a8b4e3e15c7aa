// PDFs that nobody on this project wrote (../shared/corpus beside the checkout, see its
// README): each must read correctly or fail with a clear error, in a child process with
// a time limit. The files are not ours to commit, so the tests skip where they are absent.

#include "tests/robustness/child_process.h"
#include "tests/robustness/readers.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

fs::path corpus_dir()
{
    return fs::path(KORVANE_SOURCE_DIR) / ".." / "shared" / "corpus";
}

struct ForeignCase {
    const char* file;
    int pages; ///< 0: must fail with error_part
    std::vector<std::string> words; ///< some of the words its first pages must give
    std::string error_part = {};
    std::string producer = {}; ///< when set, the decrypted metadata must name it
};

const ForeignCase FOREIGN_CASES[] = {
    {"pdfplumber/empty.pdf", 0, {}, "空"},
    {"pdfplumber/malformed-from-issue-932.pdf", 1, {"2021", "3", "31"}},
    // Every glyph drawn twice comes back doubled, as CAD text does.
    // Every glyph is drawn twice at its place; a viewer shows it once.
    {"pdfplumber/issue-71-duplicate-chars.pdf", 2, {"英语", "计算机"}},
    {"pdfplumber/issue-71-duplicate-chars-2.pdf", 20, {"DÉSORDRES", "Circulation", "ACIDOSES"}},
    {"pdfplumber/issue-848.pdf", 8, {"movie", "Frederickson,"}},
    {"pdfplumber/nics-background-checks-2015-11-rotated.pdf", 1, {"Alabama", "Handgun"}},
    {"pdfplumber/issue-140-example.pdf", 1, {"0085648100305", "CENTRAL"}},
    {"pdfplumber/password-example.pdf", 0, {}, "パスワード"},
    {"pdfminer.six/rc4-40.pdf", 0, {}, "パスワード"},
    {"pdfminer.six/aes-256-r6.pdf", 0, {}, "パスワード"},
    {"pdfminer.six/base.pdf", 1, {"Secret!"}},
    // An empty user password is no protection: the pages are scans without text, but
    // the metadata comes out decrypted.
    {"pdfminer.six/encrypted_doc_no_id.pdf", 3, {}, {}, "European Patent Office"},
    {"pdfminer.six/issue-625-identity-cmap.pdf", 2, {"Faktura", "Spółka", "Łódź"}},
    {"pdfminer.six/jo.pdf", 1, {"わたくしといふ現象は", "ひとつの青い照明です"}},
    // Its "World" is drawn beyond the page's right edge, where no viewer shows it.
    {"pdfminer.six/simple3.pdf", 1, {"Hello"}},
    {"pdfminer.six/issue-449-vertical.pdf", 1, {"Test", "Vertical", "Layout"}},
    {"pdfminer.six/issue-449-horizontal.pdf", 1, {"Test", "Horizontal", "Layout"}},
    {"pdfminer.six/matplotlib.pdf", 1, {"0", "2", "4", "6", "8"}},
    // The font maps to no Unicode; the one word there is unreadable but the page reads.
    {"pdfminer.six/issue-791-non-unicode-cmap.pdf", 1, {}},
    {"pdfminer.six/zen_of_python_corrupted.pdf", 1, {"Beautiful", "better"}},
    {"pdfminer.six/issue-1113-evil-xobjects.pdf", 1, {"Hello", "world"}},
    {"pdfminer.six/issue-00369-excel.pdf", 1, {"1", "5", "9"}},
    {"pdfminer.six/issue_495_pdfobjref.pdf", 1, {"Arretierungshilfe", "150,00"}},
};

class ForeignPdf : public testing::TestWithParam<ForeignCase> {
protected:
    void SetUp() override
    {
        if (!fs::is_directory(corpus_dir()))
            GTEST_SKIP() << "no third-party corpus at " << corpus_dir().lexically_normal()
                         << " (the shared folder beside the checkout)";
        pdf = corpus_dir() / GetParam().file;
        ASSERT_TRUE(fs::exists(pdf)) << pdf;
    }

    json read_in_child(const std::function<json()>& read) const
    {
        const ChildOutcome outcome = run_in_child([&] { return read().dump(); }, HANG_LIMIT);
        if (outcome.end != ChildOutcome::End::returned)
            ADD_FAILURE() << GetParam().file << " " << describe(outcome.end) << ": " << outcome.text;
        return outcome.end == ChildOutcome::End::returned ? json::parse(outcome.text) : json();
    }

    TempDir dir;
    fs::path pdf;
};

void expect_error(const json& result, const ForeignCase& c)
{
    ASSERT_TRUE(result.contains("error")) << c.file << ": " << result.dump();
    EXPECT_NE(result.at("error").get<std::string>().find(c.error_part), std::string::npos) << result.dump();
}

} // namespace

TEST_P(ForeignPdf, ReadsItsWordsOrFailsClearly)
{
    const ForeignCase& c = GetParam();
    const json result = read_in_child([&] { return read_document_words(pdf); });
    if (c.pages == 0) {
        expect_error(result, c);
        return;
    }
    ASSERT_FALSE(result.contains("error")) << result.dump();
    EXPECT_EQ(result.at("page_count"), c.pages);
    const auto& words = result.at("words");
    for (const std::string& word : c.words)
        EXPECT_NE(std::find(words.begin(), words.end(), word), words.end()) << word;
    if (!c.producer.empty()) {
        EXPECT_EQ(result.at("producer"), c.producer);
    }
}

TEST_P(ForeignPdf, HoldsNoAddressListForTheDefaultSettings)
{
    const ForeignCase& c = GetParam();
    const json result = read_in_child([&] { return read_with_engine(Profile{}, pdf, dir.path() / "out.xlsx"); });
    if (c.pages == 0) {
        expect_error(result, c);
        return;
    }
    ASSERT_TRUE(result.contains("rows")) << result.dump();
    EXPECT_TRUE(result.at("rows").empty()) << result.dump();
}

TEST_P(ForeignPdf, OtherReadersEndWithAResultOrAClearError)
{
    for (const NamedReader& reader : other_readers()) {
        const json result = read_in_child([&] { return reader.read(pdf); });
        EXPECT_FALSE(result.contains("fault")) << reader.name << ": " << result.dump();
        EXPECT_EQ(result.contains("error"), GetParam().pages == 0) << reader.name << ": " << result.dump();
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ForeignPdf, testing::ValuesIn(FOREIGN_CASES), [](const auto& info) {
    std::string name = fs::path(info.param.file).stem().string();
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

// The one foreign page that is a list of sorts: nine numbers, which an empty prefix
// list makes device addresses, with the whole page as the address column.
TEST(ForeignNumberGrid, ReadsAsAnAddressListWithAnEmptyPrefix)
{
    const fs::path pdf = corpus_dir() / "pdfminer.six/issue-00369-excel.pdf";
    if (!fs::exists(pdf))
        GTEST_SKIP() << "no third-party corpus at " << corpus_dir().lexically_normal();
    TempDir dir;
    Profile grid;
    grid.prefixes = "";
    grid.a1_addr_min = "-1";
    grid.a1_addr_max = "10000";
    grid.a1_y_min = "-1";
    grid.a1_y_max = "10000";
    const ChildOutcome outcome =
        run_in_child([&] { return read_with_engine(grid, pdf, dir.path() / "grid.xlsx").dump(); }, HANG_LIMIT);
    ASSERT_EQ(outcome.end, ChildOutcome::End::returned) << outcome.text;
    json expected = json::array();
    for (const char* digit : {"1", "2", "3", "4", "5", "6", "7", "8", "9"})
        expected.push_back({digit, ""});
    EXPECT_EQ(json::parse(outcome.text), json({{"rows", expected}}));
    EXPECT_TRUE(fs::exists(dir.path() / "grid.xlsx"));
}

} // namespace korvane::test
