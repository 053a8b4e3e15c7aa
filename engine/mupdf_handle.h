#pragma once

#include <memory>

struct fz_context;
struct fz_device;
struct fz_document;
struct fz_font;
struct fz_page;
struct fz_pixmap;
struct fz_stream;

namespace korvane {

/// Drops one reference to a MuPDF object of type T in the context that made it; defined
/// for each type this program holds.
template <class T>
struct MupdfDropper {
    fz_context* ctx = nullptr;
    void operator()(T* object) const;
};

template <>
void MupdfDropper<fz_device>::operator()(fz_device* object) const;
template <>
void MupdfDropper<fz_document>::operator()(fz_document* object) const;
template <>
void MupdfDropper<fz_font>::operator()(fz_font* object) const;
template <>
void MupdfDropper<fz_page>::operator()(fz_page* object) const;
template <>
void MupdfDropper<fz_pixmap>::operator()(fz_pixmap* object) const;
template <>
void MupdfDropper<fz_stream>::operator()(fz_stream* object) const;

/// A reference to a MuPDF object, dropped when the holder goes.
template <class T>
using MupdfHandle = std::unique_ptr<T, MupdfDropper<T>>;

/// Holds `object`, a reference that the caller owns in context `ctx`.
template <class T>
MupdfHandle<T> hold(fz_context* ctx, T* object)
{
    return MupdfHandle<T>(object, MupdfDropper<T>{ctx});
}

} // namespace korvane
