#pragma once

#include <mupdf/fitz.h>

#include <cstddef>
#include <new>

namespace korvane {

/// Allocates from a MuPDF context, so that what the program keeps of a page (its glyphs)
/// counts against the context's MemoryBudget as MuPDF's own memory does. A refusal throws
/// std::bad_alloc and leaves the refusal noted where the budget's other refusals are
/// (PdfDocument::take_memory_refusal), so the page fails with the budget's message.
template <class T>
class ContextAllocator {
public:
    using value_type = T;

    explicit ContextAllocator(fz_context* ctx) noexcept
        : ctx_(ctx)
    {
    }
    template <class U>
    ContextAllocator(const ContextAllocator<U>& other) noexcept
        : ctx_(other.context())
    {
    }

    T* allocate(std::size_t count)
    {
        if (count > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_alloc();
        void* block = fz_malloc_no_throw(ctx_, count * sizeof(T));
        if (block == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t) noexcept { fz_free(ctx_, block); }

    fz_context* context() const noexcept { return ctx_; }
    template <class U>
    bool operator==(const ContextAllocator<U>& other) const noexcept
    {
        return ctx_ == other.context();
    }

private:
    fz_context* ctx_;
};

} // namespace korvane
