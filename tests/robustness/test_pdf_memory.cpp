// A PDF read from memory (the fuzz targets' way in) must read exactly like the same
// bytes read from a file, damaged or not, and fail alike.

#include "engine/pdf_document.h"
#include "fixtures/empty_pdf.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

std::string sample_bytes()
{
    return read_bytes(fs::path(KORVANE_SOURCE_DIR) / "samples/panel_sample.pdf");
}

struct MemoryCase {
    const char* name;
    std::string bytes;
};

// GoogleTest calls this while it registers the suite, so the sample must be readable before any
// test body runs.
std::vector<MemoryCase> memory_cases()
{
    const std::string sample = sample_bytes();
    // The search for a newline followed by "xref" passes over "startxref", so NoXref ends just
    // before the last cross-reference table. Were there no such table, npos + 1 would wrap to 0
    // and the case would hold no bytes.
    return {
        {"Sample", sample},
        {"NoXref", sample.substr(0, sample.rfind("\nxref") + 1)},
        {"CutInHalf", sample.substr(0, sample.size() / 2)},
        {"NoPages", empty_pdf()},
    };
}

class PdfFromMemory : public testing::TestWithParam<MemoryCase> {
protected:
    TempDir dir;
};

} // namespace

TEST_P(PdfFromMemory, ReadsLikeTheSameBytesFromAFile)
{
    const fs::path file = dir.path() / "case.pdf";
    write_bytes(file, GetParam().bytes);
    // Neither constructor is guarded, so a damaged case that throws PdfError fails here: each case
    // has to open both ways.
    const PdfDocument from_file(file);
    const PdfDocument from_memory(PdfBytes{GetParam().bytes});

    // Fatal, because the loop uses the file's count to index both documents.
    ASSERT_EQ(from_memory.page_count(), from_file.page_count());
    for (int page = 0; page < from_file.page_count(); ++page) {
        EXPECT_EQ(from_memory.page_words(page), from_file.page_words(page)) << "page " << page;
        EXPECT_EQ(from_memory.page_size(page).width, from_file.page_size(page).width);
        EXPECT_EQ(from_memory.page_size(page).height, from_file.page_size(page).height);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PdfFromMemory, testing::ValuesIn(memory_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PdfFromMemoryFailures, AreThoseOfAFile)
{
    EXPECT_THROW(PdfDocument(PdfBytes{""}), PdfError);
    EXPECT_THROW(PdfDocument(PdfBytes{"Korvane\n"}), PdfError);
#ifdef _WIN32
    // The skip returns from the test body, so on Windows only the two checks above count.
    GTEST_SKIP() << "the password-protected PDF is made with mutool, which Windows has not";
#endif

    TempDir dir;
    write_bytes(dir.path() / "plain.pdf", sample_bytes());
    // The user password is not empty, so opening without one must fail. The single quotes keep a
    // path with spaces in one piece for the shell.
    const std::string command = "mutool clean -E aes-256 -U pw -O owner '" + (dir.path() / "plain.pdf").string() + "' '"
                                + (dir.path() / "locked.pdf").string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    try {
        PdfDocument locked(PdfBytes{read_bytes(dir.path() / "locked.pdf")});
        FAIL() << "a password-protected PDF opened";
    } catch (const PdfError& e) {
        EXPECT_NE(std::string(e.what()).find("パスワード"), std::string::npos) << e.what();
    }
    // Given the file's name, the messages are word for word those of the file.
    for (const std::string bytes : {"", "Korvane\n", "%PDF-1.4\n%%EOF\n"}) {
        const fs::path file = dir.path() / "case.pdf";
        write_bytes(file, bytes);
        // Gives the PdfError text, or "opened" when nothing is thrown.
        const auto message = [](const auto& open) {
            try {
                open();
            } catch (const PdfError& e) {
                return std::string(e.what());
            }
            return std::string("opened");
        };
        const std::string from_file = message([&] { PdfDocument document(file); });
        // Without this check, two documents that both opened would compare equal as "opened" and
        // pass.
        EXPECT_NE(from_file.find("case.pdf"), std::string::npos) << from_file;
        EXPECT_EQ(message([&] { PdfDocument document(PdfBytes{bytes}, file); }), from_file);
    }
    // Page numbers out of range fail as they do for a file.
    const PdfDocument sample(PdfBytes{sample_bytes()});
    // Pages count from 0, so page_count() is the first number past the end.
    EXPECT_THROW(sample.page_words(sample.page_count()), PdfError);
    EXPECT_THROW(sample.page_words(-1), PdfError);
}

} // namespace korvane::test
