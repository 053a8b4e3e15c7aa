#include "engine/pdf_document.h"

#include "engine/mupdf_guard.h"
#include "engine/page_chars.h"
#include "engine/word_grouping.h"
#include "platform/file_kind.h"
#include "platform/path_utf8.h"

#include <mupdf/pdf.h>

#include <utility>

namespace korvane {

namespace {

// A message about the file `name`, or about the bytes when there is no name.
std::string about(std::string message, const std::string& name)
{
    return name.empty() ? message : message + ": " + name;
}

} // namespace

PdfDocument::PdfDocument(const std::filesystem::path& path, std::shared_ptr<MemoryBudget> budget)
    : context_(std::move(budget))
{
    fz_context* ctx = context_.get();
    // MuPDF takes UTF-8 file names on every platform.
    const std::string name = path_utf8(path);
    const char* filename = name.c_str();
    const std::string shown = path_utf8(path.filename());
    std::error_code ec;
    const std::filesystem::file_type type = std::filesystem::status(path, ec).type();
    if (type == std::filesystem::file_type::directory)
        throw PdfError("PDFファイルではなくフォルダです: " + shown);
    // A device or a FIFO could be read forever, or block until someone writes to it.
    if (type != std::filesystem::file_type::regular && type != std::filesystem::file_type::not_found
        && type != std::filesystem::file_type::none)
        throw PdfError(std::string("PDFファイルではなく") + file_kind_name(type) + "です: " + shown);
    if (std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) == 0)
        throw PdfError(about("PDFファイルが空です", shown));

    pdf_document* pdf = nullptr;
    try {
#ifdef _WIN32
        // MuPDF turns a UTF-8 name into UTF-16 without surrogate pairs, so that a folder
        // named with an emoji is not found: the file is opened by its wide name instead.
        static_cast<void>(filename);
        if (type == std::filesystem::file_type::not_found)
            throw PdfError("ファイルが見つかりません");
        fz_stream* raw_stream = nullptr;
        guarded(ctx, [&] { raw_stream = fz_open_file_w(ctx, path.c_str()); });
        // The document keeps a reference of its own to the stream.
        const MupdfHandle<fz_stream> stream = hold(ctx, raw_stream);
        guarded(ctx, [&] { pdf = pdf_open_document_with_stream(ctx, stream.get()); });
#else
        guarded(ctx, [&] { pdf = pdf_open_document(ctx, filename); });
#endif
    } catch (const PdfError& e) {
        throw PdfError("PDFを開けません (" + shown + "): " + e.what());
    }
    finish_opening(pdf, shown);
}

PdfDocument::PdfDocument(PdfBytes bytes, const std::filesystem::path& name, std::shared_ptr<MemoryBudget> budget)
    : context_(std::move(budget))
    , bytes_(std::move(bytes.data))
{
    fz_context* ctx = context_.get();
    const std::string shown = name.empty() ? std::string() : path_utf8(name.filename());
    if (bytes_->empty())
        throw PdfError(about("PDFファイルが空です", shown));
    fz_stream* raw_stream = nullptr;
    guarded(ctx, [&] {
        raw_stream = fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(bytes_->data()), bytes_->size());
    });
    // The document keeps a reference of its own to the stream.
    const MupdfHandle<fz_stream> stream = hold(ctx, raw_stream);
    pdf_document* pdf = nullptr;
    try {
        guarded(ctx, [&] { pdf = pdf_open_document_with_stream(ctx, stream.get()); });
    } catch (const PdfError& e) {
        throw PdfError((shown.empty() ? std::string("PDFを開けません") : "PDFを開けません (" + shown + ")") + ": "
                       + e.what());
    }
    finish_opening(pdf, shown);
}

void PdfDocument::finish_opening(pdf_document* pdf, const std::string& name)
{
    fz_context* ctx = context_.get();
    name_ = name;
    fz_document* doc = &pdf->super;
    doc_ = hold(ctx, doc);

    // An empty user password is no protection: such files open like any other.
    bool locked = false;
    guarded(ctx, [&] { locked = fz_needs_password(ctx, doc) && !fz_authenticate_password(ctx, doc, ""); });
    if (locked)
        throw PdfError(about("パスワードで保護されたPDFは読み込めません", name));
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

bool PdfDocument::was_repaired() const
{
    fz_context* ctx = context_.get();
    bool repaired = false;
    guarded(ctx, [&] {
        pdf_document* pdf = pdf_document_from_fz_document(ctx, doc_.get());
        repaired = pdf != nullptr && pdf_was_repaired(ctx, pdf);
    });
    return repaired;
}

PageSize PdfDocument::page_size(int index) const
{
    fz_context* ctx = context_.get();
    fz_page* raw = nullptr;
    guarded(ctx, [&] { raw = fz_load_page(ctx, doc_.get(), index); });
    const MupdfHandle<fz_page> page = hold(ctx, raw);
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

PageText PdfDocument::page_text(int index, const OcrRequest& ocr) const
{
    return read_page_text(*this, index, ocr, ocr_reader_);
}

} // namespace korvane
