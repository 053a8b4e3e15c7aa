#include "engine/page_chars.h"

#include "engine/context_allocator.h"
#include "engine/font_unicode.h"
#include "engine/glyph_cover.h"
#include "engine/glyph_ink.h"
#include "engine/glyph_runs.h"
#include "engine/mupdf_guard.h"
#include "engine/readable_text.h"
#include "engine/stroke_glyphs.h"
#include "engine/utf8.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <optional>

namespace korvane {

namespace {

// The share of a glyph's em box above its baseline.
constexpr float EM_ASCENDER = 0.88F;
constexpr float EM_DESCENDER = EM_ASCENDER - 1;
// A font's space is this wide, in ems, unless it says otherwise within these bounds.
constexpr float USUAL_SPACE = 0.25F;
constexpr float SMALLEST_SPACE = 0.1F;
constexpr float LARGEST_SPACE = 0.6F;
// A colour at least this light in every channel paints no ink.
constexpr float WHITE = 0.99F;

struct PageDeleter {
    fz_context* ctx;
    void operator()(fz_page* page) const { fz_drop_page(ctx, page); }
};

// A clip, mask, group or tile, as it bears on the glyphs and fills drawn inside it.
struct Layer {
    bool hides = false; // a mask being defined, a tiling pattern's cell, a group of alpha 0
    bool blends = false; // not opaque: a group with alpha or a blend mode, masked content
    std::size_t paints_at_push = 0;
    std::size_t first_glyph = 0;
};

// Pending: text drawn only as a clip, seen if something is painted through it.
// Invisible: text in render mode 3, seen where it lies over ink.
enum class Seen { Shown, Pending, Hidden, Invisible };

struct Glyph {
    PageChar ch;
    Seen seen;
    std::uint32_t layer; // for a pending glyph: the layer its clip-only text opened
};

bool overlaps(const PageChar& ch, const fz_rect& clip)
{
    return ch.x0 < clip.x1 && clip.x0 < ch.x1 && ch.top < clip.y1 && clip.y0 < ch.bottom;
}

bool inside(const PageChar& ch, const fz_rect& area)
{
    return area.x0 <= ch.x0 && ch.x1 <= area.x1 && area.y0 <= ch.top && ch.bottom <= area.y1;
}

// The pieces of a ligature, which a viewer's copy spells out.
std::u32string_view spelled(char32_t c)
{
    switch (c) {
    case 0xFB00:
        return U"ff";
    case 0xFB01:
        return U"fi";
    case 0xFB02:
        return U"fl";
    case 0xFB03:
        return U"ffi";
    case 0xFB04:
        return U"ffl";
    case 0xFB05:
    case 0xFB06:
        return U"st";
    default:
        return {};
    }
}

// Flattens a path into the contours of a filled area; curves become short chords.
class AreaBuilder final {
public:
    AreaBuilder(fz_matrix ctm, bool even_odd)
        : ctm_(ctm)
    {
        area_.even_odd = even_odd;
    }

    FilledArea build(fz_context* ctx, const fz_path* path)
    {
        static const fz_path_walker walker = {moveto, lineto, curveto, closepath, nullptr, nullptr, nullptr, nullptr};
        fz_walk_path(ctx, path, &walker, this);
        if (failed_)
            throw std::bad_alloc();
        return std::move(area_);
    }

private:
    static constexpr int CURVE_STEPS = 8;

    void add(float x, float y, bool start)
    {
        try {
            if (start || area_.contours.empty())
                area_.contours.emplace_back();
            const fz_point p = fz_transform_point(fz_make_point(x, y), ctm_);
            area_.contours.back().push_back({p.x, p.y});
            current_ = fz_make_point(x, y);
        } catch (...) {
            failed_ = true;
        }
    }

    static void moveto(fz_context*, void* arg, float x, float y) { static_cast<AreaBuilder*>(arg)->add(x, y, true); }
    static void lineto(fz_context*, void* arg, float x, float y) { static_cast<AreaBuilder*>(arg)->add(x, y, false); }
    static void closepath(fz_context*, void*) { }
    static void curveto(fz_context*, void* arg, float x1, float y1, float x2, float y2, float x3, float y3)
    {
        auto* self = static_cast<AreaBuilder*>(arg);
        const fz_point p0 = self->current_;
        for (int i = 1; i <= CURVE_STEPS; ++i) {
            const float t = static_cast<float>(i) / CURVE_STEPS;
            const float u = 1 - t;
            const float x = u * u * u * p0.x + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t * x3;
            const float y = u * u * u * p0.y + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t * y3;
            self->add(x, y, false);
        }
    }

    fz_matrix ctm_;
    fz_point current_{0, 0};
    FilledArea area_;
    bool failed_ = false;
};

// Receives a page's drawing calls in order and keeps what a viewer would show of its text.
class GlyphCollector final {
public:
    GlyphCollector(fz_context* ctx, fz_rect page)
        : ctx_(ctx)
        , page_(page)
        , unicode_(ctx)
        , glyphs_(ContextAllocator<Glyph>(ctx))
        , outlines_(ContextAllocator<fz_rect>(ctx))
    {
    }

    // The clip in force for what is drawn now, from MuPDF's own container stack; `skip`
    // leaves out the entries that the current call has pushed itself.
    fz_rect clip(const fz_device* dev, int skip = 0) const
    {
        const int depth = dev->container_len - skip;
        return depth > 0 ? fz_intersect_rect(dev->container[depth - 1].scissor, page_) : page_;
    }

    void text(const fz_text* text, fz_matrix ctm, Seen seen, fz_rect clip)
    {
        if (hiding_ > 0)
            return;
        for (const fz_text_span* span = text->head; span; span = span->next) {
            if (span->len == 0)
                continue;
            const Placement at = placement(*span, ctm, seen, clip);
            for (int i = 0; i < span->len; ++i) {
                const fz_text_item& item = span->items[i];
                // The further characters of one glyph come as items without a glyph.
                if (item.ucs == -1)
                    continue;
                const fz_point origin = fz_transform_point(fz_make_point(item.x, item.y), ctm);
                const float advance = item.gid >= 0 ? fz_advance_glyph(ctx_, span->font, item.gid, span->wmode) : 0;
                char32_t c = item.ucs < 0 || item.ucs > 0x10FFFF ? UNREADABLE_CHAR : static_cast<char32_t>(item.ucs);
                if (c == UNREADABLE_CHAR)
                    if (const char32_t recovered = unicode_.character(span->font, item.gid))
                        c = recovered;
                c = unified_ideograph(c);
                const fz_rect outline = outline_of(*span, item, ctm);
                const std::u32string_view pieces = spelled(c);
                if (pieces.empty()) {
                    add(at, origin, c, item.gid, advance, outline);
                } else {
                    add(at, origin, pieces[0], item.gid, advance, outline);
                    for (std::size_t k = 1; k < pieces.size(); ++k)
                        add(at, origin, pieces[k], -1, 0, fz_empty_rect);
                }
            }
        }
    }

    void paint() { ++paints_; }

    bool white(fz_colorspace* colorspace, const float* color) const
    {
        if (!colorspace || !color)
            return false;
        float rgb[3] = {0, 0, 0};
        fz_convert_color(ctx_, colorspace, color, fz_device_rgb(ctx_), rgb, nullptr, fz_default_color_params);
        return rgb[0] >= WHITE && rgb[1] >= WHITE && rgb[2] >= WHITE;
    }

    // Keeps the box of a path as a drawn path when the caller asked for those, and as
    // ink when it is painted in a colour other than white.
    void drawn(fz_rect box, bool ink)
    {
        if (hiding_ > 0 || fz_is_empty_rect(box))
            return;
        if (drawn_)
            drawn_->push_back({box.x0, box.y0, box.x1, box.y1});
        if (ink)
            ink_.add({box.x0, box.y0, box.x1, box.y1});
    }

    // An image or a shading is ink wherever it lies.
    void inked(fz_rect box)
    {
        if (hiding_ == 0 && !fz_is_empty_rect(box))
            ink_.add({box.x0, box.y0, box.x1, box.y1});
    }

    void pictured(fz_rect box)
    {
        inked(box);
        if (images_ && hiding_ == 0 && !fz_is_empty_rect(box))
            images_->push_back({box.x0, box.y0, box.x1, box.y1});
    }

    void collect_drawn(std::vector<PageRect>* drawn, std::vector<PageRect>* fills, std::vector<PageRect>* images)
    {
        drawn_ = drawn;
        fills_ = fills;
        images_ = images;
    }

    // Keeps a stroked path (its lines' box `line`, its ink's `box`) as drawn: a piece of
    // a glyph, joined with the others at the end.
    void stroked(fz_rect line, fz_rect box, bool ink)
    {
        if (hiding_ > 0 || fz_is_empty_rect(box))
            return;
        if (drawn_)
            strokes_.push_back({{line.x0, line.y0, line.x1, line.y1}, {box.x0, box.y0, box.x1, box.y1}});
        if (ink)
            ink_.add({box.x0, box.y0, box.x1, box.y1});
    }

    // The drawn paths with the stroked pieces joined into the glyphs they make.
    void finish_drawn()
    {
        if (!drawn_)
            return;
        const std::vector<PageRect> glyphs = join_strokes(strokes_);
        drawn_->insert(drawn_->end(), glyphs.begin(), glyphs.end());
    }

    void filled(fz_rect box)
    {
        if (fills_ && hiding_ == 0 && !fz_is_empty_rect(box))
            fills_->push_back({box.x0, box.y0, box.x1, box.y1});
    }

    // An opaque fill of the area (the path's box within the clip) hides every earlier
    // glyph that it wholly covers.
    void cover(const fz_path* path, bool even_odd, fz_matrix ctm, float alpha, fz_rect area)
    {
        if (!opaque(alpha) || glyphs_.empty())
            return;
        if (!any_inside(area))
            return;
        hide_covered(AreaBuilder(ctm, even_odd).build(ctx_, path), area);
    }

    // An opaque image without a mask covers as a filled parallelogram would.
    void cover(const fz_image* image, fz_matrix ctm, float alpha, fz_rect clip)
    {
        const fz_rect area = fz_intersect_rect(fz_transform_rect(fz_unit_rect, ctm), clip);
        pictured(area);
        const bool has_alpha = image->colorspace && image->n > fz_colorspace_n(ctx_, image->colorspace);
        if (!opaque(alpha) || glyphs_.empty() || image->mask || image->use_colorkey || has_alpha)
            return;
        if (!any_inside(area))
            return;
        FilledArea filled;
        filled.contours.emplace_back();
        for (const fz_point corner :
             {fz_make_point(0, 0), fz_make_point(1, 0), fz_make_point(1, 1), fz_make_point(0, 1)}) {
            const fz_point p = fz_transform_point(corner, ctm);
            filled.contours.back().push_back({p.x, p.y});
        }
        hide_covered(filled, area);
    }

    void push(Layer layer)
    {
        layer.paints_at_push = paints_;
        layer.first_glyph = glyphs_.size();
        hiding_ += layer.hides ? 1 : 0;
        blending_ += layer.blends ? 1 : 0;
        layers_.push_back(layer);
    }

    // Text shown only as a clip is seen where something is painted through it.
    void pop()
    {
        if (layers_.empty())
            return;
        const Layer& layer = layers_.back();
        const std::size_t index = layers_.size() - 1;
        const bool painted = paints_ > layer.paints_at_push;
        for (std::size_t i = layer.first_glyph; i < glyphs_.size(); ++i)
            if (glyphs_[i].seen == Seen::Pending && glyphs_[i].layer == index)
                glyphs_[i].seen = painted ? Seen::Shown : Seen::Hidden;
        hiding_ -= layer.hides ? 1 : 0;
        blending_ -= layer.blends ? 1 : 0;
        layers_.pop_back();
    }

    // Once a soft mask is defined, what follows is drawn through it.
    void end_mask()
    {
        if (layers_.empty() || !layers_.back().hides)
            return;
        layers_.back().hides = false;
        --hiding_;
    }

    std::vector<PageChar> visible_glyphs()
    {
        while (!layers_.empty())
            pop();
        show_invisible_over_ink();
        std::vector<PageChar> chars;
        chars.reserve(glyphs_.size());
        for (std::size_t i = 0; i < glyphs_.size(); ++i) {
            const Glyph& glyph = glyphs_[i];
            if (glyph.seen == Seen::Shown) {
                chars.push_back(glyph.ch);
                if (drawn_ && !is_blank(glyph.ch.c) && !has_no_shape(outlines_[i])) {
                    const fz_rect em{static_cast<float>(glyph.ch.x0), static_cast<float>(glyph.ch.top),
                                     static_cast<float>(glyph.ch.x1), static_cast<float>(glyph.ch.bottom)};
                    const fz_rect box = fz_union_rect(em, outlines_[i]);
                    drawn_->push_back({box.x0, box.y0, box.x1, box.y1});
                }
            }
        }
        drop_duplicate_glyphs(chars);
        mark_letter_spacing(chars);
        return chars;
    }

private:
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

    Placement placement(const fz_text_span& span, fz_matrix ctm, Seen seen, fz_rect clip)
    {
        fz_matrix trm = span.trm;
        trm.e = span.items[0].x;
        trm.f = span.items[0].y;
        trm = fz_concat(trm, ctm);
        Placement at{};
        at.vertical = span.wmode != 0;
        at.dir = fz_transform_vector(at.vertical ? fz_make_point(0, -1) : fz_make_point(1, 0), trm);
        at.upright = !at.vertical && fz_normalize_vector(at.dir).x > 0.999f;
        // Every glyph's em box stands on its baseline in the same proportions, whatever
        // the font declares: declared metrics differ between fonts (CJK fonts embedded as
        // bare CFF, as LibreOffice and TeX embed Noto CJK and Harano Aji, report their
        // bounding box, 1.81 and -1.05), and glyphs of two fonts on one baseline must
        // share their top to read as one line, in order.
        at.ascent = fz_transform_vector(at.vertical ? fz_make_point(1, 0) : fz_make_point(0, EM_ASCENDER), trm);
        at.descent = fz_transform_vector(at.vertical ? fz_make_point(0, 0) : fz_make_point(0, EM_DESCENDER), trm);
        at.size = fz_matrix_expansion(trm);
        at.seen = seen;
        at.clip = clip;
        next_run(span.font, trm, at.vertical);
        at.space = run_space_ * at.size;
        return at;
    }

    // Invisible text over ink is the ink's text, as a viewer's copy gives it; over
    // nothing it is not shown.
    void show_invisible_over_ink()
    {
        std::vector<PageRect> boxes;
        for (const Glyph& glyph : glyphs_)
            if (glyph.seen == Seen::Invisible)
                boxes.push_back({glyph.ch.x0, glyph.ch.top, glyph.ch.x1, glyph.ch.bottom});
        if (boxes.empty())
            return;
        const std::vector<bool> inked = ink_.inked(boxes);
        std::size_t i = 0;
        for (Glyph& glyph : glyphs_)
            if (glyph.seen == Seen::Invisible)
                glyph.seen = inked[i++] ? Seen::Shown : Seen::Hidden;
    }

    // Made when a fill first may cover a glyph: most pages of text have no such fill.
    GlyphIndex& index()
    {
        if (!index_) {
            index_.emplace(page_.x0, page_.y0, page_.x1, page_.y1);
            for (std::size_t i = 0; i < glyphs_.size(); ++i)
                index_->add(static_cast<std::uint32_t>(i), glyphs_[i].ch);
        }
        return *index_;
    }

    bool opaque(float alpha) const { return alpha >= 1 && blending_ == 0 && hiding_ == 0; }

    bool any_inside(const fz_rect& area)
    {
        // Most fills of a drawing (arrowheads, terminals, dots) are smaller than any glyph.
        if (area.x1 - area.x0 < smallest_glyph_.x || area.y1 - area.y0 < smallest_glyph_.y)
            return false;
        bool found = false;
        index().visit(
            area.x0, area.y0, area.x1, area.y1,
            [&](std::uint32_t i) {
                found = glyphs_[i].seen != Seen::Hidden && inside(glyphs_[i].ch, area);
                return glyphs_[i].seen == Seen::Hidden;
            },
            [&] { return found; });
        return found;
    }

    // Each fill looks only at the glyphs within its box, so a page of many fills and
    // glyphs takes time in proportion to them, not to their product.
    void hide_covered(const FilledArea& filled, const fz_rect& area)
    {
        index().visit(
            area.x0, area.y0, area.x1, area.y1,
            [&](std::uint32_t i) {
                Glyph& glyph = glyphs_[i];
                if (glyph.seen != Seen::Hidden && inside(glyph.ch, area) && covers_glyph(filled, glyph.ch))
                    glyph.seen = Seen::Hidden;
                return glyph.seen == Seen::Hidden;
            },
            [] { return false; });
    }

    // Places one character: the em box of an upright glyph from its origin and advance;
    // the bounding box of any other. A character without a glyph of its own stands at the end of the
    // glyph before it.
    // The bounds of the glyph's own shape, for the drawn paths only: the em box can
    // miss parts of a glyph that OCR has to see.
    fz_rect outline_of(const fz_text_span& span, const fz_text_item& item, fz_matrix ctm) const
    {
        if (!drawn_ || item.gid < 0)
            return fz_empty_rect;
        fz_matrix trm = span.trm;
        trm.e = item.x;
        trm.f = item.y;
        const fz_rect bounds = fz_bound_glyph(ctx_, span.font, item.gid, fz_concat(trm, ctm));
        return fz_is_empty_rect(bounds) ? NO_SHAPE : bounds;
    }

    // A glyph drawn without a shape (a space that copies as no character) shows no mark.
    static constexpr fz_rect NO_SHAPE{0, 0, 0, 0};

    static bool has_no_shape(const fz_rect& outline)
    {
        return outline.x0 == 0 && outline.y0 == 0 && outline.x1 == 0 && outline.y1 == 0;
    }

    void add(const Placement& at, fz_point origin, char32_t c, int glyph, float advance, fz_rect outline)
    {
        fz_point p = at.vertical ? fz_make_point(origin.x - advance * at.dir.x, origin.y - advance * at.dir.y) : origin;
        fz_point q = at.vertical ? origin : fz_make_point(origin.x + advance * at.dir.x, origin.y + advance * at.dir.y);
        if (glyph < 0 && !glyphs_.empty())
            p = q = pen_;
        const fz_point& a = at.ascent;
        const fz_point& d = at.descent;
        const fz_quad quad{fz_make_point(p.x + a.x, p.y + a.y), fz_make_point(q.x + a.x, q.y + a.y),
                           fz_make_point(p.x + d.x, p.y + d.y), fz_make_point(q.x + d.x, q.y + d.y)};
        PageChar ch;
        if (at.upright) {
            // The em box's height as drawn, which a matrix that stretches glyphs makes
            // differ from their size along the baseline.
            const double side = std::abs(quad.ul.y - quad.ll.y);
            const double size = side > 0 ? side : at.size;
            const double bottom = p.y - EM_DESCENDER * size;
            ch = PageChar{c, p.x, p.x + (quad.lr.x - quad.ll.x), bottom - size, bottom, true, 0, run_, false, at.space};
        } else {
            // Rotated text starts a new line where a glyph leaves the baseline of the one before.
            const fz_point unit = fz_normalize_vector(at.dir);
            const float off_baseline = -unit.y * (p.x - pen_.x) + unit.x * (p.y - pen_.y);
            if (!glyphs_.empty() && std::abs(off_baseline) >= 0.8f * at.size)
                ++line_;
            const fz_rect box = fz_rect_from_quad(quad);
            ch = PageChar{c, box.x0, box.x1, box.y0, box.y1, false, line_, run_};
        }
        if (glyph >= 0)
            pen_ = q;
        // A damaged matrix can place a glyph nowhere; it cannot be in any area.
        if (!(std::isfinite(ch.x0) && std::isfinite(ch.x1) && std::isfinite(ch.top) && std::isfinite(ch.bottom)))
            return;
        const Seen seen = overlaps(ch, at.clip) ? at.seen : Seen::Hidden;
        glyphs_.push_back(Glyph{ch, seen, static_cast<std::uint32_t>(layers_.empty() ? 0 : layers_.size() - 1)});
        if (drawn_)
            outlines_.push_back(outline);
        if (index_)
            index_->add(static_cast<std::uint32_t>(glyphs_.size() - 1), ch);
        if (ch.x1 > ch.x0 && ch.bottom > ch.top) {
            smallest_glyph_.x = std::min<float>(smallest_glyph_.x, static_cast<float>(ch.x1 - ch.x0));
            smallest_glyph_.y = std::min<float>(smallest_glyph_.y, static_cast<float>(ch.bottom - ch.top));
        }
    }

    // A run goes on while the font, size and direction stay.
    void next_run(const fz_font* font, const fz_matrix& m, bool vertical)
    {
        const bool same = run_ > 0 && font == run_font_ && vertical == run_vertical_ && m.a == run_matrix_.a
                          && m.b == run_matrix_.b && m.c == run_matrix_.c && m.d == run_matrix_.d;
        if (!same) {
            ++run_;
            ++line_;
            if (font != run_font_)
                run_space_ = space_width(font);
        }
        run_font_ = font;
        run_matrix_ = m;
        run_vertical_ = vertical;
    }

    // The advance of the font's space in ems; where the font has none (TeX's fonts) or an
    // unlikely one, that of a usual Latin space.
    float space_width(const fz_font* font) const
    {
        auto* f = const_cast<fz_font*>(font); // MuPDF's queries take no const font
        const int glyph = fz_encode_character(ctx_, f, ' ');
        const float width = glyph > 0 ? fz_advance_glyph(ctx_, f, glyph, 0) : 0;
        return width >= SMALLEST_SPACE && width <= LARGEST_SPACE ? width : USUAL_SPACE;
    }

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

// MuPDF's device is a C struct of callbacks; ours starts with it, so each callback's
// device leads back to the collector.
struct CollectorDevice {
    fz_device super;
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
    if (failed)
        fz_throw(ctx, FZ_ERROR_GENERIC, "out of memory while reading the page's text");
}

void fill_path(fz_context* ctx, fz_device* dev, const fz_path* path, int even_odd, fz_matrix ctm,
               fz_colorspace* colorspace, const float* color, float alpha, fz_color_params)
{
    shielded(ctx, [&] {
        GlyphCollector& c = collector_of(dev);
        c.paint();
        const fz_rect box = fz_intersect_rect(fz_bound_path(ctx, path, nullptr, ctm), c.clip(dev));
        const bool ink = !c.white(colorspace, color);
        c.drawn(box, ink);
        if (ink)
            c.filled(box);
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
        if (alpha > 0)
            c.text(text, ctm, Seen::Shown, c.clip(dev));
    });
}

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
        c.push(Layer{});
        c.text(text, ctm, Seen::Pending, c.clip(dev, 1));
    });
}

// Text in render mode 3.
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

void end_mask(fz_context* ctx, fz_device* dev)
{
    shielded(ctx, [&] { collector_of(dev).end_mask(); });
}

void begin_group(fz_context* ctx, fz_device* dev, fz_rect, fz_colorspace*, int, int, int blendmode, float alpha)
{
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
    return 0;
}

struct DeviceDeleter {
    fz_context* ctx;
    void operator()(fz_device* dev) const { fz_drop_device(ctx, dev); }
};

fz_device* new_collector_device(fz_context* ctx, GlyphCollector& collector)
{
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
    d.pop_clip = pop_layer;
    d.begin_mask = begin_mask;
    d.end_mask = end_mask;
    d.begin_group = begin_group;
    d.end_group = pop_layer;
    d.begin_tile = begin_tile;
    d.end_tile = pop_layer;
    return &d;
}

} // namespace

std::vector<PageChar> read_page_chars(fz_context* ctx, fz_document* doc, int index, std::vector<PageRect>* drawn,
                                      std::vector<PageRect>* fills, std::vector<PageRect>* images)
{
    fz_page* raw_page = nullptr;
    guarded(ctx, [&] { raw_page = fz_load_page(ctx, doc, index); });
    const std::unique_ptr<fz_page, PageDeleter> page(raw_page, PageDeleter{ctx});
    fz_rect bounds{};
    guarded(ctx, [&] { bounds = fz_bound_page(ctx, page.get()); });

    GlyphCollector collector(ctx, bounds);
    collector.collect_drawn(drawn, fills, images);
    fz_device* raw_device = nullptr;
    guarded(ctx, [&] { raw_device = new_collector_device(ctx, collector); });
    const std::unique_ptr<fz_device, DeviceDeleter> device(raw_device, DeviceDeleter{ctx});
    guarded(ctx, [&] {
        fz_run_page(ctx, page.get(), device.get(), fz_identity, nullptr);
        fz_close_device(ctx, device.get());
    });
    collector.finish_drawn();
    return collector.visible_glyphs();
}

} // namespace korvane
