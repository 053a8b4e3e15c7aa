/*
 * Gives each MuPDF type held by a MupdfHandle its matching drop function, called with the context
 * stored in the deleter. Keeping these specialisations here lets the header get by with forward
 * declarations instead of including MuPDF.
 */
#include "engine/mupdf_handle.h"

#include <mupdf/fitz.h>

namespace korvane {

template <>
void MupdfDropper<fz_device>::operator()(fz_device* object) const
{
    fz_drop_device(ctx, object);
}

template <>
void MupdfDropper<fz_document>::operator()(fz_document* object) const
{
    fz_drop_document(ctx, object);
}

template <>
void MupdfDropper<fz_font>::operator()(fz_font* object) const
{
    fz_drop_font(ctx, object);
}

template <>
void MupdfDropper<fz_page>::operator()(fz_page* object) const
{
    fz_drop_page(ctx, object);
}

template <>
void MupdfDropper<fz_pixmap>::operator()(fz_pixmap* object) const
{
    fz_drop_pixmap(ctx, object);
}

template <>
void MupdfDropper<fz_stream>::operator()(fz_stream* object) const
{
    fz_drop_stream(ctx, object);
}

} // namespace korvane
