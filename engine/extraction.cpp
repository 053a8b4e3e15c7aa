/*
 * Scans a list of PDFs with a profile and, on request, writes what was found to a workbook. Both
 * uses share the internal scan(): read_pages opens the files and analyses pages, and its merge
 * step tells the observer about each page and folds the entries of qualifying ones into one
 * CommentMap. extract_to_workbook passes a RunChecks through the same scan, then orders the rows,
 * writes them and reports the checks. The single-PDF overloads wrap the path in a vector, so one
 * file and many take the same route.
 */
#include "engine/extraction.h"

#include "engine/page_pipeline.h"
#include "engine/scan_settings.h"
#include "platform/atomic_file.h"
#include "platform/path_utf8.h"

#include <climits>
#include <stdexcept>
#include <utility>

namespace korvane {

namespace {

// Tells of each file of a run of several that none of its pages qualified, once the
// merge has passed its last page.
class FileEnds final {
public:
    FileEnds(const PageNames& names, const ScanObserver& observer)
        : names_(names)
        , observer_(observer)
    {
    }

    // Ends the files before page `page`.
    void before(int page)
    {
        // With last pages 3 and 5, before(4) ends only the first file, and before(6) ends the
        // second. The step clears listed_, so the flag speaks for the current file alone.
        for (; file_ < names_.file_count() && names_.last_page(file_) < page; ++file_, listed_ = false)
            if (!listed_ && names_.file_count() > 1 && observer_.file_without_list)
                observer_.file_without_list(names_.file_name(file_));
    }

    void listed() { listed_ = true; }

private:
    // A reference, since the page counts are filled in only after this object is made.
    const PageNames& names_;
    const ScanObserver& observer_;
    int file_ = 0;
    bool listed_ = false;
};

// The scan, also gathering the run's checks when asked to; `names` learns the files'
// page counts.
CommentMap scan(const Profile& profile, const std::vector<std::filesystem::path>& pdfs, const ScanObserver& observer,
                int jobs, OcrMode mode, RunChecks* checks, PageNames& names)
{
    OcrProgress progress;
    if (observer.page_progress)
        progress = [&observer](int index, int page_count, double fraction) {
            observer.page_progress(index + 1, page_count, fraction);
        };
    const ScanSettings settings(profile, mode, std::move(progress));

    CommentMap comments;
    FileEnds file_ends(names, observer);
    bool counted = false;
    const auto tell_counted = [&] {
        // Page counts are known only after the files are opened, so the first merged page sends
        // them; the flag stops later pages from repeating it.
        if (!counted && observer.files_counted)
            observer.files_counted(names);
        counted = true;
    };
    // Uses only the page's words and the constant settings, so pages can be analysed in parallel;
    // shared state changes in merge.
    const auto analyse = [&](const Words& words) {
        return scan_page(words, settings.pattern, settings.areas, settings.noise_ratio);
    };
    const auto merge = [&](int page, int page_count, PageFindings&& findings) {
        tell_counted();
        // Must precede listed() below, or this page would count for a file that has already ended.
        file_ends.before(page);
        if (observer.page_started)
            observer.page_started(page, page_count);
        // Stands before the qualifying test, so the checks also learn of pages that add no
        // entries.
        if (checks)
            checks->add_page(page, findings);
        const std::string heading = names.heading(page);
        if (!findings.unread.empty() && observer.page_unread)
            observer.page_unread(heading, unread_page_message(heading, findings.unread));
        if (findings.ocr.used && observer.page_read_by_ocr)
            observer.page_read_by_ocr(heading, findings.ocr.kept_count());
        if (findings.ocr.dropped_count() > 0 && observer.page_ocr_dropped)
            observer.page_ocr_dropped(heading, findings.ocr.dropped_count());
        if (findings.device_count < QUALIFYING_DEVICE_COUNT)
            return;
        file_ends.listed();
        if (observer.page_qualified)
            observer.page_qualified(heading, findings.device_count);
        if (findings.unreadable_chars > 0 && observer.page_unreadable)
            observer.page_unreadable(heading, findings.unreadable_chars);
        for (auto& [address, comment] : findings.entries) {
            // Must run before the merge: `comments` then still holds the state without this entry,
            // and `comment` has not been moved from.
            if (checks)
                checks->add_entry(page, comments, address, comment);
            comments.merge(address, std::move(comment));
        }
    };
    read_pages(pdfs, names, jobs > 0 ? jobs : default_jobs(), analyse, merge, DOCUMENT_MEMORY_LIMIT, settings.ocr);
    tell_counted(); // a run of no page
    // No page follows the last file, so a number beyond every page ends what is left.
    file_ends.before(INT_MAX);
    return comments;
}

} // namespace

CommentMap scan_documents(const Profile& profile, const std::vector<std::filesystem::path>& pdfs,
                          const ScanObserver& observer, int jobs, OcrMode ocr)
{
    PageNames names;
    return scan(profile, pdfs, observer, jobs, ocr, nullptr, names);
}

CommentMap scan_document(const Profile& profile, const std::filesystem::path& pdf, const ScanObserver& observer,
                         int jobs, OcrMode ocr)
{
    return scan_documents(profile, std::vector{pdf}, observer, jobs, ocr);
}

std::size_t extract_to_workbook(const Profile& profile, const std::vector<std::filesystem::path>& pdfs,
                                const std::filesystem::path& output, const ScanObserver& observer, int jobs,
                                OcrMode ocr)
{
    for (const auto& pdf : pdfs) {
        std::error_code ec;
        // Compares the files themselves, so another spelling of the same path is caught. An output
        // that does not exist yet gives false through `ec`, not an exception, and passes.
        if (std::filesystem::equivalent(pdf, output, ec))
            throw std::runtime_error("出力先が入力PDFと同じファイルです: " + path_utf8(output));
    }
    // Learn of a folder that cannot take the workbook before reading a long document.
    AtomicFile{output};
    RunChecks checks;
    PageNames names;
    CommentMap comments = scan(profile, pdfs, observer, jobs, ocr, &checks, names);
    if (comments.empty()) {
        // What was dropped or skipped is all the user has to go on.
        if (observer.checked)
            observer.checked(checks.rows({}, names));
        return 0;
    }
    // Empties `comments` into the rows; the checks below need them in this final order.
    const std::vector<ResultRow> rows = ordered_rows(std::move(comments));
    const std::vector<CheckRow> check_rows = checks.rows(rows, names);
    const std::size_t written = write_workbook(rows, output, check_rows);
    if (observer.checked)
        observer.checked(check_rows);
    return written;
}

std::size_t extract_to_workbook(const Profile& profile, const std::filesystem::path& pdf,
                                const std::filesystem::path& output, const ScanObserver& observer, int jobs,
                                OcrMode ocr)
{
    return extract_to_workbook(profile, std::vector{pdf}, output, observer, jobs, ocr);
}

std::string unreadable_message(const std::string& page, std::size_t chars)
{
    return page + ": 読み取れない文字が" + std::to_string(chars)
           + "個あります (フォントに文字の対応がありません。「\xEF\xBF\xBD」のまま書き出します)";
}

std::string unread_page_message(const std::string& page, const std::string& reason)
{
    return page + ": " + reason;
}

std::filesystem::path proposed_workbook_name(const std::vector<std::filesystem::path>& pdfs)
{
    // Three PDFs give "_他2件", one gives nothing. The list must not be empty, as front() is read
    // below.
    std::string suffix = pdfs.size() > 1 ? "_他" + std::to_string(pdfs.size() - 1) + "件" : "";
    suffix += "_LIST.xlsx";
    std::filesystem::path name = pdfs.front().filename().stem();
    // Going through u8string makes the path take the bytes as UTF-8, whatever the platform's
    // narrow encoding.
    name += std::u8string(suffix.begin(), suffix.end());
    return name;
}

std::filesystem::path proposed_workbook_name(const std::filesystem::path& pdf)
{
    return proposed_workbook_name(std::vector{pdf});
}

} // namespace korvane
