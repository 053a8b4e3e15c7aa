/*
 * Loads one page, runs it through a device that feeds a GlyphCollector, and returns the glyphs
 * that the collector finds visible.
 */
#include "engine/page_chars.h"

#include "engine/collector_device.h"
#include "engine/glyph_collector.h"
#include "engine/mupdf_guard.h"
#include "engine/mupdf_handle.h"

namespace korvane {

std::vector<PageChar> read_page_chars(fz_context* ctx, fz_document* doc, int index, std::vector<PageRect>* drawn,
                                      std::vector<PageRect>* fills, std::vector<PageRect>* images)
{
    fz_page* raw_page = nullptr;
    guarded(ctx, [&] { raw_page = fz_load_page(ctx, doc, index); });
    const MupdfHandle<fz_page> page = hold(ctx, raw_page);
    fz_rect bounds{};
    guarded(ctx, [&] { bounds = fz_bound_page(ctx, page.get()); });

    GlyphCollector collector(ctx, bounds);
    // Set before the run, since the boxes are gathered while the page is drawn.
    collector.collect_drawn(drawn, fills, images);
    fz_device* raw_device = nullptr;
    guarded(ctx, [&] { raw_device = new_collector_device(ctx, collector); });
    // Declared after the page and the collector, so it is released before both, even when the run
    // throws.
    const MupdfHandle<fz_device> device = hold(ctx, raw_device);
    guarded(ctx, [&] {
        fz_run_page(ctx, page.get(), device.get(), fz_identity, nullptr);
        fz_close_device(ctx, device.get());
    });
    collector.finish_drawn();
    return collector.visible_glyphs();
}

} // namespace korvane
