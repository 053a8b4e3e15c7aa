/*
 * Checks what the PDF reader returns for drawings that the tests write themselves: the words of a
 * page with their boxes, order and splitting, the page sizes, and the errors for files that cannot
 * be opened. The fixture writes into a temporary directory, opens the file with PdfDocument and
 * reads the words back, so expected positions follow from the coordinates given to the drawing.
 * Vertical positions grow downwards, and text is placed by its baseline. The password test also
 * needs the mutool program, run through the shell.
 */
#include "engine/pdf_document.h"
#include "fixtures/drawing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

namespace korvane {
namespace {

namespace fs = std::filesystem;

class PdfDocumentTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The random number keeps tests running at the same time out of each other's files, which
        // share names such as page.pdf and are deleted in TearDown.
        dir_ = fs::temp_directory_path() / ("korvane-pdf-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path write(const std::string& name, const std::vector<TextItem>& texts)
    {
        PageSpec page;
        page.texts = texts;
        const fs::path path = dir_ / name;
        write_drawing(path, {page});
        return path;
    }

    // The document is a temporary, closed before the caller sees the words, so they must stay
    // valid without it.
    Words words_of(const std::vector<TextItem>& texts) { return PdfDocument(write("page.pdf", texts)).page_words(0); }

    fs::path dir_;
};

TEST_F(PdfDocumentTest, WordsCarryTheEmBoxOfTheirFontSize)
{
    // After the text come its start x, its baseline, its size and, for the last item, the factor
    // that squeezes it sideways.
    const Words words = words_of({{"X1F", 100, 200, 10}, {"非常停止", 300, 400, 20}, {"SQUEEZED", 500, 600, 10, 0.5}});
    ASSERT_EQ(words.size(), 3u);

    EXPECT_EQ(words[0].text, "X1F");
    EXPECT_NEAR(words[0].x0, 100, 0.01);
    EXPECT_NEAR(words[0].height(), 10, 0.01);
    // The em box reaches below the baseline by the descender and above it by the rest.
    EXPECT_GT(words[0].bottom, 200);
    // Together with the height of 10 this also holds the top between 190 and 194.
    EXPECT_LT(words[0].bottom, 204);
    EXPECT_GT(words[0].x1, words[0].x0 + 10);

    EXPECT_EQ(words[1].text, "非常停止");
    EXPECT_NEAR(words[1].height(), 20, 0.01);
    EXPECT_NEAR(words[1].x1 - words[1].x0, 80, 0.5); // four full-width glyphs of one em

    // CAD squeezes text sideways; its height still is its size.
    EXPECT_EQ(words[2].text, "SQUEEZED");
    EXPECT_NEAR(words[2].height(), 10, 0.01);
    EXPECT_NEAR(words[2].x1 - words[2].x0, 20, 0.5); // eight half-width glyphs at half width
}

TEST_F(PdfDocumentTest, TextDrawnAgainAtItsOwnPlaceComesOutOnce)
{
    // The last value has the text drawn more than once over itself; copies that were kept would
    // show up as extra words or repeated letters.
    const Words words = words_of({{"START", 100, 200, 10, 1.0, 0, 2}, {"停止", 100, 300, 10, 1.0, 0, 3}});
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].text, "START");
    EXPECT_EQ(words[1].text, "停止");
}

TEST_F(PdfDocumentTest, WordsEndAtWhiteSpaceAndAtGapsWiderThanThreePoints)
{
    // IPAGothic's Latin glyphs are half an em wide: "AB" at size 10 spans 10 points.
    const Words words = words_of({{"AB", 100, 100}, {"CD", 112.9, 100}, {"EF", 128.5, 100}, {"GH IJ", 100, 200}});
    std::vector<std::string> texts;
    for (const auto& w : words)
        texts.push_back(w.text);
    // AB ends at 110, 2.9 points before CD, so the two join. CD ends at 122.9, 5.6 points before
    // EF, which starts a new word. GH and IJ are parted by the blank in their text.
    EXPECT_EQ(texts, (std::vector<std::string>{"ABCD", "EF", "GH", "IJ"}));
}

TEST_F(PdfDocumentTest, LinesGoTopToBottomAndWithinALineLeftToRight)
{
    // Drawn bottom first and right to left; the second line sits 1.5 points lower,
    // within the line tolerance.
    const Words words = words_of({{"LOW", 100, 300}, {"RIGHT", 300, 101.5}, {"LEFT", 100, 100}, {"NEXT", 100, 112}});
    std::vector<std::string> texts;
    for (const auto& w : words)
        texts.push_back(w.text);
    // LEFT and RIGHT count as one line, so x decides between them; NEXT, 12 points below LEFT, is
    // a line of its own.
    EXPECT_EQ(texts, (std::vector<std::string>{"LEFT", "RIGHT", "NEXT", "LOW"}));
}

TEST_F(PdfDocumentTest, RotatedLabelsAreNeverGluedIntoUprightWords)
{
    // Y20 is three half-em glyphs, 15 points wide, and ends at 115. X10 starts 1 point further on,
    // within the 3 points that would join upright text, so only its turn of 90 degrees keeps the
    // two apart.
    const Words words = words_of({{"Y20", 100, 200}, {"X10", 116, 200, 10, 1.0, 90}});
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].text, "Y20");
    EXPECT_EQ(words[1].text, "X10");
    EXPECT_NEAR(words[1].x1, 116, 2.0); // turned upwards about its start
    // Its three glyphs of 5 points each climb from 200 to about 185.
    EXPECT_LT(words[1].top, 190);
}

TEST_F(PdfDocumentTest, ReportsPageCountAndSize)
{
    PageSpec a4;
    a4.width = 595;
    a4.height = 842;
    write_drawing(dir_ / "two.pdf", {PageSpec{}, a4});
    const PdfDocument doc(dir_ / "two.pdf");
    ASSERT_EQ(doc.page_count(), 2);
    EXPECT_NEAR(doc.page_size(0).width, 1190.55, 0.01);
    EXPECT_NEAR(doc.page_size(1).height, 842, 0.01);
    // Pages are numbered from 0, so 2 is the first index past the end of this document.
    EXPECT_THROW(doc.page_words(2), PdfError);
}

TEST_F(PdfDocumentTest, BadFilesFailWithTheReadersError)
{
    const fs::path good = write("good.pdf", {{"X1", 100, 100}});
    std::ifstream in(good, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});

    const auto file_with = [&](const std::string& name, const std::string& content) {
        // The stream is a temporary that closes at the end of this statement, so the content is
        // written out before the path is used.
        std::ofstream(dir_ / name, std::ios::binary) << content;
        return dir_ / name;
    };
    fs::create_directory(dir_ / "folder.pdf");
    // Each path is paired with a piece of the message that tells its cause apart; the message must
    // name the file as well.
    const std::pair<fs::path, const char*> bad[] = {
        {dir_ / "missing.pdf", "No such file"},
        {file_with("empty.pdf", ""), "空"},
        {file_with("text.pdf", "これはPDFではありません\n"), "開けません"},
        {file_with("head.pdf", bytes.substr(0, 9)), "開けません"},
        {dir_ / "folder.pdf", "フォルダ"},
    };
    for (const auto& [path, says] : bad) {
        try {
            const PdfDocument doc(path);
            FAIL() << path << " opened";
        } catch (const PdfError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(path.filename().string()), std::string::npos) << message;
            EXPECT_NE(message.find(says), std::string::npos) << message;
        }
    }
}

TEST_F(PdfDocumentTest, TruncatedFilesGiveAClearErrorOrTheirWords)
{
    const fs::path good = write("good.pdf", {{"X1", 100, 100}, {"非常停止", 200, 100}});
    std::ifstream in(good, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // Cuts the file at each eighth of its length. A PDF's cross-reference data usually stands at
    // the end and is lost first, so the reader may either recover some pages or give up. Both are
    // accepted, but an exception other than PdfError fails the test.
    for (std::size_t cut = bytes.size() / 8; cut < bytes.size(); cut += bytes.size() / 8) {
        const fs::path path = dir_ / "cut.pdf";
        // The document of the round before was closed at the end of its try block, so the same
        // file can be written anew.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes.substr(0, cut);
        try {
            const PdfDocument doc(path);
            for (int i = 0; i < doc.page_count(); ++i) {
                for (const Word& w : doc.page_words(i))
                    EXPECT_FALSE(w.text.empty());
            }
        } catch (const PdfError& e) {
            EXPECT_STRNE(e.what(), "") << "cut at " << cut;
        }
    }
}

TEST_F(PdfDocumentTest, PasswordProtectedFilesSaySoAndEmptyPasswordsOpen)
{
    const fs::path plain = write("plain.pdf", {{"X1F", 100, 100}});
    // The lambda has to return nothing, because ASSERT_EQ leaves it by a bare return; a failure
    // there ends the lambda but not the test.
    const auto encrypt = [&](const std::string& user, const fs::path& out) {
        // The quotes keep an empty user password as an argument of its own; without them -U would
        // take the input path as the password.
        const std::string command =
            "mutool clean -E aes-256 -O owner -U '" + user + "' '" + plain.string() + "' '" + out.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    };
    encrypt("secret", dir_ / "locked.pdf");
    encrypt("", dir_ / "open.pdf");

    try {
        const PdfDocument doc(dir_ / "locked.pdf");
        FAIL() << "a password-protected file opened";
    } catch (const PdfError& e) {
        EXPECT_NE(std::string(e.what()).find("パスワード"), std::string::npos) << e.what();
    }

    // With an empty user password the file is still encrypted, yet it must open without anyone
    // being asked.
    const PdfDocument open(dir_ / "open.pdf");
    const Words words = open.page_words(0);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].text, "X1F");
}

} // namespace
} // namespace korvane
