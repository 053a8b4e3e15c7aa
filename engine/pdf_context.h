#pragma once

#include "engine/memory_budget.h"

#include <atomic>
#include <memory>

struct fz_context;

namespace korvane {

/// A MuPDF context of its own, for one thread at a time. Threads that read in parallel
/// each take an independent context rather than a clone of a shared one: clones share
/// a cache behind a global lock that MuPDF takes on every allocation, which made two
/// readers slower than one.
///
/// Every allocation of the context counts against a MemoryBudget, which the contexts
/// of one document's readers share; an allocation that would pass its limit fails as
/// if memory had run out, and the context notes the refusal.
class PdfContext final {
public:
    /// A new context with a bounded resource cache and silenced diagnostics, drawing on
    /// `budget` (a budget of its own when none is given). Throws PdfError when MuPDF
    /// cannot start.
    explicit PdfContext(std::shared_ptr<MemoryBudget> budget = nullptr);
    ~PdfContext();
    PdfContext(PdfContext&& other) noexcept;
    PdfContext& operator=(PdfContext&& other) noexcept;

    fz_context* get() const { return ctx_; }

    /// Whether the budget refused an allocation since the last call; clears the note.
    bool take_refusal() const;

    /// What the allocator callbacks reach through MuPDF's user pointer; kept at a fixed
    /// address for the context's life.
    struct Allocator {
        std::shared_ptr<MemoryBudget> budget;
        std::atomic<bool> refused{false};
        // Used by the context's own thread only.
        std::size_t refused_size = 0;
        std::size_t reserve = 0; // taken from the budget, not yet handed out
    };

private:
    std::unique_ptr<Allocator> allocator_; // outlives ctx_, which it allocated
    fz_context* ctx_ = nullptr;
};

} // namespace korvane
