#include "engine/pdf_document.h"

#include "engine/mupdf_guard.h"
#include "engine/page_chars.h"
#include "engine/word_grouping.h"

#include <mupdf/pdf.h>

namespace korvane {

namespace {

// Resources such as fonts stay cached between pages; this bounds them on large sets.
constexpr std::size_t STORE_LIMIT = 64 << 20;

void ignore_message(void*, const char*) {}

struct PageDeleter {
    fz_context* ctx;
    void operator()(fz_page* page) const { fz_drop_page(ctx, page); }
};

fz_context* new_context()
{
    fz_context* ctx = fz_new_context(nullptr, nullptr, STORE_LIMIT);
    if (!ctx)
        throw PdfError("PDFリーダーを初期化できません");
    fz_set_error_callback(ctx, ignore_message, nullptr);
    fz_set_warning_callback(ctx, ignore_message, nullptr);
    return ctx;
}

} // namespace

void PdfDocument::ContextDeleter::operator()(fz_context* ctx) const
{
    fz_drop_context(ctx);
}

PdfDocument::PdfDocument(const std::filesystem::path& path)
    : ctx_(new_context())
{
    fz_context* ctx = ctx_.get();
    const std::u8string name = path.u8string();
    const char* filename = reinterpret_cast<const char*>(name.c_str());
    guarded(ctx, [&] { doc_ = &pdf_open_document(ctx, filename)->super; });

    bool locked = false;
    try {
        guarded(ctx, [&] { locked = fz_needs_password(ctx, doc_) && !fz_authenticate_password(ctx, doc_, ""); });
        if (!locked)
            guarded(ctx, [&] { page_count_ = fz_count_pages(ctx, doc_); });
    } catch (...) {
        fz_drop_document(ctx, doc_);
        throw;
    }
    if (locked) {
        fz_drop_document(ctx, doc_);
        throw PdfError("パスワードで保護されたPDFは読み込めません: " + path.filename().string());
    }
}

PdfDocument::~PdfDocument()
{
    fz_drop_document(ctx_.get(), doc_);
}

PageSize PdfDocument::page_size(int index) const
{
    fz_context* ctx = ctx_.get();
    fz_page* raw = nullptr;
    guarded(ctx, [&] { raw = fz_load_page(ctx, doc_, index); });
    const std::unique_ptr<fz_page, PageDeleter> page(raw, PageDeleter{ctx});
    fz_rect box{};
    guarded(ctx, [&] { box = fz_bound_page(ctx, page.get()); });
    return {box.x1 - box.x0, box.y1 - box.y0};
}

std::string PdfDocument::metadata(std::string_view key) const
{
    fz_context* ctx = ctx_.get();
    const std::string k(key);
    char buffer[1024] = {};
    int size = -1;
    guarded(ctx, [&] { size = fz_lookup_metadata(ctx, doc_, k.c_str(), buffer, sizeof buffer); });
    return size > 0 ? std::string(buffer) : std::string();
}

Words PdfDocument::page_words(int index) const
{
    return group_words(read_page_chars(ctx_.get(), doc_, index));
}

} // namespace korvane
