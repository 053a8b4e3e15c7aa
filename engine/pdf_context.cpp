#include "engine/pdf_context.h"

#include "engine/pdf_document.h"

#include <mupdf/fitz.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace korvane {

namespace {

// Fonts and other resources stay cached between pages; this bounds them on large sets.
constexpr std::size_t STORE_LIMIT = 32 << 20;

// Each block carries its size in front, as free and realloc are not told it.
constexpr std::size_t HEADER = alignof(std::max_align_t);
static_assert(HEADER >= sizeof(std::size_t));

void ignore_message(void*, const char*)
{
}

unsigned char* block_of(void* pointer)
{
    return static_cast<unsigned char*>(pointer) - HEADER;
}

std::size_t size_of(void* pointer)
{
    std::size_t size = 0;
    std::memcpy(&size, block_of(pointer), sizeof size);
    return size;
}

void* user_part(void* block, std::size_t size)
{
    std::memcpy(block, &size, sizeof size);
    return static_cast<unsigned char*>(block) + HEADER;
}

// Each context takes from the shared budget a chunk at a time and hands out from its
// own reserve: readers would otherwise contend for one counter on every allocation.
constexpr std::size_t RESERVE_CHUNK = 1 << 20;

// Refuses, noting it, what the budget cannot take. MuPDF answers a refusal by evicting
// cached resources and asking again for the same size; when that succeeds, nothing was
// lost and the note goes.
bool take(PdfContext::Allocator& allocator, std::size_t request, std::size_t bytes)
{
    if (bytes > allocator.reserve) {
        const std::size_t missing = bytes - allocator.reserve;
        const bool fits = missing <= SIZE_MAX - HEADER - RESERVE_CHUNK;
        if (fits && allocator.budget->take(missing + RESERVE_CHUNK)) {
            allocator.reserve += missing + RESERVE_CHUNK;
        } else if (fits && allocator.budget->take(missing)) { // near the ceiling: no more than needed
            allocator.reserve += missing;
        } else {
            allocator.refused = true;
            allocator.refused_size = request;
            return false;
        }
    }
    allocator.reserve -= bytes;
    if (request == allocator.refused_size)
        allocator.refused = false;
    return true;
}

void give(PdfContext::Allocator& allocator, std::size_t bytes)
{
    allocator.reserve += bytes;
    if (allocator.reserve > 2 * RESERVE_CHUNK) {
        allocator.budget->give(allocator.reserve - RESERVE_CHUNK);
        allocator.reserve = RESERVE_CHUNK;
    }
}

void* budget_malloc(void* user, std::size_t size)
{
    auto& allocator = *static_cast<PdfContext::Allocator*>(user);
    if (!take(allocator, size, size))
        return nullptr;
    void* block = std::malloc(size + HEADER);
    if (block == nullptr) {
        give(allocator, size);
        return nullptr;
    }
    return user_part(block, size);
}

void budget_free(void* user, void* pointer)
{
    if (pointer == nullptr)
        return;
    give(*static_cast<PdfContext::Allocator*>(user), size_of(pointer));
    std::free(block_of(pointer));
}

void* budget_realloc(void* user, void* pointer, std::size_t size)
{
    if (pointer == nullptr)
        return budget_malloc(user, size);
    auto& allocator = *static_cast<PdfContext::Allocator*>(user);
    const std::size_t old_size = size_of(pointer);
    if (size > old_size && !take(allocator, size, size - old_size))
        return nullptr;
    void* block = std::realloc(block_of(pointer), size + HEADER);
    if (block == nullptr) {
        if (size > old_size)
            give(allocator, size - old_size);
        return nullptr;
    }
    if (size < old_size)
        give(allocator, old_size - size);
    return user_part(block, size);
}

// Drops the context, then gives back what its reserve still holds.
void drop(fz_context* ctx, PdfContext::Allocator* allocator)
{
    fz_drop_context(ctx);
    if (allocator)
        allocator->budget->give(std::exchange(allocator->reserve, 0));
}

} // namespace

PdfContext::PdfContext(std::shared_ptr<MemoryBudget> budget)
    : allocator_(std::make_unique<Allocator>())
{
    allocator_->budget = budget ? std::move(budget) : std::make_shared<MemoryBudget>();
    const fz_alloc_context alloc{allocator_.get(), budget_malloc, budget_realloc, budget_free};
    ctx_ = fz_new_context(&alloc, nullptr, STORE_LIMIT);
    if (!ctx_)
        throw PdfError("PDFリーダーを初期化できません");
    fz_set_error_callback(ctx_, ignore_message, nullptr);
    fz_set_warning_callback(ctx_, ignore_message, nullptr);
}

PdfContext::~PdfContext()
{
    drop(ctx_, allocator_.get());
}

PdfContext::PdfContext(PdfContext&& other) noexcept
    : allocator_(std::move(other.allocator_))
    , ctx_(std::exchange(other.ctx_, nullptr))
{
}

PdfContext& PdfContext::operator=(PdfContext&& other) noexcept
{
    if (this != &other) {
        drop(ctx_, allocator_.get());
        ctx_ = std::exchange(other.ctx_, nullptr);
        allocator_ = std::move(other.allocator_);
    }
    return *this;
}

bool PdfContext::take_refusal() const
{
    return allocator_->refused.exchange(false);
}

} // namespace korvane
