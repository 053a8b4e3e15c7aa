#include "engine/pdf_document.h"

#include "engine/mupdf_guard.h"
#include "engine/page_chars.h"
#include "engine/utf8.h"
#include "engine/word_grouping.h"

#include <mupdf/pdf.h>

namespace korvane {

namespace {

struct PageDeleter {
    fz_context* ctx;
    void operator()(fz_page* page) const { fz_drop_page(ctx, page); }
};

} // namespace

void PdfDocument::DocumentDeleter::operator()(fz_document* doc) const
{
    fz_drop_document(ctx, doc);
}

PdfDocument::PdfDocument(const std::filesystem::path& path)
{
    fz_context* ctx = context_.get();
    const std::u8string name = path.u8string();
    const char* filename = reinterpret_cast<const char*>(name.c_str());
    const std::string shown = path_utf8(path.filename());
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        throw PdfError("PDFファイルではなくフォルダです: " + shown);
    if (std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) == 0)
        throw PdfError("PDFファイルが空です: " + shown);

    pdf_document* pdf = nullptr;
    try {
        guarded(ctx, [&] { pdf = pdf_open_document(ctx, filename); });
    } catch (const PdfError& e) {
        throw PdfError("PDFを開けません (" + shown + "): " + e.what());
    }
    fz_document* doc = &pdf->super;
    doc_ = std::unique_ptr<fz_document, DocumentDeleter>(doc, DocumentDeleter{ctx});

    // An empty user password is no protection: such files open like any other.
    bool locked = false;
    guarded(ctx, [&] { locked = fz_needs_password(ctx, doc) && !fz_authenticate_password(ctx, doc, ""); });
    if (locked)
        throw PdfError("パスワードで保護されたPDFは読み込めません: " + shown);
    guarded(ctx, [&] { page_count_ = fz_count_pages(ctx, doc); });

    // Without the map every page lookup walks the tree, which grows quadratic on large
    // sets; a tree too broken to map is still read the slow way.
    try {
        guarded(ctx, [&] { pdf_load_page_tree(ctx, pdf); });
        page_tree_ = std::unique_ptr<pdf_document, PageTreeDropper>(pdf, PageTreeDropper{ctx});
    } catch (const PdfError&) {
    }
}

void PdfDocument::PageTreeDropper::operator()(pdf_document* doc) const
{
    pdf_drop_page_tree(ctx, doc);
}

PdfDocument::~PdfDocument() = default;

PageSize PdfDocument::page_size(int index) const
{
    fz_context* ctx = context_.get();
    fz_page* raw = nullptr;
    guarded(ctx, [&] { raw = fz_load_page(ctx, doc_.get(), index); });
    const std::unique_ptr<fz_page, PageDeleter> page(raw, PageDeleter{ctx});
    fz_rect box{};
    guarded(ctx, [&] { box = fz_bound_page(ctx, page.get()); });
    return {box.x1 - box.x0, box.y1 - box.y0};
}

std::string PdfDocument::metadata(std::string_view key) const
{
    fz_context* ctx = context_.get();
    const std::string k(key);
    char buffer[1024] = {};
    int size = -1;
    guarded(ctx, [&] { size = fz_lookup_metadata(ctx, doc_.get(), k.c_str(), buffer, sizeof buffer); });
    return size > 0 ? std::string(buffer) : std::string();
}

Words PdfDocument::page_words(int index) const
{
    return group_words(read_page_chars(context_.get(), doc_.get(), index));
}

} // namespace korvane
