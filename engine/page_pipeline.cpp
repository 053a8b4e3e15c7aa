#include "engine/page_pipeline.h"

#include "engine/pdf_document.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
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
                   const std::optional<PdfBytes>& bytes)
{
    if (bytes)
        document.emplace(*bytes, pdf);
    else
        document.emplace(pdf);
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
               int jobs, int page_count, const PageAnalysis& analyse)
        : page_count_(page_count)
        , window_(jobs * PAGES_IN_FLIGHT_PER_JOB)
    {
        try {
            threads_.emplace_back([this, &opened, &analyse] { read(&opened, analyse); });
            for (int i = 1; i < jobs; ++i)
                threads_.emplace_back([this, &pdf, &bytes, &analyse] { open_and_read(pdf, bytes, analyse); });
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
                       const PageAnalysis& analyse)
    {
        std::optional<PdfDocument> document;
        try {
            open_document(document, pdf, bytes);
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
                result.findings = analyse(document->page_words(index));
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

} // namespace

int default_jobs()
{
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void read_pages(const std::filesystem::path& pdf, int jobs, const PageAnalysis& analyse, const PageConsumer& consume)
{
    const std::optional<PdfBytes> bytes = small_file_bytes(pdf);
    std::optional<PdfDocument> opened;
    open_document(opened, pdf, bytes);
    const PdfDocument& document = *opened;
    const int page_count = document.page_count();
    jobs = std::clamp(jobs, 1, std::max(1, page_count));

    if (jobs == 1) {
        for (int index = 0; index < page_count; ++index)
            consume(index + 1, page_count, analyse(document.page_words(index)));
        return;
    }

    ReaderPool pool(document, pdf, bytes, jobs, page_count, analyse);
    for (int index = 0; index < page_count; ++index) {
        PageResult result = pool.take(index);
        if (result.error)
            std::rethrow_exception(result.error);
        consume(index + 1, page_count, std::move(result.findings));
    }
}

} // namespace korvane
