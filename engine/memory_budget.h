#pragma once

#include <atomic>
#include <cstddef>

namespace korvane {

/// The most memory that MuPDF may hold for one document, over all the reader threads
/// that read it. Drawings need a few megabytes a page; this ceiling stops a stream that
/// inflates without end (a font of a gigabyte from a file of one megabyte) from taking
/// the machine's memory, while leaving any real drawing far below it.
inline constexpr std::size_t DOCUMENT_MEMORY_LIMIT = std::size_t{1} << 30;

/// Bytes handed out against a ceiling, shared by the MuPDF contexts of one document.
/// Thread-safe.
class MemoryBudget final {
public:
    explicit MemoryBudget(std::size_t limit = DOCUMENT_MEMORY_LIMIT)
        : limit_(limit)
    {
    }
    MemoryBudget(const MemoryBudget&) = delete;
    MemoryBudget& operator=(const MemoryBudget&) = delete;

    /// Counts `bytes` as taken; false, counting nothing, when that would pass the limit.
    bool take(std::size_t bytes);
    /// Counts `bytes` as given back.
    void give(std::size_t bytes);

    std::size_t limit() const { return limit_; }
    /// The bytes taken now.
    std::size_t used() const { return used_.load(); }

private:
    const std::size_t limit_;
    std::atomic<std::size_t> used_{0};
};

} // namespace korvane
