#pragma once

struct fz_context;

namespace korvane {

/// A MuPDF context of its own, for one thread at a time. Threads that read in parallel
/// each take an independent context rather than a clone of a shared one: clones share
/// a cache behind a global lock that MuPDF takes on every allocation, which made two
/// readers slower than one.
class PdfContext final {
public:
    /// A new context with a bounded resource cache and silenced diagnostics.
    /// Throws PdfError when MuPDF cannot start.
    PdfContext();
    ~PdfContext();
    PdfContext(PdfContext&& other) noexcept;
    PdfContext& operator=(PdfContext&& other) noexcept;

    fz_context* get() const { return ctx_; }

private:
    fz_context* ctx_ = nullptr;
};

} // namespace korvane
