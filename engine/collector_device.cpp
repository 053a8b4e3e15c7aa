/*
 * Turns MuPDF's drawing calls into calls on a GlyphCollector. new_collector_device fills in a
 * table of callbacks; while a page runs, each callback finds the collector through its device,
 * works inside shielded() and hands over boxes, text or images. Clips, masks, groups and tiles
 * push one Layer each, which a later pop_layer takes off, so pushes and pops must stay paired as
 * MuPDF nests them. The callbacks that paint call paint() before they report what they painted.
 */
#include "engine/collector_device.h"

namespace korvane {

namespace {

// MuPDF's device is a C struct of callbacks; ours starts with it, so each callback's
// device leads back to the collector.
struct CollectorDevice {
    fz_device super;
    // Not owned: no drop callback is set, so dropping the device leaves the collector as it is.
    GlyphCollector* collector;
};

GlyphCollector& collector_of(fz_device* dev)
{
    return *reinterpret_cast<CollectorDevice*>(dev)->collector;
}

// Runs a callback's work; a C++ exception must not cross MuPDF's C frames, so it
// becomes a MuPDF error there.
template <class Work>
void shielded(fz_context* ctx, Work&& work)
{
    bool failed = false;
    try {
        work();
    } catch (...) {
        failed = true;
    }
    // Thrown after the handler has ended: fz_throw leaves by a long jump, which from inside the
    // catch block would skip the release of the caught exception.
    if (failed)
        fz_throw(ctx, FZ_ERROR_GENERIC, "out of memory while reading the page's text");
}

void fill_path(fz_context* ctx, fz_device* dev, const fz_path* path, int even_odd, fz_matrix ctm,
               fz_colorspace* colorspace, const float* color, float alpha, fz_color_params)
{
    shielded(ctx, [&] {
        GlyphCollector& c = collector_of(dev);
        c.paint();
        // The part of the path's box inside the clip: a path from x 0 to 100 under a clip from 40
        // to 300 gives 40 to 100.
        const fz_rect box = fz_intersect_rect(fz_bound_path(ctx, path, nullptr, ctm), c.clip(dev));
        const bool ink = !c.white(colorspace, color);
        c.drawn(box, ink);
        if (ink)
            c.filled(box);
        // Called for white fills too, unlike filled(): white paint leaves no ink but can still
        // hide what lies under it.
        c.cover(path, even_odd != 0, ctm, alpha, box);
    });
}

void stroke_path(fz_context* ctx, fz_device* dev, const fz_path* path, const fz_stroke_state* stroke, fz_matrix ctm,
                 fz_colorspace* colorspace, const float* color, float, fz_color_params)
{
    shielded(ctx, [&] {
        GlyphCollector& c = collector_of(dev);
        c.paint();
        // The lines' own box is not clipped: MuPDF takes a box without height for empty.
        c.stroked(fz_bound_path(ctx, path, nullptr, ctm),
                  fz_intersect_rect(fz_bound_path(ctx, path, stroke, ctm), c.clip(dev)), !c.white(colorspace, color));
    });
}

void push_clip(fz_context* ctx, fz_device* dev)
{
    shielded(ctx, [&] { collector_of(dev).push(Layer{}); });
}

void clip_path(fz_context* ctx, fz_device* dev, const fz_path*, int, fz_matrix, fz_rect)
{
    push_clip(ctx, dev);
}

void clip_stroke_path(fz_context* ctx, fz_device* dev, const fz_path*, const fz_stroke_state*, fz_matrix, fz_rect)
{
    push_clip(ctx, dev);
}

void shown_text(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, float alpha)
{
    shielded(ctx, [&] {
        GlyphCollector& c = collector_of(dev);
        c.paint();
        // Text of alpha 0 is not handed over at all, though paint() has been told of the call.
        if (alpha > 0)
            c.text(text, ctm, Seen::Shown, c.clip(dev));
    });
}

// The colour is dropped here and in stroke_text, so white text is handed over as Shown like any
// other.
void fill_text(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_colorspace*, const float*,
               float alpha, fz_color_params)
{
    shown_text(ctx, dev, text, ctm, alpha);
}

void stroke_text(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state*, fz_matrix ctm,
                 fz_colorspace*, const float*, float alpha, fz_color_params)
{
    shown_text(ctx, dev, text, ctm, alpha);
}

// MuPDF has pushed the text's own clip already, so the glyphs themselves lie in the one
// below it.
void clip_only_text(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm)
{
    shielded(ctx, [&] {
        GlyphCollector& c = collector_of(dev);
        // Pushed before the text is handed over, so that the glyphs arrive with their own clip's
        // layer on top. There is no paint() here, since setting a clip draws nothing.
        c.push(Layer{});
        c.text(text, ctm, Seen::Pending, c.clip(dev, 1));
    });
}

// Text in render mode 3, and text of Type3 fonts, whose glyphs' procedures MuPDF runs
// as paths of their own.
void ignore_text(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm)
{
    shielded(ctx, [&] {
        GlyphCollector& c = collector_of(dev);
        c.text(text, ctm, Seen::Invisible, c.clip(dev));
    });
}

void clip_text(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_rect)
{
    clip_only_text(ctx, dev, text, ctm);
}

void clip_stroke_text(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state*, fz_matrix ctm,
                      fz_rect)
{
    clip_only_text(ctx, dev, text, ctm);
}

void fill_shade(fz_context* ctx, fz_device* dev, fz_shade* shade, fz_matrix ctm, float, fz_color_params)
{
    shielded(ctx, [&] {
        GlyphCollector& c = collector_of(dev);
        c.paint();
        // A shade is not tested for white as a path is: its whole clipped box counts as inked.
        c.inked(fz_intersect_rect(fz_bound_shade(ctx, shade, ctm), c.clip(dev)));
    });
}

void fill_image(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm, float alpha, fz_color_params)
{
    shielded(ctx, [&] {
        GlyphCollector& c = collector_of(dev);
        c.paint();
        c.cover(image, ctm, alpha, c.clip(dev));
    });
}

void fill_image_mask(fz_context* ctx, fz_device* dev, fz_image*, fz_matrix ctm, fz_colorspace*, const float*, float,
                     fz_color_params)
{
    shielded(ctx, [&] {
        GlyphCollector& c = collector_of(dev);
        c.paint();
        // An image fills the unit square, so the matrix alone places it: scaled by 200 and 50 and
        // moved by 100 and 300, it covers x 100 to 300 and y 300 to 350.
        c.pictured(fz_intersect_rect(fz_transform_rect(fz_unit_rect, ctm), c.clip(dev)));
    });
}

void clip_image_mask(fz_context* ctx, fz_device* dev, fz_image*, fz_matrix, fz_rect)
{
    push_clip(ctx, dev);
}

void pop_layer(fz_context* ctx, fz_device* dev)
{
    shielded(ctx, [&] { collector_of(dev).pop(); });
}

void begin_mask(fz_context* ctx, fz_device* dev, fz_rect, int, fz_colorspace*, const float*, fz_color_params)
{
    shielded(ctx, [&] { collector_of(dev).push(Layer{true, true}); });
}

// Does not stand in for the pop: MuPDF draws the masked content after this call and ends it with a
// pop_clip of its own.
void end_mask(fz_context* ctx, fz_device* dev)
{
    shielded(ctx, [&] { collector_of(dev).end_mask(); });
}

void begin_group(fz_context* ctx, fz_device* dev, fz_rect, fz_colorspace*, int, int, int blendmode, float alpha)
{
    // The mask strips the isolated and knockout flags, which share the integer with the blend
    // mode. A Normal group of alpha 1 gives Layer{false, false}, one of alpha 0.5 Layer{false,
    // true}, and one of alpha 0 Layer{true, true}.
    const bool blends = alpha < 1 || (blendmode & FZ_BLEND_MODEMASK) != FZ_BLEND_NORMAL;
    shielded(ctx, [&] { collector_of(dev).push(Layer{alpha <= 0, blends}); });
}

int begin_tile(fz_context* ctx, fz_device* dev, fz_rect, fz_rect, float, float, fz_matrix, int)
{
    shielded(ctx, [&] {
        GlyphCollector& c = collector_of(dev);
        c.paint();
        c.push(Layer{true, true});
    });
    // Zero tells MuPDF that the tile is not cached, so it runs the tile's content and then calls
    // end_tile, which pops the layer.
    return 0;
}

} // namespace

fz_device* new_collector_device(fz_context* ctx, GlyphCollector& collector)
{
    // MuPDF allocates the whole struct zeroed, so callbacks not set below stay null and MuPDF
    // skips them.
    auto* dev = reinterpret_cast<CollectorDevice*>(fz_new_device_of_size(ctx, sizeof(CollectorDevice)));
    dev->collector = &collector;
    fz_device& d = dev->super;
    d.fill_path = fill_path;
    d.stroke_path = stroke_path;
    d.clip_path = clip_path;
    d.clip_stroke_path = clip_stroke_path;
    d.fill_text = fill_text;
    d.stroke_text = stroke_text;
    d.clip_text = clip_text;
    d.ignore_text = ignore_text;
    d.clip_stroke_text = clip_stroke_text;
    d.fill_shade = fill_shade;
    d.fill_image = fill_image;
    d.fill_image_mask = fill_image_mask;
    d.clip_image_mask = clip_image_mask;
    // The same function serves pop_clip, end_group and end_tile. A callback added for another call
    // that opens a clip, group or tile must push exactly one layer, or these pops take off the
    // wrong one.
    d.pop_clip = pop_layer;
    d.begin_mask = begin_mask;
    d.end_mask = end_mask;
    d.begin_group = begin_group;
    d.end_group = pop_layer;
    d.begin_tile = begin_tile;
    d.end_tile = pop_layer;
    return &d;
}

} // namespace korvane
