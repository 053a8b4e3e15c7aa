#pragma once

#include "engine/pdf_context.h"
#include "engine/pdf_document.h"
#include "engine/word.h"

#include <memory>
#include <string>

struct fz_document;
struct pdf_document;

namespace korvane {

/// A PDF read from bytes in memory instead of a file, opened and read the way
/// PdfDocument does it (repair of damaged files, the empty user password, the page
/// map, the same page words). For callers that must not write a file per document,
/// such as the fuzz targets. Not shared between threads.
class PdfMemoryDocument final {
public:
    /// Takes the document's bytes and keeps them for as long as it lives. Throws
    /// PdfError when they are damaged beyond repair, no PDF, or protected by a password.
    explicit PdfMemoryDocument(std::string bytes);
    ~PdfMemoryDocument();
    PdfMemoryDocument(const PdfMemoryDocument&) = delete;
    PdfMemoryDocument& operator=(const PdfMemoryDocument&) = delete;

    int page_count() const { return page_count_; }

    /// Width and height of a 0-based page in points, as displayed. Throws PdfError.
    PageSize page_size(int index) const;

    /// The words of a 0-based page in the reader's order. Throws PdfError.
    Words page_words(int index) const;

private:
    PdfContext context_;
    std::string bytes_; // MuPDF reads from it in place, so it outlives the document
    struct DocumentDeleter {
        fz_context* ctx;
        void operator()(fz_document* doc) const;
    };
    std::unique_ptr<fz_document, DocumentDeleter> doc_;
    struct PageTreeDropper {
        fz_context* ctx;
        void operator()(pdf_document* doc) const;
    };
    std::unique_ptr<pdf_document, PageTreeDropper> page_tree_;
    int page_count_ = 0;
};

} // namespace korvane
