#include "engine/pdf_context.h"

#include "engine/pdf_document.h"

#include <mupdf/fitz.h>

#include <utility>

namespace korvane {

namespace {

// Fonts and other resources stay cached between pages; this bounds them on large sets.
constexpr std::size_t STORE_LIMIT = 32 << 20;

void ignore_message(void*, const char*)
{
}

} // namespace

PdfContext::PdfContext()
    : ctx_(fz_new_context(nullptr, nullptr, STORE_LIMIT))
{
    if (!ctx_)
        throw PdfError("PDFリーダーを初期化できません");
    fz_set_error_callback(ctx_, ignore_message, nullptr);
    fz_set_warning_callback(ctx_, ignore_message, nullptr);
}

PdfContext::~PdfContext()
{
    fz_drop_context(ctx_);
}

PdfContext::PdfContext(PdfContext&& other) noexcept
    : ctx_(std::exchange(other.ctx_, nullptr))
{
}

PdfContext& PdfContext::operator=(PdfContext&& other) noexcept
{
    if (this != &other) {
        fz_drop_context(ctx_);
        ctx_ = std::exchange(other.ctx_, nullptr);
    }
    return *this;
}

} // namespace korvane
