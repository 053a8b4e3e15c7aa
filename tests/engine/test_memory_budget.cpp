// MuPDF's memory per document has a ceiling shared by its reader threads: a page whose
// streams would pass it fails, naming the page and the file, and the pages before it
// are read as usual.

#include "engine/memory_budget.h"
#include "engine/page_pipeline.h"
#include "engine/pdf_document.h"
#include "fixtures/raw_pdf.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t MiB = std::size_t{1} << 20;

// `size` zero bytes, deflated: a stream of a few hundred kilobytes that inflates to
// `size`.
std::string deflated_zeros(std::size_t size)
{
    z_stream stream{};
    EXPECT_EQ(deflateInit(&stream, Z_BEST_COMPRESSION), Z_OK);
    const std::string chunk(MiB, '\0');
    std::string out;
    std::string buffer(64 * 1024, '\0');
    for (std::size_t done = 0; done < size; done += chunk.size()) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunk.data()));
        stream.avail_in = static_cast<uInt>(std::min(chunk.size(), size - done));
        const int flush = done + chunk.size() >= size ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
            stream.avail_out = static_cast<uInt>(buffer.size());
            deflate(&stream, flush);
            out.append(buffer.data(), buffer.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return out;
}

// Three pages; page 2 draws text in an embedded font whose program inflates to
// `font_size` bytes, the other two in a standard font.
std::string pdf_with_font_of(std::size_t font_size)
{
    const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /Font << /F1 %F "
                             "0 R >> >> /Contents 4 0 R >>";
    const auto page_with = [&](const char* font) {
        std::string text = page;
        text.replace(text.find("%F"), 2, font);
        return text;
    };
    return raw_pdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 5 0 R 9 0 R] /Count 3 >>",
        page_with("6"),
        stream_body("BT /F1 12 Tf 10 100 Td (X1) Tj ET"),
        page_with("7"),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Type /Font /Subtype /TrueType /BaseFont /Inflated /FirstChar 32 /LastChar 126 /FontDescriptor 8 0 R >>",
        "<< /Type /FontDescriptor /FontName /Inflated /Flags 32 /FontBBox [0 0 1000 1000] /ItalicAngle 0 /Ascent "
        "800 /Descent -200 /CapHeight 700 /StemV 80 /FontFile2 10 0 R >>",
        page_with("6"),
        stream_body(deflated_zeros(font_size), "/Filter /FlateDecode"),
    });
}

class MemoryCeiling : public testing::Test {
protected:
    fs::path write(const std::string& bytes)
    {
        const fs::path file = dir_.path() / "inflated.pdf";
        write_bytes(file, bytes);
        return file;
    }

    TempDir dir_;
};

TEST_F(MemoryCeiling, APageThatWouldPassItFailsNamingThePageAndTheFile)
{
    const fs::path file = write(pdf_with_font_of(200 * MiB));
    for (const int jobs : {1, 2}) {
        std::vector<int> pages_read;
        try {
            read_pages(
                file, jobs, [](const Words&) { return PageFindings{}; },
                [&](int page, int, PageFindings&&) { pages_read.push_back(page); }, 64 * MiB);
            FAIL() << "read past the ceiling with " << jobs << " jobs";
        } catch (const PdfError& error) {
            EXPECT_STREQ(error.what(), "ページ 2 はメモリの上限 (64 MiB) を超えるため読み込めません (inflated.pdf)");
        }
        EXPECT_EQ(pages_read, std::vector<int>{1}) << jobs << " jobs";
    }
}

TEST_F(MemoryCeiling, ThePagesOfAFontBelowItAreRead)
{
    const fs::path file = write(pdf_with_font_of(4 * MiB));
    int pages = 0;
    read_pages(
        file, 2, [](const Words&) { return PageFindings{}; }, [&](int, int, PageFindings&&) { ++pages; }, 64 * MiB);
    EXPECT_EQ(pages, 3);
}

// What the program keeps of a page counts too: 100 000 glyphs at one place, from a stream
// of a few kilobytes, take more than MuPDF's own share of them.
TEST_F(MemoryCeiling, APageOfManyGlyphsFailsWithTheBudgetsMessage)
{
    // Each X drawn back at the same place: its advance of 6.67 points undone by the spacing.
    const std::string content = "BT /F1 10 Tf -6.67 Tc 10 100 Td (" + std::string(100'000, 'X') + ") Tj ET";
    uLongf size = compressBound(static_cast<uLong>(content.size()));
    std::string packed(size, '\0');
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(content.data()),
                        static_cast<uLong>(content.size()), 9),
              Z_OK);
    packed.resize(size);
    const fs::path file = write(raw_pdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /Font << /F1 4 0 R >> >> /Contents 5 "
        "0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        stream_body(packed, "/Filter /FlateDecode"),
    }));
    ASSERT_LT(fs::file_size(file), 16 * 1024u);
    try {
        read_pages(
            file, 1, [](const Words&) { return PageFindings{}; }, [](int, int, PageFindings&&) {}, 8 * MiB);
        FAIL() << "100 000 glyphs read within 8 MiB";
    } catch (const PdfError& error) {
        EXPECT_STREQ(error.what(), "ページ 1 はメモリの上限 (8 MiB) を超えるため読み込めません (inflated.pdf)");
    }
}

// Blocks are counted by their size through realloc and free, so the count follows
// what MuPDF holds: up while a document is open, down once it is closed, but for the
// few hundred bytes a page that MuPDF 1.21 never frees.
TEST_F(MemoryCeiling, CountsWhatMuPdfHoldsAndGetsItBackWhenTheDocumentCloses)
{
    const auto budget = std::make_shared<MemoryBudget>(64 * MiB);
    {
        const PdfDocument document(fs::path(KORVANE_SOURCE_DIR) / "samples/panel_sample.pdf", budget);
        const std::size_t opened = budget->used();
        {
            const PdfContext second_reader(budget); // shares the count
            EXPECT_GT(budget->used(), opened);
        }
        EXPECT_EQ(budget->used(), opened);
        for (int page = 0; page < document.page_count(); ++page)
            EXPECT_FALSE(document.page_words(page).empty());
        EXPECT_GT(budget->used(), 256u * 1024);
        EXPECT_FALSE(document.take_memory_refusal());
    }
    EXPECT_LT(budget->used(), 1024u * 4); // four pages
}

TEST(MemoryBudget, RefusesWhatWouldPassTheLimitAndCountsWhatIsGivenBack)
{
    MemoryBudget budget(100);
    EXPECT_TRUE(budget.take(60));
    EXPECT_FALSE(budget.take(41));
    EXPECT_EQ(budget.used(), 60u);
    EXPECT_TRUE(budget.take(40));
    EXPECT_FALSE(budget.take(1));
    budget.give(70);
    EXPECT_TRUE(budget.take(70));
    EXPECT_FALSE(budget.take(SIZE_MAX));
    EXPECT_EQ(budget.used(), 100u);
}

} // namespace
} // namespace korvane::test
