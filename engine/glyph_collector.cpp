#include "engine/glyph_collector.h"

#include "engine/glyph_lines.h"
#include "engine/glyph_runs.h"
#include "engine/path_area.h"
#include "engine/readable_text.h"
#include "engine/utf8.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace korvane {

namespace {

// The share of a glyph's em box above its baseline.
constexpr float EM_ASCENDER = 0.88F;
constexpr float EM_DESCENDER = EM_ASCENDER - 1;
// Bounds of a font's own space, in ems, outside which it is taken for the usual one.
constexpr float SMALLEST_SPACE = 0.1F;
constexpr float LARGEST_SPACE = 0.6F;
// A colour at least this light in every channel paints no ink.
constexpr float WHITE = 0.99F;

bool overlaps(const PageChar& ch, const fz_rect& clip)
{
    return ch.x0 < clip.x1 && clip.x0 < ch.x1 && ch.top < clip.y1 && clip.y0 < ch.bottom;
}

bool inside(const PageChar& ch, const fz_rect& area)
{
    return area.x0 <= ch.x0 && ch.x1 <= area.x1 && area.y0 <= ch.top && ch.bottom <= area.y1;
}

// The bytes FE FF that begin a UTF-16 string, as characters of one byte each.
constexpr int BYTE_ORDER_MARK[] = {0xFE, 0xFF};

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

} // namespace

GlyphCollector::GlyphCollector(fz_context* ctx, fz_rect page)
    : ctx_(ctx)
    , page_(page)
    , unicode_(ctx)
    , glyphs_(ContextAllocator<Glyph>(ctx))
    , outlines_(ContextAllocator<fz_rect>(ctx))
{
}

void GlyphCollector::text(const fz_text* text, fz_matrix ctm, Seen seen, fz_rect clip)
{
    if (hiding_ > 0)
        return;
    for (const fz_text_span* span = text->head; span; span = span->next) {
        if (span->len == 0)
            continue;
        const Seen span_seen = seen == Seen::Invisible && fz_font_t3_procs(ctx_, span->font) ? Seen::Procedure : seen;
        const Placement at = placement(*span, ctm, span_seen, clip);
        bool utf16 = false;
        for (int i = 0; i < span->len; ++i) {
            const fz_text_item& item = span->items[i];
            // The further characters of one glyph come as items without a glyph.
            if (item.ucs == -1)
                continue;
            // Some programs (KiCad) show a UTF-16 string, its byte order mark first, in a
            // font of one byte a character: a copy gives "þÿ0Ç0ü…", no text.
            utf16 = utf16
                    || (item.ucs == BYTE_ORDER_MARK[0] && i + 1 < span->len
                        && span->items[i + 1].ucs == BYTE_ORDER_MARK[1]);
            const fz_point origin = fz_transform_point(fz_make_point(item.x, item.y), ctm);
            const float advance = item.gid >= 0 ? fz_advance_glyph(ctx_, span->font, item.gid, span->wmode) : 0;
            char32_t c =
                utf16 || item.ucs < 0 || item.ucs > 0x10FFFF ? UNREADABLE_CHAR : static_cast<char32_t>(item.ucs);
            if (c == UNREADABLE_CHAR && !utf16)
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

bool GlyphCollector::white(fz_colorspace* colorspace, const float* color) const
{
    if (!colorspace || !color)
        return false;
    float rgb[3] = {0, 0, 0};
    fz_convert_color(ctx_, colorspace, color, fz_device_rgb(ctx_), rgb, nullptr, fz_default_color_params);
    return rgb[0] >= WHITE && rgb[1] >= WHITE && rgb[2] >= WHITE;
}

// Keeps the box of a path as a drawn path when the caller asked for those, and as
// ink when it is painted in a colour other than white.
void GlyphCollector::drawn(fz_rect box, bool ink)
{
    if (hiding_ > 0 || fz_is_empty_rect(box))
        return;
    if (drawn_)
        drawn_->push_back({box.x0, box.y0, box.x1, box.y1});
    if (ink)
        ink_.add({box.x0, box.y0, box.x1, box.y1});
}

// An image or a shading is ink wherever it lies.
void GlyphCollector::inked(fz_rect box)
{
    if (hiding_ == 0 && !fz_is_empty_rect(box))
        ink_.add({box.x0, box.y0, box.x1, box.y1});
}

void GlyphCollector::pictured(fz_rect box)
{
    inked(box);
    if (images_ && hiding_ == 0 && !fz_is_empty_rect(box))
        images_->push_back({box.x0, box.y0, box.x1, box.y1});
}

void GlyphCollector::collect_drawn(std::vector<PageRect>* drawn, std::vector<PageRect>* fills,
                                   std::vector<PageRect>* images)
{
    drawn_ = drawn;
    fills_ = fills;
    images_ = images;
}

// Keeps a stroked path (its lines' box `line`, its ink's `box`) as drawn: a piece of
// a glyph, joined with the others at the end.
void GlyphCollector::stroked(fz_rect line, fz_rect box, bool ink)
{
    if (hiding_ > 0 || fz_is_empty_rect(box))
        return;
    if (drawn_)
        strokes_.push_back({{line.x0, line.y0, line.x1, line.y1}, {box.x0, box.y0, box.x1, box.y1}});
    if (ink)
        ink_.add({box.x0, box.y0, box.x1, box.y1});
}

// The drawn paths with the stroked pieces joined into the glyphs they make.
void GlyphCollector::finish_drawn()
{
    if (!drawn_)
        return;
    const std::vector<PageRect> glyphs = join_strokes(strokes_);
    drawn_->insert(drawn_->end(), glyphs.begin(), glyphs.end());
}

void GlyphCollector::filled(fz_rect box)
{
    if (fills_ && hiding_ == 0 && !fz_is_empty_rect(box))
        fills_->push_back({box.x0, box.y0, box.x1, box.y1});
}

// An opaque fill of the area (the path's box within the clip) hides every earlier
// glyph that it wholly covers.
void GlyphCollector::cover(const fz_path* path, bool even_odd, fz_matrix ctm, float alpha, fz_rect area)
{
    if (!opaque(alpha) || glyphs_.empty())
        return;
    if (!any_inside(area))
        return;
    hide_covered(path_area(ctx_, path, ctm, even_odd), area);
}

// An opaque image without a mask covers as a filled parallelogram would.
void GlyphCollector::cover(const fz_image* image, fz_matrix ctm, float alpha, fz_rect clip)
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
    for (const fz_point corner : {fz_make_point(0, 0), fz_make_point(1, 0), fz_make_point(1, 1), fz_make_point(0, 1)}) {
        const fz_point p = fz_transform_point(corner, ctm);
        filled.contours.back().push_back({p.x, p.y});
    }
    hide_covered(filled, area);
}

void GlyphCollector::push(Layer layer)
{
    layer.paints_at_push = paints_;
    layer.first_glyph = glyphs_.size();
    hiding_ += layer.hides ? 1 : 0;
    blending_ += layer.blends ? 1 : 0;
    layers_.push_back(layer);
}

// Text shown only as a clip is seen where something is painted through it.
void GlyphCollector::pop()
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
void GlyphCollector::end_mask()
{
    if (layers_.empty() || !layers_.back().hides)
        return;
    layers_.back().hides = false;
    --hiding_;
}

std::vector<PageChar> GlyphCollector::visible_glyphs()
{
    while (!layers_.empty())
        pop();
    show_invisible_over_ink();
    std::vector<PageChar> chars;
    chars.reserve(glyphs_.size());
    for (std::size_t i = 0; i < glyphs_.size(); ++i) {
        const Glyph& glyph = glyphs_[i];
        if (glyph.seen == Seen::Shown || glyph.seen == Seen::Copied) {
            chars.push_back(glyph.ch);
            chars.back().copied = glyph.seen == Seen::Copied;
            if (drawn_ && glyph.seen == Seen::Shown && !is_blank(glyph.ch.c) && !has_no_shape(outlines_[i])) {
                const fz_rect em{static_cast<float>(glyph.ch.x0), static_cast<float>(glyph.ch.top),
                                 static_cast<float>(glyph.ch.x1), static_cast<float>(glyph.ch.bottom)};
                // A flat glyph's ink (an underscore, a dash) is its outline: in its em box
                // it would stand as tall as a letter.
                const fz_rect& outline = outlines_[i];
                const float height = outline.y1 - outline.y0;
                const bool flat = height < MIN_GLYPH_HEIGHT && outline.x1 - outline.x0 >= FLAT_GLYPH_RATIO * height;
                const fz_rect box = flat ? outline : fz_union_rect(em, outline);
                drawn_->push_back({box.x0, box.y0, box.x1, box.y1});
            }
        }
    }
    drop_duplicate_glyphs(chars);
    mark_letter_spacing(chars);
    return chars;
}

inline GlyphCollector::Placement GlyphCollector::placement(const fz_text_span& span, fz_matrix ctm, Seen seen,
                                                           fz_rect clip)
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

// Invisible text over ink is the ink's text, as a viewer's copy gives it, and a Type3
// glyph over ink is its procedure's; over nothing neither is shown.
void GlyphCollector::show_invisible_over_ink()
{
    const auto unpainted = [](const Glyph& g) { return g.seen == Seen::Invisible || g.seen == Seen::Procedure; };
    std::vector<PageRect> boxes;
    for (const Glyph& glyph : glyphs_)
        if (unpainted(glyph))
            boxes.push_back({glyph.ch.x0, glyph.ch.top, glyph.ch.x1, glyph.ch.bottom});
    if (boxes.empty())
        return;
    const std::vector<bool> inked = ink_.inked(boxes);
    std::size_t i = 0;
    for (Glyph& glyph : glyphs_)
        if (unpainted(glyph))
            glyph.seen = !inked[i++] ? Seen::Hidden : glyph.seen == Seen::Invisible ? Seen::Copied : Seen::Shown;
}

// Made when a fill first may cover a glyph: most pages of text have no such fill.
GlyphIndex& GlyphCollector::index()
{
    if (!index_) {
        index_.emplace(page_.x0, page_.y0, page_.x1, page_.y1);
        for (std::size_t i = 0; i < glyphs_.size(); ++i)
            index_->add(static_cast<std::uint32_t>(i), glyphs_[i].ch);
    }
    return *index_;
}

bool GlyphCollector::any_inside(const fz_rect& area)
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
void GlyphCollector::hide_covered(const FilledArea& filled, const fz_rect& area)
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
inline fz_rect GlyphCollector::outline_of(const fz_text_span& span, const fz_text_item& item, fz_matrix ctm) const
{
    if (!drawn_ || item.gid < 0)
        return fz_empty_rect;
    fz_matrix trm = span.trm;
    trm.e = item.x;
    trm.f = item.y;
    const fz_rect bounds = fz_bound_glyph(ctx_, span.font, item.gid, fz_concat(trm, ctm));
    return fz_is_empty_rect(bounds) ? NO_SHAPE : bounds;
}

inline bool GlyphCollector::has_no_shape(const fz_rect& outline)
{
    return outline.x0 == 0 && outline.y0 == 0 && outline.x1 == 0 && outline.y1 == 0;
}

inline void GlyphCollector::add(const Placement& at, fz_point origin, char32_t c, int glyph, float advance,
                                fz_rect outline)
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
        ch = PageChar{c,     p.x,     p.x + (quad.lr.x - quad.ll.x), bottom - size, bottom, true, 0, run_, false,
                      false, at.space};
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
inline void GlyphCollector::next_run(const fz_font* font, const fz_matrix& m, bool vertical)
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
inline float GlyphCollector::space_width(const fz_font* font) const
{
    auto* f = const_cast<fz_font*>(font); // MuPDF's queries take no const font
    const int glyph = fz_encode_character(ctx_, f, ' ');
    const float width = glyph > 0 ? fz_advance_glyph(ctx_, f, glyph, 0) : 0;
    return width >= SMALLEST_SPACE && width <= LARGEST_SPACE ? width : USUAL_SPACE;
}

} // namespace korvane
