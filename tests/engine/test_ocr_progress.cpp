// The progress of a page read by OCR: told before every address line and comment
// window, rising from 0 and staying below 1; a progress that throws gives the reading up
// at once, which is how a closed window ends a run in the middle of a page.

#include "engine/extraction.h"
#include "fixtures/line_drawing.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace korvane {
namespace {

struct GivenUp { };

class OcrProgress : public testing::Test {
protected:
    void SetUp() override
    {
        std::mt19937 rng(29);
        rows_ = line_rows(0, 10, false, rng); // a page needs 8 addresses to be read
        write_line_drawing(pdf(), LineTextKind::stroke_font, {{rows_, 10}});
    }

    std::filesystem::path pdf() const { return dir_.path() / "lines.pdf"; }

    std::vector<LineRow> rows_;

private:
    test::TempDir dir_;
};

TEST_F(OcrProgress, RisesThroughThePageBelowOne)
{
    std::vector<double> seen;
    ScanObserver observer;
    observer.page_progress = [&](int page, int page_count, double fraction) {
        EXPECT_EQ(page, 1);
        EXPECT_EQ(page_count, 1);
        seen.push_back(fraction);
    };
    const CommentMap found = scan_document(line_drawing_profile(), pdf(), observer, 1, OcrMode::automatic);
    ASSERT_GT(found.size(), 0U);
    // Every line, and then every comment window, of which there is one per address.
    ASSERT_GE(seen.size(), rows_.size() + found.size());
    EXPECT_EQ(seen.front(), 0);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GE(seen.back(), 0.5); // the comment windows are the second half
    EXPECT_LT(seen.back(), 1);
}

TEST_F(OcrProgress, ThatThrowsEndsTheReadingAtOnce)
{
    int calls = 0;
    ScanObserver observer;
    observer.page_progress = [&](int, int, double) {
        if (++calls == 2)
            throw GivenUp{};
    };
    EXPECT_THROW(scan_document(line_drawing_profile(), pdf(), observer, 1, OcrMode::automatic), GivenUp);
    EXPECT_EQ(calls, 2);
}

} // namespace
} // namespace korvane
