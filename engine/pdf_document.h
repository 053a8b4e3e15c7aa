#pragma once

#include "engine/mupdf_handle.h"
#include "engine/page_ocr.h"
#include "engine/pdf_context.h"
#include "engine/word.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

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

/// The whole bytes of a PDF file, for a document read from memory. Copies share the
/// bytes, so any number of documents can read one copy of a file.
struct PdfBytes {
    explicit PdfBytes(std::string bytes)
        : data(std::make_shared<const std::string>(std::move(bytes)))
    {
    }

    std::shared_ptr<const std::string> data;
};

/// An open PDF document with its own reader context. Opened by one operation and
/// closed when it ends; not shared between threads. A document encrypted with an
/// empty user password opens like any other.
class PdfDocument final {
public:
    /// Opens the file with a context of its own, drawing on `budget` (one of its own
    /// when none is given). Throws PdfError when it is missing, no regular file (a
    /// folder, a device or a FIFO, which might never end, after following links),
    /// damaged beyond repair, not a PDF, or protected by a password.
    explicit PdfDocument(const std::filesystem::path& path, std::shared_ptr<MemoryBudget> budget = nullptr);
    /// Opens a PDF from bytes in memory, read as the same bytes in a file would be:
    /// for callers that must not write a file per document, such as the fuzz targets,
    /// and for reader threads that share one copy of a file. Keeps the bytes for as
    /// long as it lives. Throws as the file constructor does; `name`, when given, is
    /// the file the messages name.
    explicit PdfDocument(PdfBytes bytes, const std::filesystem::path& name = {},
                         std::shared_ptr<MemoryBudget> budget = nullptr);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    int page_count() const { return page_count_; }

    /// The file's name as the messages show it; empty for bytes without a name.
    const std::string& name() const { return name_; }

    /// True when MuPDF had to rebuild the file's cross-reference table to open it.
    bool was_repaired() const;

    /// Whether the memory budget refused an allocation since the last call (MuPDF may
    /// have carried on without what it could not load); clears the note.
    bool take_memory_refusal() const { return context_.take_refusal(); }

    /// Width and height of a 0-based page in points, as displayed. Throws PdfError.
    PageSize page_size(int index) const;

    /// A metadata entry such as "info:Title" or "format"; empty when absent.
    std::string metadata(std::string_view key) const;

    /// The words of a 0-based page in the reader's order. Throws PdfError.
    Words page_words(int index) const;

    /// The words of a 0-based page, read by OCR where the request asks for it (see
    /// read_page_text), with what OCR did. Tesseract starts with the first page of this
    /// document that needs it and ends with the document. Throws PdfError, and
    /// std::runtime_error when Tesseract cannot start.
    PageText page_text(int index, const OcrRequest& ocr) const;

    /// Raw handles for the rendering code; owned by this object.
    fz_context* context() const { return context_.get(); }
    fz_document* document() const { return doc_.get(); }

private:
    // The rest of opening, once MuPDF has parsed the file: the empty password, the page
    // count and the page map. `name` is the file's name for the messages, or empty.
    void finish_opening(pdf_document* pdf, const std::string& name);

    PdfContext context_; // declared first: the document is dropped before its context
    std::shared_ptr<const std::string> bytes_; // what a document read from memory reads in place
    MupdfHandle<fz_document> doc_;
    // The page map turns each page lookup from a walk of the page tree into an index;
    // declared after doc_, so it is dropped first.
    struct PageTreeDropper {
        fz_context* ctx;
        void operator()(pdf_document* doc) const;
    };
    std::unique_ptr<pdf_document, PageTreeDropper> page_tree_;
    int page_count_ = 0;
    std::string name_;
    mutable std::unique_ptr<OcrReader> ocr_reader_; // this reader's Tesseract, once a page needs it
};

} // namespace korvane
