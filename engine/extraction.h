#pragma once

// The extraction engine: from a PDF drawing and a profile to the sorted workbook.

#include "engine/address_order.h"
#include "engine/comment_map.h"
#include "engine/device_pattern.h"
#include "engine/ocr_request.h"
#include "engine/page_names.h"
#include "engine/page_scan.h"
#include "engine/pdf_document.h"
#include "engine/run_checks.h"
#include "engine/scan_area.h"
#include "engine/unreadable_message.h"
#include "engine/word.h"
#include "engine/workbook.h"
#include "settings/profile.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace korvane {

/// What a scan reports while it reads, on the calling thread and in page order, one
/// call per page. Pages are numbered on over the run's files (1-based); the callbacks
/// that make a log line get the page as the line names it (PageNames::heading). Any
/// callback may be empty.
struct ScanObserver {
    /// Once every file is opened, before the first page, with the files' page counts.
    std::function<void(const PageNames& names)> files_counted;
    /// When page `page` of `page_count` has its turn.
    std::function<void(int page, int page_count)> page_started;
    /// While a page is read by OCR, on the thread that reads it, before each line and
    /// comment window: the page, the page count and the part of the page read, from 0
    /// to 1. It may throw to give the run up.
    std::function<void(int page, int page_count, double fraction)> page_progress;
    /// After a page qualified, with its number of distinct device addresses
    /// (see qualified_page_message, run_report.h).
    std::function<void(const std::string& page, std::size_t device_count)> page_qualified;
    /// After a qualified page whose rows hold characters that no font map could turn
    /// into text, with how many; they are written as U+FFFD.
    std::function<void(const std::string& page, std::size_t chars)> page_unreadable;
    /// After a page read by OCR, with the number of addresses it kept (see ocr_page_message).
    std::function<void(const std::string& page, std::size_t addresses)> page_read_by_ocr;
    /// After a page read by OCR that dropped lines of an address column it could not
    /// read surely, with how many (see ocr_dropped_message).
    std::function<void(const std::string& page, std::size_t lines)> page_ocr_dropped;
    /// After a page that could not be read at all, with the line that says why
    /// (unread_page_message); the other pages are read.
    std::function<void(const std::string& page, const std::string& message)> page_unread;
    /// In a run of several files, after the last page of a file none of whose pages
    /// qualified, with its name (see file_without_list_message, run_report.h); the run goes on.
    std::function<void(const std::string& file_name)> file_without_list;
    /// Once the workbook is written, with the rows of its check sheet "確認" (none when
    /// there is nothing to report); also when nothing was found, with the rows that no
    /// workbook holds then.
    std::function<void(const std::vector<CheckRow>& rows)> checked;
};

/// Reads every page of the PDFs, one file after another as one document, with the
/// profile's pattern, areas and noise ratio and collects each address with its best
/// comment, by the same rules across files as across the pages of one. Pages are read
/// on `jobs` threads (0: one per core), across the files, and merged strictly in page
/// order, so the result is the same for any number of jobs. The pattern is built
/// before any PDF is opened, so a malformed prefix text fails first, and every file is
/// opened before any page is read. Pages are read by OCR as `ocr` says (see
/// read_page_text). Throws std::invalid_argument for a malformed pattern and PdfError,
/// naming the file, for a PDF that cannot be opened or read.
CommentMap scan_documents(const Profile& profile, const std::vector<std::filesystem::path>& pdfs,
                          const ScanObserver& observer = {}, int jobs = 0, OcrMode ocr = OcrMode::automatic);

/// scan_documents() of one PDF.
CommentMap scan_document(const Profile& profile, const std::filesystem::path& pdf, const ScanObserver& observer = {},
                         int jobs = 0, OcrMode ocr = OcrMode::automatic);

/// Scans the PDFs as one document and, when any address was found, writes the sorted
/// workbook to `output`, with the check sheet when the run has anything to report.
/// Returns the number of rows written; 0 means nothing was found and nothing written.
/// Throws as scan_documents does, and std::runtime_error when `output` is one of the
/// PDFs or saving fails (any earlier file at `output` is then left as it was); a folder
/// that cannot take a file at all fails before any PDF is read.
std::size_t extract_to_workbook(const Profile& profile, const std::vector<std::filesystem::path>& pdfs,
                                const std::filesystem::path& output, const ScanObserver& observer = {}, int jobs = 0,
                                OcrMode ocr = OcrMode::automatic);

/// extract_to_workbook() of one PDF.
std::size_t extract_to_workbook(const Profile& profile, const std::filesystem::path& pdf,
                                const std::filesystem::path& output, const ScanObserver& observer = {}, int jobs = 0,
                                OcrMode ocr = OcrMode::automatic);

/// The workbook name proposed for the PDFs: "{stem}_LIST.xlsx" for one (its name
/// without the last extension), "{first stem}_他{k-1}件_LIST.xlsx" for k of them.
std::filesystem::path proposed_workbook_name(const std::vector<std::filesystem::path>& pdfs);
std::filesystem::path proposed_workbook_name(const std::filesystem::path& pdf);

} // namespace korvane
