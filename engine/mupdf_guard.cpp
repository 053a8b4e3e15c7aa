/*
 * Turns the error MuPDF caught into a PdfError, replacing an empty message.
 */
#include "engine/mupdf_guard.h"

#include "engine/pdf_document.h"

#include <mupdf/fitz.h>

namespace korvane {

void throw_caught(fz_context* ctx)
{
    const char* message = fz_caught_message(ctx);
    throw PdfError(message && *message ? message : "PDFを読み込めません");
}

} // namespace korvane
