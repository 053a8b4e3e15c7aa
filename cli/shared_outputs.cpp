#include "cli/shared_outputs.h"

#include "platform/atomic_file.h"
#include "platform/path_utf8.h"

#include <algorithm>
#include <cwctype>
#include <stdexcept>
#include <string>

namespace korvane {

namespace {

// Where an output lands, for comparing outputs: links followed, the path made absolute
// and free of "." and "..", and in one case where file names ignore it.
std::filesystem::path output_identity(const std::filesystem::path& output)
{
    std::filesystem::path target = output;
    try {
        target = resolve_links(output);
    } catch (const std::runtime_error&) {
        // A looping link is refused by the save itself; compare the path as given.
    }
    std::error_code ec;
    std::filesystem::path identity = std::filesystem::weakly_canonical(target, ec);
    if (ec)
        identity = std::filesystem::absolute(target, ec).lexically_normal();
#ifdef _WIN32
    std::wstring folded = identity.native();
    std::transform(folded.begin(), folded.end(), folded.begin(), [](wchar_t c) { return std::towlower(c); });
    identity = folded;
#endif
    return identity;
}

// One file under two names: one path, or, for files that exist, one file on the disk
// (a hard link, or a link to it).
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec) || output_identity(a) == output_identity(b);
}

struct Named {
    std::filesystem::path path;
    std::string what; // 「入力PDF」, 「設定ファイル」...
};

} // namespace

void refuse_shared_outputs(const RunFiles& files)
{
    std::vector<Named> read;
    for (const WorkbookJob& job : files.jobs) {
        for (const auto& input : job.inputs) {
            // A file read twice into one list would list its pages twice, every comment at odds with itself.
            for (const auto& earlier : job.inputs) {
                if (&earlier == &input)
                    break;
                if (same_file(earlier, input))
                    throw std::runtime_error("同じPDFが2回指定されています: \"" + path_utf8(earlier) + "\" と \""
                                             + path_utf8(input) + "\"");
            }
            read.push_back({input, "入力PDF"});
        }
    }
    if (files.settings)
        read.push_back({*files.settings, "設定ファイル"});

    std::vector<Named> written;
    for (const WorkbookJob& job : files.jobs) {
        // Two inputs whose workbooks are one file would overwrite each other, both reporting success.
        for (std::size_t j = 0; j < written.size(); ++j)
            if (same_file(written[j].path, job.output))
                throw std::runtime_error("入力 \"" + path_utf8(files.jobs[j].inputs.front()) + "\" と \""
                                         + path_utf8(job.inputs.front())
                                         + "\" の出力先が同じです: " + path_utf8(job.output));
        written.push_back({job.output, "ブックの出力先"});
    }
    if (files.check_csv) {
        for (const Named& other : written)
            if (same_file(other.path, *files.check_csv))
                throw std::runtime_error("確認CSVの出力先が" + other.what
                                         + "と同じファイルです: " + path_utf8(*files.check_csv));
        written.push_back({*files.check_csv, "確認CSVの出力先"});
    }
    // Checked before reading, so the file that would be lost is still whole.
    for (const Named& output : written)
        for (const Named& input : read)
            if (same_file(output.path, input.path))
                throw std::runtime_error(output.what + "が" + input.what
                                         + "と同じファイルです: " + path_utf8(output.path) + " (" + input.what + ": "
                                         + path_utf8(input.path) + ")");
}

} // namespace korvane
