/*
 * Opens a PDF held in a string and answers questions about its pages. The constructor runs the
 * whole opening sequence: stream over the bytes, parse, empty password, page count, page map. The
 * page methods then load what they need from the held document. MuPDF calls that can fail go
 * through guarded, which turns their errors into PdfError, and the handles they yield go into
 * owners that drop them with the same context.
 */
#include "engine/pdf_memory.h"

#include "engine/mupdf_guard.h"
#include "engine/page_chars.h"
#include "engine/word_grouping.h"

#include <mupdf/pdf.h>

#include <utility>

namespace korvane {

namespace {

struct StreamDeleter {
    fz_context* ctx;
    void operator()(fz_stream* stream) const { fz_drop_stream(ctx, stream); }
};

struct PageDeleter {
    fz_context* ctx;
    void operator()(fz_page* page) const { fz_drop_page(ctx, page); }
};

} // namespace

void PdfMemoryDocument::DocumentDeleter::operator()(fz_document* doc) const
{
    fz_drop_document(ctx, doc);
}

void PdfMemoryDocument::PageTreeDropper::operator()(pdf_document* doc) const
{
    // Gives up the page map only; the document itself is released by doc_, which holds the same
    // pointer.
    pdf_drop_page_tree(ctx, doc);
}

PdfMemoryDocument::PdfMemoryDocument(std::string bytes)
    : bytes_(std::move(bytes))
{
    fz_context* ctx = context_.get();
    if (bytes_.empty())
        throw PdfError("PDFファイルが空です");

    fz_stream* raw_stream = nullptr;
    guarded(ctx, [&] {
        // The stream reads bytes_ in place, so the string must not change or move while the
        // document is open.
        raw_stream = fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(bytes_.data()),
                                    bytes_.size());
    });
    // The document keeps a reference of its own to the stream.
    const std::unique_ptr<fz_stream, StreamDeleter> stream(raw_stream, StreamDeleter{ctx});
    pdf_document* pdf = nullptr;
    try {
        guarded(ctx, [&] { pdf = pdf_open_document_with_stream(ctx, stream.get()); });
    } catch (const PdfError& e) {
        throw PdfError(std::string("PDFを開けません: ") + e.what());
    }
    fz_document* doc = &pdf->super;
    // Owned before the next step that can throw, so a locked file or a failed page count still
    // drops the document.
    doc_ = std::unique_ptr<fz_document, DocumentDeleter>(doc, DocumentDeleter{ctx});

    bool locked = false;
    guarded(ctx, [&] { locked = fz_needs_password(ctx, doc) && !fz_authenticate_password(ctx, doc, ""); });
    if (locked)
        throw PdfError("パスワードで保護されたPDFは読み込めません");
    guarded(ctx, [&] { page_count_ = fz_count_pages(ctx, doc); });

    try {
        guarded(ctx, [&] { pdf_load_page_tree(ctx, pdf); });
        // Set only after the load succeeded, so a map is dropped only where one was loaded.
        page_tree_ = std::unique_ptr<pdf_document, PageTreeDropper>(pdf, PageTreeDropper{ctx});
    } catch (const PdfError&) {
        // A tree too broken to map is still read the slow way, as PdfDocument does.
    }
}

PdfMemoryDocument::~PdfMemoryDocument() = default;

PageSize PdfMemoryDocument::page_size(int index) const
{
    fz_context* ctx = context_.get();
    fz_page* raw = nullptr;
    guarded(ctx, [&] { raw = fz_load_page(ctx, doc_.get(), index); });
    const std::unique_ptr<fz_page, PageDeleter> page(raw, PageDeleter{ctx});
    fz_rect box{};
    guarded(ctx, [&] { box = fz_bound_page(ctx, page.get()); });
    // The box need not start at the origin, so the size is the difference of its corners.
    return {box.x1 - box.x0, box.y1 - box.y0};
}

Words PdfMemoryDocument::page_words(int index) const
{
    return group_words(read_page_chars(context_.get(), doc_.get(), index));
}

} // namespace korvane
