#include "engine/page_pipeline.h"

#include "engine/glyph_shapes.h"
#include "engine/memory_budget.h"
#include "engine/pdf_document.h"
#include "platform/path_utf8.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace korvane {

namespace {

// Pages a reader may run ahead of the merge, per thread.
constexpr int PAGES_IN_FLIGHT_PER_JOB = 4;

// The file's bytes, or nothing when it is larger than LARGEST_FILE_IN_MEMORY or cannot
// be read here; it is then opened from disk, which reports any fault of the file in its
// own words.
std::optional<PdfBytes> small_file_bytes(const std::filesystem::path& pdf)
{
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::is_regular_file(pdf, ec) ? std::filesystem::file_size(pdf, ec) : 0;
    if (ec || size == 0 || size > LARGEST_FILE_IN_MEMORY)
        return std::nullopt;
    std::ifstream in(pdf, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        return std::nullopt;
    return PdfBytes(std::move(bytes));
}

// Opens the file from its shared bytes when there are any.
void open_document(std::optional<PdfDocument>& document, const std::filesystem::path& pdf,
                   const std::optional<PdfBytes>& bytes, const std::shared_ptr<MemoryBudget>& budget)
{
    if (bytes)
        document.emplace(*bytes, pdf, budget);
    else
        document.emplace(pdf, budget);
}

// "ページ 3 を読み込めません (panel.pdf)": MuPDF's own messages name neither.
std::string page_failure(const PdfDocument& document, int index, const std::string& why)
{
    std::string message = "ページ " + std::to_string(index + 1) + " " + why;
    return document.name().empty() ? message : message + " (" + document.name() + ")";
}

// MuPDF nests its error handling once or more for each form a form draws, in a stack of
// fixed depth; forms nested some 80 deep overflow it. That is the page's content, not
// damage to the document, so that page alone is given up.
constexpr std::string_view NESTING_OVERFLOW = "exception stack overflow!";

// A page's words, read by OCR where asked; every failure names the page and the file.
PageText read_page(const PdfDocument& document, int index, std::size_t memory_limit, const OcrRequest& ocr)
{
    const std::string over_budget =
        "はメモリの上限 (" + std::to_string(memory_limit >> 20) + " MiB) を超えるため読み込めません";
    document.take_memory_refusal(); // what an earlier page left noted is not this page's
    PageText text;
    try {
        text = document.page_text(index, ocr);
    } catch (const PdfError& e) {
        if (document.take_memory_refusal())
            throw PdfError(page_failure(document, index, over_budget));
        if (std::string_view(e.what()).ends_with(NESTING_OVERFLOW))
            return PageText{{}, {}, "図形が深く入れ子になっているため読み込めません (" + std::string(e.what()) + ")"};
        throw PdfError(page_failure(document, index, "を読み込めません") + ": " + e.what());
    } catch (const std::runtime_error& e) { // Tesseract could not start
        throw PdfError(page_failure(document, index, "を読み込めません") + ": " + e.what());
    }
    // MuPDF carries on without a font or image it could not load; the words would be wrong.
    if (document.take_memory_refusal())
        throw PdfError(page_failure(document, index, over_budget));
    return text;
}

PageFindings analysed(const PageAnalysis& analyse, PageText&& text)
{
    PageFindings findings = analyse(text.words);
    findings.ocr = std::move(text.ocr);
    findings.unread = std::move(text.unread);
    return findings;
}

// The files of a run, as every reader sees them.
struct FileSet {
    struct File {
        std::filesystem::path path;
        int first; // the run's 0-based index of its first page
    };
    std::vector<File> files;
    std::optional<PdfBytes> first_bytes; // the first file's, shared by its readers
    std::shared_ptr<MemoryBudget> budget;
    std::size_t memory_limit;
    const OcrRequest& ocr;
    int page_count;
    // The glyph shapes that the run's OCR pages learn, for the pages after them.
    std::shared_ptr<ShapeTable> shapes = std::make_shared<ShapeTable>();

    // The file that holds the run's page `index`; a file of no page holds none.
    int file_of(int index) const
    {
        const auto after =
            std::upper_bound(files.begin(), files.end(), index, [](int i, const File& f) { return i < f.first; });
        return static_cast<int>(after - files.begin()) - 1;
    }
};

// One reader's document of the file it is at: it opens the next file when a page of
// that file comes, and drops the last.
class FileCursor final {
public:
    // Starts at the first file with `opened`, its document, when given (not owned).
    FileCursor(const FileSet& set, const PdfDocument* opened)
        : set_(set)
        , document_(opened)
        , file_(opened ? 0 : -1)
    {
        if (opened)
            ocr_ = ocr_for(0);
    }

    FileCursor(const FileCursor&) = delete;
    FileCursor& operator=(const FileCursor&) = delete;

    PageFindings read(int index, const PageAnalysis& analyse)
    {
        // However the page ends, the pages after it must not wait for what it learnt.
        const PageTold told{*set_.shapes, index};
        const int file = set_.file_of(index);
        if (file != file_)
            open(file);
        if (open_error_)
            std::rethrow_exception(open_error_);
        const int local = index - set_.files[file].first;
        return analysed(analyse, read_page(*document_, local, set_.memory_limit, ocr_));
    }

private:
    struct PageTold {
        ShapeTable& table;
        int index;
        ~PageTold() { table.learnt(index, {}); }
    };

    // A failure to open is every page's of that file, in page order.
    void open(int file)
    {
        file_ = file;
        document_ = nullptr;
        own_.reset();
        open_error_ = nullptr;
        try {
            const auto& path = set_.files[file].path;
            open_document(own_, path, file == 0 ? set_.first_bytes : small_file_bytes(path), set_.budget);
            document_ = &*own_;
            ocr_ = ocr_for(file);
        } catch (...) {
            open_error_ = std::current_exception();
        }
    }

    // OCR tells its progress with the run's page index and count, not the file's.
    OcrRequest ocr_for(int file) const
    {
        OcrRequest ocr = set_.ocr;
        ocr.shapes = set_.shapes.get();
        ocr.first_page = set_.files[file].first;
        if (ocr.progress)
            ocr.progress = [progress = set_.ocr.progress, first = set_.files[file].first, count = set_.page_count](
                               int index, int, double fraction) { progress(first + index, count, fraction); };
        return ocr;
    }

    const FileSet& set_;
    const PdfDocument* document_;
    std::optional<PdfDocument> own_;
    int file_;
    std::exception_ptr open_error_;
    OcrRequest ocr_;
};

struct PageResult {
    PageFindings findings;
    std::exception_ptr error;
};

// Readers claim pages in order within a window ahead of the merge; the caller takes
// the results out in page order.
class ReaderPool final {
public:
    // The first reader takes over `opened`, the first file's document, which the caller
    // must not use until the pool is gone; every other reader opens the files again,
    // for a MuPDF context of its own.
    ReaderPool(const PdfDocument& opened, const FileSet& set, int jobs, const PageAnalysis& analyse)
        : set_(set)
        , window_(jobs * PAGES_IN_FLIGHT_PER_JOB)
    {
        try {
            threads_.emplace_back([this, &opened, &analyse] { read(&opened, analyse); });
            for (int i = 1; i < jobs; ++i)
                threads_.emplace_back([this, &analyse] { read(nullptr, analyse); });
        } catch (...) {
            stop();
            throw;
        }
    }

    ~ReaderPool() { stop(); }

    ReaderPool(const ReaderPool&) = delete;
    ReaderPool& operator=(const ReaderPool&) = delete;

    /// Waits for the page's result and frees its place in the window.
    PageResult take(int index)
    {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return results_.contains(index); });
        PageResult result = std::move(results_.at(index));
        results_.erase(index);
        merged_ = index + 1;
        lock.unlock();
        // One more page may be claimed; waking every waiting reader for it cost the
        // merging thread more than the merge.
        space_.notify_one();
        return result;
    }

private:
    void stop()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        space_.notify_all();
        for (auto& thread : threads_)
            thread.join();
        threads_.clear();
    }

    void read(const PdfDocument* opened, const PageAnalysis& analyse)
    {
        FileCursor cursor(set_, opened);
        while (true) {
            int index = 0;
            {
                std::unique_lock lock(mutex_);
                space_.wait(lock, [&] { return stopping_ || next_ < std::min(set_.page_count, merged_ + window_); });
                if (stopping_ || next_ >= set_.page_count)
                    return;
                index = next_++;
            }
            PageResult result;
            try {
                result.findings = cursor.read(index, analyse);
            } catch (...) {
                result.error = std::current_exception();
            }
            bool awaited = false;
            {
                std::lock_guard lock(mutex_);
                results_.emplace(index, std::move(result));
                awaited = index == merged_;
            }
            // Only the page the merge waits for wakes it.
            if (awaited)
                ready_.notify_one();
        }
    }

    const FileSet& set_;
    const int window_;
    std::mutex mutex_;
    std::condition_variable ready_; // a result arrived
    std::condition_variable space_; // the window moved, or stopping
    std::map<int, PageResult> results_;
    int next_ = 0;
    int merged_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_; // last, so it is joined before the rest goes
};

// A file cut short is rebuilt from what is left, often without a single page; that is
// damage, not a drawing without addresses.
void refuse_empty_repair(const PdfDocument& document, const std::filesystem::path& pdf)
{
    if (document.page_count() == 0 && document.was_repaired())
        throw PdfError("PDFが壊れています (修復を試みましたが、ページが1つも見つかりません): "
                       + path_utf8(pdf.filename()));
}

} // namespace

int default_jobs()
{
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

int max_jobs()
{
    return JOBS_PER_CORE * default_jobs();
}

void read_pages(const std::vector<std::filesystem::path>& pdfs, PageNames& names, int jobs, const PageAnalysis& analyse,
                const PageConsumer& consume, std::size_t memory_limit, const OcrRequest& ocr)
{
    FileSet set{{},
                pdfs.empty() ? std::nullopt : small_file_bytes(pdfs.front()),
                std::make_shared<MemoryBudget>(memory_limit),
                memory_limit,
                ocr,
                0};
    // The first file's document goes on to the first reader; the others are only counted
    // here and opened again by the readers that reach them.
    std::optional<PdfDocument> opened;
    for (const auto& pdf : pdfs) {
        const bool first = set.files.empty();
        std::optional<PdfDocument> other;
        std::optional<PdfDocument>& document = first ? opened : other;
        open_document(document, pdf, first ? set.first_bytes : small_file_bytes(pdf), set.budget);
        refuse_empty_repair(*document, pdf);
        set.files.push_back({pdf, set.page_count});
        set.page_count += document->page_count();
        names.add_file(path_utf8(pdf.filename()), document->page_count());
    }
    if (!opened)
        return;
    jobs = std::clamp(jobs, 1, std::max(1, std::min(set.page_count, max_jobs())));

    if (jobs == 1) {
        FileCursor cursor(set, &*opened);
        for (int index = 0; index < set.page_count; ++index)
            consume(index + 1, set.page_count, cursor.read(index, analyse));
        return;
    }

    ReaderPool pool(*opened, set, jobs, analyse);
    for (int index = 0; index < set.page_count; ++index) {
        PageResult result = pool.take(index);
        if (result.error)
            std::rethrow_exception(result.error);
        consume(index + 1, set.page_count, std::move(result.findings));
    }
}

void read_pages(const std::filesystem::path& pdf, int jobs, const PageAnalysis& analyse, const PageConsumer& consume,
                std::size_t memory_limit, const OcrRequest& ocr)
{
    PageNames names;
    read_pages(std::vector{pdf}, names, jobs, analyse, consume, memory_limit, ocr);
}

} // namespace korvane
