#pragma once

#include "engine/context_allocator.h"
#include "engine/font_unicode.h"
#include "engine/glyph_cover.h"
#include "engine/glyph_ink.h"
#include "engine/stroke_glyphs.h"
#include "engine/word_grouping.h"

#include <mupdf/fitz.h>

#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace korvane {

// A clip, mask, group or tile, as it bears on the glyphs and fills drawn inside it.
struct Layer {
    bool hides = false; // a mask being defined, a tiling pattern's cell, a group of alpha 0
    bool blends = false; // not opaque: a group with alpha or a blend mode, masked content
    std::size_t paints_at_push = 0;
    std::size_t first_glyph = 0;
};

// Pending: text drawn only as a clip, seen if something is painted through it.
// Invisible: text in render mode 3, seen where it lies over ink, as Copied: its text is
// the ink's, as a viewer's copy gives it, and it draws no shape of its own.
// Procedure: text of a Type3 font, whose glyphs' procedures come as paths: Shown where
// it lies over ink.
enum class Seen { Shown, Pending, Hidden, Invisible, Procedure, Copied };

// Receives a page's drawing calls in order and keeps what a viewer would show of its text.
class GlyphCollector final {
public:
    GlyphCollector(fz_context* ctx, fz_rect page);

    // The clip in force for what is drawn now, from MuPDF's own container stack; `skip`
    // leaves out the entries that the current call has pushed itself.
    fz_rect clip(const fz_device* dev, int skip = 0) const
    {
        const int depth = dev->container_len - skip;
        return depth > 0 ? fz_intersect_rect(dev->container[depth - 1].scissor, page_) : page_;
    }

    // Keeps the glyphs of `text`, seen as `seen` where they lie within `clip`.
    void text(const fz_text* text, fz_matrix ctm, Seen seen, fz_rect clip);

    // Something is painted, through which text drawn as a clip before is seen.
    void paint() { ++paints_; }

    // A colour that paints no ink.
    bool white(fz_colorspace* colorspace, const float* color) const;

    // Keeps the box of a path as a drawn path when the caller asked for those, and as
    // ink when it is painted in a colour other than white.
    void drawn(fz_rect box, bool ink);

    // An image or a shading is ink wherever it lies.
    void inked(fz_rect box);

    // An image, kept as ink and, when the caller asked for those, as an image.
    void pictured(fz_rect box);

    // Where the drawn paths, the filled ones and the images go; null for none.
    void collect_drawn(std::vector<PageRect>* drawn, std::vector<PageRect>* fills, std::vector<PageRect>* images);

    // Keeps a stroked path (its lines' box `line`, its ink's `box`) as drawn: a piece of
    // a glyph, joined with the others at the end.
    void stroked(fz_rect line, fz_rect box, bool ink);

    // The drawn paths with the stroked pieces joined into the glyphs they make.
    void finish_drawn();

    // Keeps the box of a path filled with ink when the caller asked for those.
    void filled(fz_rect box);

    // An opaque fill of the area (the path's box within the clip) hides every earlier
    // glyph that it wholly covers.
    void cover(const fz_path* path, bool even_odd, fz_matrix ctm, float alpha, fz_rect area);

    // An opaque image without a mask covers as a filled parallelogram would.
    void cover(const fz_image* image, fz_matrix ctm, float alpha, fz_rect clip);

    // A clip, mask, group or tile begins.
    void push(Layer layer);

    // Text shown only as a clip is seen where something is painted through it.
    void pop();

    // Once a soft mask is defined, what follows is drawn through it.
    void end_mask();

    // What a viewer shows of the glyphs kept, once the page has been run: hidden ones
    // and duplicates left out, letter spacing marked.
    std::vector<PageChar> visible_glyphs();

private:
    // A font's space is this wide, in ems, unless it says otherwise within bounds.
    static constexpr float USUAL_SPACE = 0.25F;

    struct Glyph {
        PageChar ch;
        Seen seen;
        std::uint32_t layer; // for a pending glyph: the layer its clip-only text opened
    };

    // What all glyphs of one span share: only their origins differ.
    struct Placement {
        bool vertical;
        bool upright;
        fz_point dir; // one unit of advance
        fz_point ascent; // from the origin to the ascender line (horizontal text)
        fz_point descent;
        float size;
        double space; // in points
        Seen seen;
        fz_rect clip;
    };

    // The per-glyph steps below are inline and defined beside text(), the one place that
    // uses them, so that it takes them in.
    inline Placement placement(const fz_text_span& span, fz_matrix ctm, Seen seen, fz_rect clip);

    // Invisible and Type3 text over ink is shown, over nothing it is not.
    void show_invisible_over_ink();

    // Made when a fill first may cover a glyph: most pages of text have no such fill.
    GlyphIndex& index();

    bool opaque(float alpha) const { return alpha >= 1 && blending_ == 0 && hiding_ == 0; }

    bool any_inside(const fz_rect& area);

    // Each fill looks only at the glyphs within its box, so a page of many fills and
    // glyphs takes time in proportion to them, not to their product.
    void hide_covered(const FilledArea& filled, const fz_rect& area);

    // The bounds of the glyph's own shape, for the drawn paths only: the em box can
    // miss parts of a glyph that OCR has to see.
    inline fz_rect outline_of(const fz_text_span& span, const fz_text_item& item, fz_matrix ctm) const;

    // A glyph drawn without a shape (a space that copies as no character) shows no mark.
    static constexpr fz_rect NO_SHAPE{0, 0, 0, 0};

    static inline bool has_no_shape(const fz_rect& outline);

    // Places one character: the em box of an upright glyph from its origin and advance;
    // the bounding box of any other. A character without a glyph of its own stands at the end of the
    // glyph before it.
    inline void add(const Placement& at, fz_point origin, char32_t c, int glyph, float advance, fz_rect outline);

    // A run goes on while the font, size and direction stay.
    inline void next_run(const fz_font* font, const fz_matrix& m, bool vertical);

    // The advance of the font's space in ems; where the font has none (TeX's fonts) or an
    // unlikely one, that of a usual Latin space.
    inline float space_width(const fz_font* font) const;

    fz_context* ctx_;
    fz_rect page_;
    FontUnicode unicode_;
    // Counted against the document's memory budget: a page of millions of glyphs fails
    // with the budget's message instead of taking the machine's memory.
    std::vector<Glyph, ContextAllocator<Glyph>> glyphs_;
    // Each glyph's own bounds, when the drawn paths are asked for.
    std::vector<fz_rect, ContextAllocator<fz_rect>> outlines_;
    std::optional<GlyphIndex> index_;
    std::vector<Layer> layers_;
    int hiding_ = 0;
    int blending_ = 0;
    std::size_t paints_ = 0;
    fz_point pen_{0, 0};
    // No fill smaller than this can cover a glyph.
    fz_point smallest_glyph_{FLT_MAX, FLT_MAX};
    int run_ = 0;
    int line_ = 0;
    const fz_font* run_font_ = nullptr;
    float run_space_ = USUAL_SPACE;
    fz_matrix run_matrix_ = fz_identity;
    bool run_vertical_ = false;
    std::vector<PageRect>* drawn_ = nullptr;
    std::vector<StrokedPath> strokes_;
    std::vector<PageRect>* fills_ = nullptr;
    std::vector<PageRect>* images_ = nullptr;
    InkMap ink_;
};

} // namespace korvane
