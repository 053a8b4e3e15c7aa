// A save on a full disk: the system's temporary folder full, or the workbook's own
// folder. Each runs korvane-extract in a private mount namespace with a small tmpfs,
// which needs root; elsewhere the tests are skipped and say why.

#include "fixtures/drawing.h"
#include "fixtures/drawing_set.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/workbook_reader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

const std::string SAMPLE_SETTINGS = (fs::path(KORVANE_SOURCE_DIR) / "samples" / "korvane_settings.json").string();

// 16 KB: less than the sheets of the drawing below take before they are zipped.
constexpr const char* SMALL_TMPFS = "mount -t tmpfs -o size=16k tmpfs ";

class FullDisk : public testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "mounting a small tmpfs needs root";
        if (std::system("unshare -m true 2>/dev/null") != 0)
            GTEST_SKIP() << "no private mount namespace here (unshare -m fails)";
        // About 1800 rows: sheets of a few hundred kilobytes, a workbook of tens.
        DrawingSetOptions options;
        options.pages = 36;
        write_drawing(work_ / "big.pdf", make_drawing_set(options));
    }

    // Runs `script` in a shell of its own mount namespace, in the work folder, and the
    // extractor in it as "$EXE" with its output in out.txt and err.txt.
    CliResult run_in_namespace(const std::string& script)
    {
        const std::string command = "cd " + shell_quote(work_.string()) + " && EXE=" + shell_quote(KORVANE_EXTRACT_EXE)
                                    + " SETTINGS=" + shell_quote(SAMPLE_SETTINGS) + " unshare -m sh -c "
                                    + shell_quote("mount --make-rprivate / && " + script);
        const int raw = std::system(command.c_str());
        CliResult result;
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = read_bytes(work_ / "out.txt");
        result.err = read_bytes(work_ / "err.txt");
        return result;
    }

    TempDir scratch_;
    const fs::path work_ = [this] {
        fs::create_directory(scratch_.path() / "work");
        return scratch_.path() / "work";
    }();
};

// The workbook's parts wait beside it, not in the system's temporary folder, and a full
// one there does not cut them short.
TEST_F(FullDisk, AFullSystemTemporaryFolderDoesNotTouchTheWorkbook)
{
    const CliResult r = run_in_namespace(std::string(SMALL_TMPFS)
                                         + "/tmp && dd if=/dev/zero of=/tmp/fill bs=4k "
                                           "2>/dev/null; \"$EXE\" --settings \"$SETTINGS\" -o out.xlsx big.pdf "
                                           ">out.txt 2>err.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto book = read_workbook(work_ / "out.xlsx");
    const std::string saved = r.out.substr(0, r.out.find("件"));
    EXPECT_EQ(book.at("max_row"), std::stoi(saved) + 1) << r.out;
    EXPECT_GT(std::stoi(saved), 1000);
}

// A folder without room: the run fails naming it, the old workbook stays, and no
// temporary file is left.
TEST_F(FullDisk, AFullOutputFolderFailsNamingItAndKeepsTheOldWorkbook)
{
    fs::create_directory(work_ / "out");
    const CliResult r = run_in_namespace(std::string(SMALL_TMPFS)
                                         + "out && printf old >out/list.xlsx && \"$EXE\" --settings \"$SETTINGS\" -o "
                                           "out/list.xlsx big.pdf >out.txt 2>err.txt; status=$?; cp out/list.xlsx "
                                           "kept.xlsx; ls -A out >left.txt; exit $status");
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("エラー: 保存先のフォルダに空きがありません: out (No space left on device)\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("ZIP"), std::string::npos) << "the writer's own lines: " << r.err;
    EXPECT_EQ(read_bytes(work_ / "kept.xlsx"), "old");
    EXPECT_EQ(read_bytes(work_ / "left.txt"), "list.xlsx\n");
}

} // namespace
} // namespace korvane::test
