#pragma once

#include "engine/pdf_context.h"
#include "engine/word.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

struct fz_context;
struct fz_document;
struct pdf_document;

namespace korvane {

/// A failure of the PDF reader, carrying its own description.
class PdfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PageSize {
    double width = 0;
    double height = 0;
};

/// An open PDF document with its own reader context. Opened by one operation and
/// closed when it ends; not shared between threads. A document encrypted with an
/// empty user password opens like any other.
class PdfDocument final {
public:
    /// Opens the file with a context of its own. Throws PdfError when it is missing, damaged beyond
    /// repair, not a PDF, or protected by a password.
    explicit PdfDocument(const std::filesystem::path& path);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    int page_count() const { return page_count_; }

    /// Width and height of a 0-based page in points, as displayed. Throws PdfError.
    PageSize page_size(int index) const;

    /// A metadata entry such as "info:Title" or "format"; empty when absent.
    std::string metadata(std::string_view key) const;

    /// The words of a 0-based page in the reader's order. Throws PdfError.
    Words page_words(int index) const;

    /// Raw handles for the rendering code; owned by this object.
    fz_context* context() const { return context_.get(); }
    fz_document* document() const { return doc_.get(); }

private:
    PdfContext context_; // declared first: the document is dropped before its context
    struct DocumentDeleter {
        fz_context* ctx;
        void operator()(fz_document* doc) const;
    };
    std::unique_ptr<fz_document, DocumentDeleter> doc_;
    // The page map turns each page lookup from a walk of the page tree into an index;
    // declared after doc_, so it is dropped first.
    struct PageTreeDropper {
        fz_context* ctx;
        void operator()(pdf_document* doc) const;
    };
    std::unique_ptr<pdf_document, PageTreeDropper> page_tree_;
    int page_count_ = 0;
};

} // namespace korvane
