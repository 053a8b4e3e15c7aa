#pragma once

#include "engine/glyph_collector.h"

#include <mupdf/fitz.h>

namespace korvane {

/// A MuPDF device that passes every drawing call of a page run to `collector`, which
/// must outlive it. Call inside guarded(): MuPDF may fail to make it.
fz_device* new_collector_device(fz_context* ctx, GlyphCollector& collector);

} // namespace korvane
