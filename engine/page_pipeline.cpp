#include "engine/page_pipeline.h"

#include "engine/memory_budget.h"
#include "engine/pdf_document.h"
#include "engine/utf8.h"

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

struct PageResult {
    PageFindings findings;
    std::exception_ptr error;
};

// Readers claim pages in order within a window ahead of the merge; the caller takes
// the results out in page order.
class ReaderPool final {
public:
    // The first reader takes over `opened`, which the caller must not use until the pool
    // is gone; every other reader opens the file again, from `bytes` when there are
    // any, for a MuPDF context of its own.
    ReaderPool(const PdfDocument& opened, const std::filesystem::path& pdf, const std::optional<PdfBytes>& bytes,
               const std::shared_ptr<MemoryBudget>& budget, int jobs, int page_count, const PageAnalysis& analyse,
               const OcrRequest& ocr)
        : page_count_(page_count)
        , ocr_(ocr)
        , window_(jobs * PAGES_IN_FLIGHT_PER_JOB)
        , memory_limit_(budget->limit())
    {
        try {
            threads_.emplace_back([this, &opened, &analyse] { read(&opened, analyse); });
            for (int i = 1; i < jobs; ++i)
                threads_.emplace_back(
                    [this, &pdf, &bytes, &budget, &analyse] { open_and_read(pdf, bytes, budget, analyse); });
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
        space_.notify_all();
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

    void open_and_read(const std::filesystem::path& pdf, const std::optional<PdfBytes>& bytes,
                       const std::shared_ptr<MemoryBudget>& budget, const PageAnalysis& analyse)
    {
        std::optional<PdfDocument> document;
        try {
            open_document(document, pdf, bytes, budget);
        } catch (...) {
            // Every page this reader claims reports the failure, in page order.
            read(nullptr, analyse, std::current_exception());
            return;
        }
        read(&*document, analyse);
    }

    // Without a document, every claimed page fails with `open_error`.
    void read(const PdfDocument* document, const PageAnalysis& analyse, std::exception_ptr open_error = nullptr)
    {
        while (true) {
            int index = 0;
            {
                std::unique_lock lock(mutex_);
                space_.wait(lock, [&] { return stopping_ || next_ < std::min(page_count_, merged_ + window_); });
                if (stopping_ || next_ >= page_count_)
                    return;
                index = next_++;
            }
            PageResult result;
            try {
                if (open_error)
                    std::rethrow_exception(open_error);
                result.findings = analysed(analyse, read_page(*document, index, memory_limit_, ocr_));
            } catch (...) {
                result.error = std::current_exception();
            }
            {
                std::lock_guard lock(mutex_);
                results_.emplace(index, std::move(result));
            }
            ready_.notify_all();
        }
    }

    const int page_count_;
    const OcrRequest& ocr_;
    const int window_;
    const std::size_t memory_limit_;
    std::mutex mutex_;
    std::condition_variable ready_; // a result arrived
    std::condition_variable space_; // the window moved, or stopping
    std::map<int, PageResult> results_;
    int next_ = 0;
    int merged_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_; // last, so it is joined before the rest goes
};

} // namespace

int default_jobs()
{
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

int max_jobs()
{
    return JOBS_PER_CORE * default_jobs();
}

void read_pages(const std::filesystem::path& pdf, int jobs, const PageAnalysis& analyse, const PageConsumer& consume,
                std::size_t memory_limit, const OcrRequest& ocr)
{
    const std::optional<PdfBytes> bytes = small_file_bytes(pdf);
    const auto budget = std::make_shared<MemoryBudget>(memory_limit);
    std::optional<PdfDocument> opened;
    open_document(opened, pdf, bytes, budget);
    const PdfDocument& document = *opened;
    const int page_count = document.page_count();
    // A file cut short is rebuilt from what is left, often without a single page; that
    // is damage, not a drawing without addresses.
    if (page_count == 0 && document.was_repaired())
        throw PdfError("PDFが壊れています (修復を試みましたが、ページが1つも見つかりません): "
                       + path_utf8(pdf.filename()));
    jobs = std::clamp(jobs, 1, std::max(1, std::min(page_count, max_jobs())));

    if (jobs == 1) {
        for (int index = 0; index < page_count; ++index)
            consume(index + 1, page_count, analysed(analyse, read_page(document, index, memory_limit, ocr)));
        return;
    }

    ReaderPool pool(document, pdf, bytes, budget, jobs, page_count, analyse, ocr);
    for (int index = 0; index < page_count; ++index) {
        PageResult result = pool.take(index);
        if (result.error)
            std::rethrow_exception(result.error);
        consume(index + 1, page_count, std::move(result.findings));
    }
}

} // namespace korvane
