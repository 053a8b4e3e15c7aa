#pragma once

#include "engine/memory_budget.h"
#include "engine/ocr_request.h"
#include "engine/page_names.h"
#include "engine/page_scan.h"
#include "engine/word.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace korvane {

/// Turns one page's words into its findings; called on reader threads, so it must only
/// read shared state.
using PageAnalysis = std::function<PageFindings(const Words& words)>;

/// Receives each page's findings on the calling thread, strictly in page order
/// (page is 1-based).
using PageConsumer = std::function<void(int page, int page_count, PageFindings&& findings)>;

/// Files up to this size are read into memory once and every reader parses that one
/// copy: it spares each reader thousands of small reads and seeks of the file, and all
/// readers see the same bytes. Larger files are read from disk by each reader.
inline constexpr std::uintmax_t LARGEST_FILE_IN_MEMORY = 32 << 20;

/// The number of reader threads used when none is asked for: one per core.
int default_jobs();

/// More readers than this only wait for the cores, each with its own MuPDF context and
/// pages in flight, until memory or the thread limit runs out.
inline constexpr int JOBS_PER_CORE = 4;

/// The most reader threads read_pages() starts: JOBS_PER_CORE per core.
int max_jobs();

/// Reads every page of the PDFs, one file after another as one document, with `jobs`
/// threads (at most max_jobs()), each with its own MuPDF context and a document of the
/// file it is at, analyses each page where it was read and drops its words there, and
/// hands the findings to `consume` in page order, numbered on from file to file. A
/// reader goes on into the next file while the others finish the last one. At most a
/// few pages per thread are in flight, so memory grows neither with the page count nor
/// with the files. With one job, or one page, everything runs on the calling thread.
///
/// All readers share one MemoryBudget of `memory_limit` bytes for MuPDF; a page that
/// would pass it fails.
///
/// Every file is opened on the calling thread first, in order, for its page count,
/// which `names` then holds before the first page is handed on; so a file that cannot
/// be opened fails before any page is read, and so does a file that MuPDF had to
/// repair and that then has no page.
///
/// Pages that `ocr` asks for are read by OCR on their reader thread (see
/// read_page_text), with one Tesseract per reader and file; what OCR did comes in the
/// findings. Its progress is told with the run's page index and count.
///
/// A page whose forms nest deeper than MuPDF can follow is given up alone: its findings
/// hold nothing but the reason in `unread`, and the other pages are read.
///
/// Throws PdfError, naming the page and the file, for the first page
/// (in page order) that cannot be read otherwise, and rethrows whatever `analyse` or `consume`
/// throw; the threads are stopped and joined before it returns or throws.
void read_pages(const std::vector<std::filesystem::path>& pdfs, PageNames& names, int jobs, const PageAnalysis& analyse,
                const PageConsumer& consume, std::size_t memory_limit = DOCUMENT_MEMORY_LIMIT,
                const OcrRequest& ocr = {});

/// read_pages() of one file.
void read_pages(const std::filesystem::path& pdf, int jobs, const PageAnalysis& analyse, const PageConsumer& consume,
                std::size_t memory_limit = DOCUMENT_MEMORY_LIMIT, const OcrRequest& ocr = {});

} // namespace korvane
