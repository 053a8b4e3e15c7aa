/*
 * Runs the whole calibration command against a fake window and a real three-page PDF, and compares
 * the ordered list of effects on the window. The fixture writes the drawing and fills the form
 * with marker values; each test then changes the page text, prefixes or area 2 switch before
 * calling auto_calibrate(). Success must write the fields in form order, set the area 2 switch,
 * show the first tab, and finish with a log line and a box. Failure must leave the form as it was.
 */
#include "calibration/auto_calibrate.h"
#include "calibration/calibrate_page.h"

#include "calibration_pages.h"
#include "fake_host.h"
#include "fixtures/drawing.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvane {
namespace {

// Standard strings let the expected lists be written as plain literals and print readably when a
// comparison fails.
std::vector<std::string> lines(const QStringList& list)
{
    std::vector<std::string> out;
    for (const QString& s : list)
        out.push_back(s.toStdString());
    return out;
}

class AutoCalibrate : public testing::Test {
protected:
    // Page 1 has two address columns, page 2 has one, and page 3 has text but no address, so the
    // page text alone selects the outcome.
    AutoCalibrate()
    {
        write_drawing(drawing, {test::two_column_page(), test::edge_column_page(), test::wordy_page()});
        host.pdf = drawing;
        // Texts calibration must never touch.
        host.form["prefixes"] = "X, Y, R, M, D, B, L";
        host.form["noise_threshold"] = "75";
        host.form["a1_y_tol_up"] = "4";
        host.form["a1_y_tol"] = "14";
        host.form["a2_y_tol_up"] = "6";
        host.form["a2_y_tol"] = "16";
        // A word no calibration would produce, so a field that still holds it was not written.
        for (const char* key : {"a2_addr_min", "a2_addr_max", "a2_comm_min", "a2_comm_max", "a2_y_min", "a2_y_max"})
            host.form[key] = "keep";
    }

    void expect_untouched_texts()
    {
        EXPECT_EQ(host.field("prefixes"), "X, Y, R, M, D, B, L");
        EXPECT_EQ(host.field("noise_threshold"), "75");
        EXPECT_EQ(host.field("a1_y_tol_up"), "4");
        EXPECT_EQ(host.field("a1_y_tol"), "14");
        EXPECT_EQ(host.field("a2_y_tol_up"), "6");
        EXPECT_EQ(host.field("a2_y_tol"), "16");
    }

    test::TempDir dir;
    // Built from dir, so it must stay declared after it.
    std::filesystem::path drawing = dir.path() / "panel.pdf";
    test::FakeHost host;
};

TEST_F(AutoCalibrate, TwoColumnsFillBothAreasAfterEverythingIsRead)
{
    host.form["use_area2"] = false;
    auto_calibrate(host);

    // The numbers are the column boxes plus margins, with fractions dropped. X10 starts at 50.3
    // and is 15 wide, so the address range is 50.3 - 5 = 45.3, written 45, to 65.3 + 5 = 70.3,
    // written 70. Comments end 20 short of the second column: 600.7 - 20 = 580.7, written 580.
    const std::vector<std::string> expected = {
        "log AIキャリブレーション開始...",
        "write a1_addr_min=45",
        "write a1_addr_max=70",
        "write a1_comm_min=80",
        "write a1_comm_max=580",
        "write a1_y_min=81",
        "write a1_y_max=191",
        "use_area2=on",
        "write a2_addr_min=595",
        "write a2_addr_max=620",
        "write a2_comm_min=630",
        "write a2_comm_max=1170",
        "write a2_y_min=181",
        "write a2_y_max=271",
        "tab 0",
        "log AI推測成功",
        "information 完了 / 座標を自動入力しました！",
    };
    EXPECT_EQ(lines(host.effects()), expected);

    // Every read of the form comes before the first write.
    const auto first_write = host.journal.indexOf(QStringLiteral("log AIキャリブレーション開始..."));
    // Walks the full journal, since effects() would hide the very entries this looks for.
    for (qsizetype i = first_write; i < host.journal.size(); ++i)
        EXPECT_FALSE(host.journal[i].startsWith("read ")) << host.journal[i].toStdString();
    expect_untouched_texts();
}

TEST_F(AutoCalibrate, OneColumnSwitchesAreaTwoOffAndKeepsItsFields)
{
    // Starts switched on, so the off at the end is a real change; the full-width digit in the page
    // text must still select page 2.
    host.form["use_area2"] = true;
    host.page_text = QStringLiteral("２");
    auto_calibrate(host);

    // No a2_ writes appear, and the warning takes the place of the success box although the areas
    // are written and logged as a success.
    const std::vector<std::string> expected = {
        "log AIキャリブレーション開始...",
        "write a1_addr_min=-1",
        "write a1_addr_max=18",
        "write a1_comm_min=28",
        "write a1_comm_max=575",
        "write a1_y_min=281",
        "write a1_y_max=371",
        "use_area2=off",
        "tab 0",
        "log AI推測成功",
        // The page's four addresses are too few for a run to read it.
        "warning 警告 / " + too_few_addresses_message(4),
    };
    EXPECT_EQ(lines(host.effects()), expected);
    EXPECT_EQ(host.field("a2_addr_min"), "keep");
    EXPECT_EQ(host.field("a2_y_max"), "keep");
    expect_untouched_texts();
}

TEST_F(AutoCalibrate, FailuresShowTheirBoxAndWriteNothing)
{
    struct Case {
        const char* name;
        bool with_pdf;
        const char* page_text;
        const char* prefixes;
        std::vector<std::string> expected;
    };
    // Without a PDF even the start line is missing, because that check comes first. Page 4 is one
    // past the end of the drawing, and page 3 is the one with words but no address.
    const Case cases[] = {
        {"no PDF", false, "1", "X", {"warning 警告 / 先にPDFを選択してください。"}},
        {"page 0", true, "0", "X", {"log AIキャリブレーション開始...", "error エラー / 推測失敗: ページ範囲外"}},
        {"page -3", true, "-3", "X", {"log AIキャリブレーション開始...", "error エラー / 推測失敗: ページ範囲外"}},
        {"past the end", true, "4", "X", {"log AIキャリブレーション開始...", "error エラー / 推測失敗: ページ範囲外"}},
        {"no address",
         true,
         "3",
         "X, Y",
         {"log AIキャリブレーション開始...",
          "information 結果 / デバイスが見つかりませんでした。ページ番号を確認してください。"}},
    };
    for (const auto& c : cases) {
        // The cases share one host, so entries of the previous case must go first.
        host.journal.clear();
        host.pdf = c.with_pdf ? std::optional(drawing) : std::nullopt;
        host.page_text = QString::fromUtf8(c.page_text);
        host.form["prefixes"] = c.prefixes;
        // Taken after the case's own prefixes are set, so a difference can only come from the
        // call.
        const Json before = host.form;
        auto_calibrate(host);
        EXPECT_EQ(lines(host.effects()), c.expected) << c.name;
        EXPECT_EQ(host.form, before) << c.name;
    }
}

TEST_F(AutoCalibrate, AMalformedPrefixTextIsReportedAsItsOwnFailure)
{
    host.form["prefixes"] = "X, (Y";
    auto_calibrate(host);
    const QStringList effects = host.effects();
    // Fatal on a wrong count, because the next lines index both entries.
    ASSERT_EQ(effects.size(), 2);
    EXPECT_EQ(effects[0], "log AIキャリブレーション開始...");
    EXPECT_TRUE(effects[1].startsWith("error エラー / 推測失敗: ")) << effects[1].toStdString();
    // Requires some reason after the fixed lead-in without pinning its wording.
    EXPECT_GT(effects[1].size(), QStringLiteral("error エラー / 推測失敗: ").size());
}

} // namespace
} // namespace korvane
