#pragma once

// MuPDF reports errors by longjmp. Every MuPDF call that can fail runs inside
// guarded(), whose body calls only C functions and holds no object with a destructor;
// the error then becomes a C++ exception after MuPDF has left its own error frame.

#include <mupdf/fitz.h>

namespace korvane {

/// Throws a PdfError carrying the message of the error MuPDF just caught.
[[noreturn]] void throw_caught(fz_context* ctx);

/// Runs body under MuPDF's error handling and rethrows its errors as PdfError.
template <class Body>
void guarded(fz_context* ctx, Body&& body)
{
    fz_try(ctx)
    {
        body();
    }
    fz_catch(ctx)
    {
        throw_caught(ctx);
    }
}

} // namespace korvane
