// Drawings written the way CAD programs and later edits write their text: every reader
// takes exactly the glyphs a viewer shows, with the text a viewer's copy gives.

#include "engine/extraction.h"
#include "fixtures/viewer_cases.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace korvane {
namespace {

class ViewerText : public testing::TestWithParam<ViewerCase> {
protected:
    std::filesystem::path write_case()
    {
        const auto pdf = dir_.path() / (GetParam().name + ".pdf");
        write_raw_pdf(pdf, {GetParam().page});
        return pdf;
    }

    test::TempDir dir_;
};

TEST_P(ViewerText, ReadsTheRowsAViewerShowsAndNothingElse)
{
    const ViewerCase& c = GetParam();
    std::size_t unreadable = 0;
    ScanObserver observer;
    observer.page_unreadable = [&](const std::string& page, std::size_t chars) {
        EXPECT_EQ(page, "ページ 1");
        unreadable += chars;
    };
    const CommentMap comments = scan_document(viewer_case_profile(), write_case(), observer, 1);
    EXPECT_EQ(comments.entries(), c.rows);
    EXPECT_EQ(unreadable, c.unreadable_chars);
}

TEST_P(ViewerText, GivesEveryReaderTheSameWords)
{
    const auto pdf = write_case();
    const Words first = PdfDocument(pdf).page_words(0);
    // Another document and thread of the same file: nothing depends on what ran before.
    Words second;
    std::thread([&] { second = PdfDocument(pdf).page_words(0); }).join();
    EXPECT_EQ(first, second);
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewerText, testing::ValuesIn(viewer_cases()),
                         [](const testing::TestParamInfo<ViewerCase>& info) { return info.param.name; });

} // namespace
} // namespace korvane
