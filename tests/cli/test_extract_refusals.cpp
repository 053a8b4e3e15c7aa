// Outputs and inputs that korvane-extract must refuse, each before it reads a page
// where it can know in advance, with a message that says what and which file, and
// nothing written or replaced.

#include "fixtures/raw_pdf.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/files.h"
#include "tests/support/null_device.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

// Cases copy from this folder and compare against it but pass work-folder paths as outputs, so the
// originals are not at stake.
const fs::path SAMPLES = fs::path(KORVANE_SOURCE_DIR) / "samples";
// Built from SAMPLES, so it has to stay below it: globals of one source file are initialised in
// the order they are defined.
const std::string SAMPLE_SETTINGS = (SAMPLES / "korvane_settings.json").string();

// A folder of inputs and outputs for one case.
struct Work {
    // Must exist before a helper below is called, as none of them creates it; the test body does.
    fs::path dir;

    std::string path(const std::string& name) const { return (dir / name).string(); }
    // Copies the sample PDF under any name, so a case can have an input called p_LIST.xlsx.
    // copy_file throws when the name is already there, so a case that needs one file twice keeps
    // the returned path and repeats it.
    std::string sample(const std::string& name) const
    {
        fs::copy_file(SAMPLES / "panel_sample.pdf", dir / name);
        return path(name);
    }
    std::string file(const std::string& name, const std::string& bytes) const
    {
        write_bytes(dir / name, bytes);
        return path(name);
    }
    // A failed mkfifo is recorded but does not stop the case, since ASSERT_ macros cannot be used
    // in a function that returns a value.
    std::string fifo(const std::string& name) const
    {
        EXPECT_EQ(::mkfifo(path(name).c_str(), 0644), 0);
        return path(name);
    }
    // The prefixes go into the JSON text as they are, so they must not hold quotes or backslashes.
    // The profile is also last_used, so a case need not name it on the command line.
    std::string settings_with_prefixes(const std::string& prefixes) const
    {
        return file("settings.json", R"({"profiles": {"A": {"prefixes": ")" + prefixes + R"("}}, "last_used": "A"})");
    }
};

// The device that null_device() made for the case, or /dev/null.
fs::path null_device_in(const Work& w)
{
    // Looked up again from the folder because a case's last check receives only the Work, not the
    // path its preparation got.
    return fs::exists(w.dir / "dev" / "null") ? w.dir / "dev" / "null" : fs::path("/dev/null");
}

// Two pages whose page tree is broken past the first page.
std::string pdf_with_page_tree(const std::string& pages_object, const std::string& extra_kid)
{
    const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>";
    // The references between the objects count from 1 in this order: catalog 1, page tree 2, the
    // sound page 3, the extra kid 4.
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", pages_object, page};
    if (!extra_kid.empty())
        objects.push_back(extra_kid);
    return raw_pdf(objects);
}

struct Refusal {
    // Also the suffix of the test's name, so googletest wants ASCII letters, digits or
    // underscores, and no two cases alike.
    const char* name;
    // Prepares the case and returns the arguments.
    std::function<std::vector<std::string>(const Work&)> prepare;
    // Each part is searched for on its own, so their order is not checked. Where the order of two
    // names matters, one part holds the first name together with the word that joins them.
    std::vector<std::string> says; // in the error line
    // Pages are read before the fault shows only where it lies inside the PDF.
    bool reads_pages = false;
    // Runs last, for what a list of folder entries cannot show: that a file kept its kind, its
    // contents or its links.
    std::function<void(const Work&)> then = [](const Work&) {};
};

// Trailing fields may be left out, but a case that gives a last check has to spell out reads_pages
// before it.
const Refusal REFUSALS[] = {
    {"OutputIsADevice",
     [](const Work& w) {
         // A save that renamed a new file over the device would leave an entry of the same name,
         // so the case ends by asking whether it is still a character device.
         const std::string device = null_device(w.dir / "dev").string();
         return std::vector<std::string>{"-o", device, w.sample("x.pdf")};
     },
     {"デバイス", "null"},
     false,
     [](const Work& w) { EXPECT_TRUE(fs::is_character_file(null_device_in(w))); }},
    {"OutputIsALinkToADevice",
     [](const Work& w) {
         // The message has to name the link as it was given, not the device it leads to.
         fs::create_symlink(null_device(w.dir / "dev"), w.dir / "link.xlsx");
         return std::vector<std::string>{"-o", w.path("link.xlsx"), w.sample("x.pdf")};
     },
     {"デバイス", "link.xlsx"},
     false,
     [](const Work& w) { EXPECT_TRUE(fs::is_character_file(null_device_in(w))); }},
    {"OutputIsAFifo",
     [](const Work& w) {
         // Nobody reads this FIFO, so opening it for writing would block; the refusal has to come
         // from the kind of file.
         return std::vector<std::string>{"-o", w.fifo("o.xlsx"), w.sample("x.pdf")};
     },
     {"FIFO", "o.xlsx"},
     false,
     [](const Work& w) { EXPECT_TRUE(fs::is_fifo(w.dir / "o.xlsx")); }},
    {"OutputIsReadOnly",
     [](const Work& w) {
         w.file("o.xlsx", "old");
         // Replacing a file by rename needs write permission on the folder only, so the file's own
         // mode would not stop it. The old bytes are compared afterwards.
         fs::permissions(w.dir / "o.xlsx", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         return std::vector<std::string>{"-o", w.path("o.xlsx"), w.sample("x.pdf")};
     },
     {"読み取り専用", "o.xlsx"},
     false,
     [](const Work& w) { EXPECT_EQ(read_bytes(w.dir / "o.xlsx"), "old"); }},
    {"OutputIsAFolder",
     [](const Work& w) {
         // The expected "/work" is the end of the folder path that the test body chose.
         return std::vector<std::string>{"-o", w.dir.string(), w.sample("x.pdf")};
     },
     {"保存先は通常のファイルではなくフォルダです: ", "/work"}},
    {"OutputIsTheCurrentFolder",
     [](const Work& w) {
         return std::vector<std::string>{"-o", ".", w.sample("x.pdf")};
     },
     {"フォルダ", ": ."}},
    {"OutputIsTheRoot",
     [](const Work& w) {
         return std::vector<std::string>{"-o", "/", w.sample("x.pdf")};
     },
     {"フォルダ", ": /"}},
    {"OutputIsEmpty",
     [](const Work& w) {
         return std::vector<std::string>{"-o", "", w.sample("x.pdf")};
     },
     {"保存先のファイル名が空です"}},
    {"TwoInputsDifferingInCase",
     [](const Work& w) {
         // Without -o the workbook is named after the input. Both x.pdf and x.PDF lead to
         // x_LIST.xlsx, so the second result would overwrite the first.
         return std::vector<std::string>{"--settings", SAMPLE_SETTINGS, w.sample("x.pdf"), w.sample("x.PDF")};
     },
     {"x.pdf\" と \"", "x.PDF\"", "x_LIST.xlsx"},
     false,
     [](const Work& w) { EXPECT_FALSE(fs::exists(w.dir / "x_LIST.xlsx")); }},
    {"OneInputTwice",
     [](const Work& w) {
         const std::string x = w.sample("x.pdf");
         return std::vector<std::string>{"--settings", SAMPLE_SETTINGS, x, x};
     },
     {"x.pdf\" と \"", "x_LIST.xlsx"}},
    {"OneInputThroughALinkedFolder",
     [](const Work& w) {
         fs::create_directory(w.dir / "a");
         // The target is relative to the folder that holds the link. a/x_LIST.xlsx and
         // b/x_LIST.xlsx then differ as text but are one file, which comparing the path strings
         // would miss.
         fs::create_directory_symlink("a", w.dir / "b");
         fs::copy_file(SAMPLES / "panel_sample.pdf", w.dir / "a/x.pdf");
         return std::vector<std::string>{"--settings", SAMPLE_SETTINGS, w.path("a/x.pdf"), w.path("b/x.pdf")};
     },
     {"a/x.pdf\" と \"", "b/x.pdf\""},
     false,
     [](const Work& w) { EXPECT_FALSE(fs::exists(w.dir / "a/x_LIST.xlsx")); }},
    // Outputs that are files the run reads, or each other: refused before reading, by
    // path, hard link or symbolic link, and the file that would be lost stays whole.
    {"CheckIsTheInput",
     [](const Work& w) {
         const std::string x = w.sample("x.pdf");
         // The first x is the value of --check, the second is the input.
         return std::vector<std::string>{"--settings", SAMPLE_SETTINGS, "-o", w.path("o.xlsx"), "--check", x, x};
     },
     {"確認CSVの出力先が入力PDFと同じファイルです: ", "x.pdf"},
     false,
     [](const Work& w) { EXPECT_EQ(read_bytes(w.dir / "x.pdf"), read_bytes(SAMPLES / "panel_sample.pdf")); }},
    {"CheckIsTheWorkbook",
     [](const Work& w) {
         // o.xlsx does not exist yet, so the clash can be seen only from the paths, not from the
         // identity of a file.
         return std::vector<std::string>{"--settings", SAMPLE_SETTINGS,  "--check",        w.path("o.xlsx"),
                                         "-o",         w.path("o.xlsx"), w.sample("x.pdf")};
     },
     {"確認CSVの出力先がブックの出力先と同じファイルです: ", "o.xlsx"}},
    {"OutputIsTheSettings",
     [](const Work& w) {
         // Works on a copy, so a run that did overwrite its settings would not damage the sample.
         const std::string settings = w.file("s.json", read_bytes(SAMPLE_SETTINGS));
         return std::vector<std::string>{"--settings", settings, "-o", settings, w.sample("x.pdf")};
     },
     {"ブックの出力先が設定ファイルと同じファイルです: ", "s.json"},
     false,
     [](const Work& w) { EXPECT_EQ(read_bytes(w.dir / "s.json"), read_bytes(SAMPLE_SETTINGS)); }},
    {"CheckIsALinkToTheSettings",
     [](const Work& w) {
         const std::string settings = w.file("s.json", read_bytes(SAMPLE_SETTINGS));
         fs::create_symlink("s.json", w.dir / "c.csv");
         return std::vector<std::string>{"--settings", settings,         "--check",        w.path("c.csv"),
                                         "-o",         w.path("o.xlsx"), w.sample("x.pdf")};
     },
     {"確認CSVの出力先が設定ファイルと同じファイルです: ", "c.csv"},
     false,
     [](const Work& w) { EXPECT_EQ(read_bytes(w.dir / "s.json"), read_bytes(SAMPLE_SETTINGS)); }},
    {"OutputIsAHardLinkToTheInput",
     [](const Work& w) {
         const std::string x = w.sample("x.pdf");
         // A hard link has no target to resolve: the two names share nothing but the file itself.
         // Replacing o.xlsx by rename would bring the link count of x.pdf down from 2 to 1.
         fs::create_hard_link(x, w.dir / "o.xlsx");
         return std::vector<std::string>{"--settings", SAMPLE_SETTINGS, "-o", w.path("o.xlsx"), x};
     },
     {"ブックの出力先が入力PDFと同じファイルです: ", "o.xlsx"},
     false,
     [](const Work& w) { EXPECT_EQ(fs::hard_link_count(w.dir / "x.pdf"), 2u); }},
    {"OneInputsWorkbookIsAnotherInput",
     [](const Work& w) {
         // The first input is a PDF in spite of its name. The clash comes from the second: p.pdf
         // would be saved as p_LIST.xlsx, which is the first input.
         return std::vector<std::string>{"--settings", SAMPLE_SETTINGS, w.sample("p_LIST.xlsx"), w.sample("p.pdf")};
     },
     {"ブックの出力先が入力PDFと同じファイルです: ", "p_LIST.xlsx"},
     false,
     [](const Work& w) { EXPECT_EQ(read_bytes(w.dir / "p_LIST.xlsx"), read_bytes(SAMPLES / "panel_sample.pdf")); }},
    // The check file is looked at before reading, as the workbook is.
    {"CheckInAMissingFolder",
     [](const Work& w) {
         // The workbook's folder is fine and only the check file's is missing, so the message must
         // name the check file.
         return std::vector<std::string>{"--settings",         SAMPLE_SETTINGS,  "-o", w.path("o.xlsx"), "--check",
                                         w.path("gone/c.csv"), w.sample("x.pdf")};
     },
     {"保存先のフォルダに一時ファイルを作れません: ", "gone/c.csv (No such file or directory)"}},
    {"CheckIsAFifo",
     [](const Work& w) {
         return std::vector<std::string>{"--settings",    SAMPLE_SETTINGS,  "-o", w.path("o.xlsx"), "--check",
                                         w.fifo("c.csv"), w.sample("x.pdf")};
     },
     {"FIFO", "c.csv"}},
    // The system's own reason, not a guess at the kind of file.
    {"OutputNameTooLong",
     [](const Work& w) {
         // 300 letters and ".xlsx" make 305 bytes, over the usual limit of 255 for one name, so
         // even asking about the file fails.
         return std::vector<std::string>{"-o", w.path(std::string(300, 'n') + ".xlsx"), w.sample("x.pdf")};
     },
     {"保存先を調べられません: ", "(File name too long)"}},
    {"SettingsNameTooLong",
     [](const Work& w) {
         return std::vector<std::string>{"--settings", w.path(std::string(300, 's') + ".json"), w.sample("x.pdf")};
     },
     {"設定ファイルを調べられません: ", "(File name too long)"}},
    {"InputIsADevice",
     [](const Work& w) {
         // /dev/zero never ends, so a program that tried to read the whole input would not finish.
         return std::vector<std::string>{"-o", w.path("o.xlsx"), "/dev/zero"};
     },
     {"デバイス", "zero"}},
    {"InputIsAFifoWithoutWriter",
     [](const Work& w) {
         // Opening a FIFO for reading waits for a writer, and none comes here, so a late check
         // would hang the test.
         return std::vector<std::string>{"-o", w.path("o.xlsx"), w.fifo("in.pdf")};
     },
     {"FIFO", "in.pdf"}},
    {"PageTreeWithACycle",
     [](const Work& w) {
         // Object 4 lists itself as its only kid. Page 1 is object 3 and loads; looking for page 2
         // enters object 4 and comes round to it again.
         const std::string pdf = pdf_with_page_tree("<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
                                                    "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R] /Count 1 >>");
         return std::vector<std::string>{"-o", w.path("o.xlsx"), w.file("cycle.pdf", pdf)};
     },
     {"ページ 2 を読み込めません (cycle.pdf): ", "cycle in page tree"},
     true},
    {"PageCountBeyondThePageTree",
     [](const Work& w) {
         // The tree claims three pages but holds one. Page 1 loads, and the error names page 2,
         // the first that cannot be found.
         const std::string pdf = pdf_with_page_tree("<< /Type /Pages /Kids [3 0 R] /Count 3 >>", "");
         return std::vector<std::string>{"-o", w.path("o.xlsx"), w.file("count.pdf", pdf)};
     },
     {"ページ 2 を読み込めません (count.pdf): "},
     true},
    {"PdfCutInHalf",
     [](const Work& w) {
         // The cut takes away the end of the file, where a PDF keeps its startxref and %%EOF. The
         // refusal must come before a page is reported, so reads_pages stays false.
         const std::string sample = read_bytes(SAMPLES / "panel_sample.pdf");
         return std::vector<std::string>{"-o", w.path("o.xlsx"),
                                         w.file("half.pdf", sample.substr(0, sample.size() / 2))};
     },
     {"PDFが壊れています", "half.pdf"}},
    {"UnbalancedPrefix",
     [](const Work& w) {
         // The bracket opens a group that is never closed, so the reason shown is the pattern's
         // own: "missing )".
         return std::vector<std::string>{"--settings", w.settings_with_prefixes("X, (Y"), "-o", w.path("o.xlsx"),
                                         w.sample("x.pdf")};
     },
     {"抽出デバイス (カンマ区切り) の指定が正しくありません: missing ): "}},
    // So long that the pattern engine would print its own internal lines unasked.
    {"PrefixListTooLong",
     [](const Work& w) {
         std::string prefixes = "X";
         // Adds ",Q0Z" up to ",Q1499999Z", about 13.9 million characters in all. The check for a
         // single error line is what would catch extra output here.
         for (int i = 0; i < 1500000; ++i)
             prefixes += ",Q" + std::to_string(i) + "Z";
         return std::vector<std::string>{"--settings", w.settings_with_prefixes(prefixes), "-o", w.path("o.xlsx"),
                                         w.sample("x.pdf")};
     },
     {"抽出デバイス (カンマ区切り) の指定が長すぎます"}},
    {"SettingsNotJson",
     [](const Work& w) {
         // In the second line the space is column 1, "last_used" with its quotes takes 2 to 12,
         // the colon is 13 and the next space 14, so the stray comma stands in column 15.
         return std::vector<std::string>{"--settings", w.file("s.json", "{\"profiles\": {},\n \"last_used\": ,}"),
                                         w.sample("x.pdf")};
     },
     {"設定ファイルを読み込めません: ", "s.json (JSON として正しくありません (2行 15列))"}},
};

// Found by googletest through the type's namespace, so it has to stay in the same one; a failure
// then shows the case's name instead of raw bytes.
void PrintTo(const Refusal& refusal, std::ostream* out)
{
    *out << refusal.name;
}

class ExtractRefusal : public testing::TestWithParam<Refusal> { };

TEST_P(ExtractRefusal, ExitsTwoWithAMessageAndWritesNothing)
{
    TempDir scratch;
    // One level below the scratch folder, so that anything put beside it stays out of the listing.
    const Work work{scratch.path() / "work"};
    fs::create_directory(work.dir);
    fs::create_directory(work.dir / "dev");
    const std::vector<std::string> args = GetParam().prepare(work);
    // Taken after the preparation, which makes files itself, and before the run, so that any
    // difference comes from the extractor.
    const auto before = entries(work.dir);

    const CliResult r = run_extractor(args, scratch.path());
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.out, "");
    // rfind from position 0 can match only at the start. A failure here ends the test, so the
    // checks below, the case's own included, do not run.
    ASSERT_EQ(r.err.rfind("エラー: ", 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
    for (const auto& part : GetParam().says)
        EXPECT_NE(r.err.find(part), std::string::npos) << "\"" << part << "\" in " << r.err;
    // The flag only lifts this check; it does not demand that a page line appears.
    if (!GetParam().reads_pages) {
        EXPECT_EQ(r.err.find("解析中"), std::string::npos) << "pages were read: " << r.err;
    }
    // Nothing written, replaced or left behind.
    EXPECT_EQ(entries(work.dir), before);
    GetParam().then(work);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExtractRefusal, testing::ValuesIn(REFUSALS),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace korvane::test
