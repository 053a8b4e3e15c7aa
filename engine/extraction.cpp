#include "engine/extraction.h"

#include "engine/page_pipeline.h"
#include "engine/utf8.h"
#include "platform/atomic_file.h"

#include <stdexcept>
#include <utility>

namespace korvane {

namespace {

// The scan, also gathering the run's checks when asked to.
CommentMap scan(const Profile& profile, const std::filesystem::path& pdf, const ScanObserver& observer, int jobs,
                OcrMode mode, RunChecks* checks)
{
    const DevicePattern pattern(profile.prefixes);
    const ScanAreas areas = form_scan_areas(profile);
    const double ratio = noise_ratio(profile);
    OcrRequest ocr{mode, &pattern, profile.prefixes, areas, {}};
    if (observer.page_progress)
        ocr.progress = [&observer](int index, int page_count, double fraction) {
            observer.page_progress(index + 1, page_count, fraction);
        };

    CommentMap comments;
    const auto analyse = [&](const Words& words) { return scan_page(words, pattern, areas, ratio); };
    const auto merge = [&](int page, int page_count, PageFindings&& findings) {
        if (observer.page_started)
            observer.page_started(page, page_count);
        if (checks)
            checks->add_page(page, findings);
        if (!findings.unread.empty() && observer.page_unread)
            observer.page_unread(page, unread_page_message(page, findings.unread));
        if (findings.ocr.used && observer.page_read_by_ocr)
            observer.page_read_by_ocr(page, findings.ocr.kept_count());
        if (findings.ocr.dropped_count() > 0 && observer.page_ocr_dropped)
            observer.page_ocr_dropped(page, findings.ocr.dropped_count());
        if (findings.device_count < QUALIFYING_DEVICE_COUNT)
            return;
        if (observer.page_qualified)
            observer.page_qualified(page, findings.device_count);
        if (findings.unreadable_chars > 0 && observer.page_unreadable)
            observer.page_unreadable(page, findings.unreadable_chars);
        for (auto& [address, comment] : findings.entries) {
            if (checks)
                checks->add_entry(page, comments, address, comment);
            comments.merge(address, std::move(comment));
        }
    };
    read_pages(pdf, jobs > 0 ? jobs : default_jobs(), analyse, merge, DOCUMENT_MEMORY_LIMIT, ocr);
    return comments;
}

} // namespace

CommentMap scan_document(const Profile& profile, const std::filesystem::path& pdf, const ScanObserver& observer,
                         int jobs, OcrMode ocr)
{
    return scan(profile, pdf, observer, jobs, ocr, nullptr);
}

std::size_t extract_to_workbook(const Profile& profile, const std::filesystem::path& pdf,
                                const std::filesystem::path& output, const ScanObserver& observer, int jobs,
                                OcrMode ocr)
{
    std::error_code ec;
    if (std::filesystem::equivalent(pdf, output, ec))
        throw std::runtime_error("出力先が入力PDFと同じファイルです: " + path_utf8(output));
    // Learn of a folder that cannot take the workbook before reading a long document.
    AtomicFile{output};
    RunChecks checks;
    CommentMap comments = scan(profile, pdf, observer, jobs, ocr, &checks);
    if (comments.empty()) {
        // What was dropped or skipped is all the user has to go on.
        if (observer.checked)
            observer.checked(checks.rows({}));
        return 0;
    }
    const std::vector<ResultRow> rows = ordered_rows(std::move(comments));
    const std::vector<CheckRow> check_rows = checks.rows(rows);
    const std::size_t written = write_workbook(rows, output, check_rows);
    if (observer.checked)
        observer.checked(check_rows);
    return written;
}

std::string unreadable_message(int page, std::size_t chars)
{
    return "ページ " + std::to_string(page) + ": 読み取れない文字が" + std::to_string(chars)
           + "個あります (フォントに文字の対応がありません。「\xEF\xBF\xBD」のまま書き出します)";
}

std::string unread_page_message(int page, const std::string& reason)
{
    return "ページ " + std::to_string(page) + ": " + reason;
}

std::filesystem::path proposed_workbook_name(const std::filesystem::path& pdf)
{
    std::filesystem::path name = pdf.filename().stem();
    name += "_LIST.xlsx";
    return name;
}

} // namespace korvane
