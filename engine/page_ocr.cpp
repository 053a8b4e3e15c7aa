#include "engine/page_ocr.h"

#include "engine/address_ocr.h"
#include "engine/comment_ocr.h"
#include "engine/glyph_ink.h"
#include "engine/glyph_lines.h"
#include "engine/glyph_shapes.h"
#include "engine/page_chars.h"
#include "engine/page_render.h"
#include "engine/pdf_document.h"
#include "engine/readable_text.h"
#include "engine/utf8.h"

#include <algorithm>
#include <optional>

namespace korvane {

namespace {

// A flat glyph's top lies at most this share of its word's height below the word's box.
constexpr double FLAT_GLYPH_DROP = 0.25;
// A word's last glyph may reach this share of its height past the word's box: the box of
// invisible text laid over a stroke font (KiCad's) is of another font's advances.
constexpr double GLYPH_OVERHANG = 0.5;
// A scanned page's picture is rendered at this resolution to find its glyphs.
constexpr double PICTURE_MARK_DPI = 300;

bool overlaps(const PageRect& a, const PageRect& b)
{
    return a.x0 < b.x1 && b.x0 < a.x1 && a.top < b.bottom && b.top < a.bottom;
}

// The request's progress over a stretch [from, to) of a page's OCR: its pieces done
// as that part of the page. Empty when nobody asked for the progress.
PiecesDone stretch_of(const OcrRequest& request, const PdfDocument& document, int index, double from, double to)
{
    if (!request.progress)
        return {};
    return [&request, page_count = document.page_count(), index, from, to](std::size_t done, std::size_t total) {
        request.progress(index, page_count,
                         from + (to - from) * static_cast<double>(done) / static_cast<double>(total));
    };
}

// The address and comment columns of every scan area.
class Columns final {
public:
    explicit Columns(const ScanAreas& areas)
    {
        for (const ScanArea* area : {&areas.area1, areas.area2 ? &*areas.area2 : nullptr})
            if (area) {
                addresses_.push_back(address_column(*area));
                comments_.push_back(comment_column(*area));
            }
    }

    bool contain(double x, double y) const { return hold_address(x, y) || in_any(comments_, x, y); }

    bool hold_address(double x, double y) const { return in_any(addresses_, x, y); }

private:
    static bool in_any(const std::vector<PageRect>& rects, double x, double y)
    {
        return std::any_of(rects.begin(), rects.end(), [&](const PageRect& c) { return inside(c, x, y); });
    }

    std::vector<PageRect> addresses_;
    std::vector<PageRect> comments_;
};

bool holds_unusable(const std::string& text)
{
    for (std::size_t at = 0; at < text.size();)
        if (is_unusable_char(utf8_next(text, at)))
            return true;
    return false;
}

// Filled shapes in the comment column of the area of a glyph's size and build that no
// word lies over: glyphs drawn as pictures, as matplotlib draws Japanese.
std::vector<PageRect> pictured_glyphs(const ScanArea& area, const Words& words, const std::vector<PageRect>& fills)
{
    const PageRect column = comment_column(area);
    InkMap text;
    for (const Word& w : words)
        if (inside(column, w.x0, w.top))
            text.add({w.x0, w.top, w.x1, w.bottom});
    std::vector<PageRect> pictures;
    std::vector<PageRect> middles; // a word that holds a picture's middle lies over it
    for (const PageRect& f : glyph_boxes(fills, column))
        if (f.x1 - f.x0 <= 2 * f.height()) {
            pictures.push_back(f);
            const double x = (f.x0 + f.x1) / 2;
            const double y = (f.top + f.bottom) / 2;
            middles.push_back({x, y, x, y});
        }
    const std::vector<bool> under_text = text.inked(middles);
    std::vector<PageRect> shapes;
    for (std::size_t i = 0; i < pictures.size(); ++i)
        if (!under_text[i])
            shapes.push_back(pictures[i]);
    return shapes;
}

// Glyphs in the comment column of the area that a copy cannot give: words holding
// characters no font maps, and glyphs drawn as pictures.
std::vector<PageRect> comment_shapes(const ScanArea& area, const Words& words, const std::vector<PageRect>& fills)
{
    const PageRect column = comment_column(area);
    std::vector<PageRect> shapes = pictured_glyphs(area, words, fills);
    for (const Word& w : words)
        if (inside(column, w.x0, w.top) && holds_unusable(w.text))
            shapes.push_back({w.x0, w.top, w.x1, w.bottom});
    return shapes;
}

// The ink of each glyph in the comment column, a box a glyph and none for a blank, which
// the words' boxes (each a run of advances) cannot tell: the glyphs drawn as pictures,
// and the drawn shapes of the text's glyphs (`drawn`, the page's paths and glyph shapes).
std::vector<PageRect> comment_ink(const ScanArea& area, const Words& words, const std::vector<PageRect>& fills,
                                  const std::vector<PageRect>& drawn)
{
    const PageRect column = comment_column(area);
    std::vector<PageRect> ink = pictured_glyphs(area, words, fills);
    // A flat picture is a glyph too: the long-vowel mark ー, 一.
    const std::vector<PageRect> flat_pictures = flat_glyph_boxes(fills, column);
    ink.insert(ink.end(), flat_pictures.begin(), flat_pictures.end());
    std::vector<PageRect> shown = glyph_boxes(drawn, column);
    const std::vector<PageRect> flat = flat_glyph_boxes(drawn, column);
    shown.insert(shown.end(), flat.begin(), flat.end());
    for (const PageRect& g : shown)
        if (std::any_of(words.begin(), words.end(), [&](const Word& w) {
                // A flat glyph (an underscore) may lie just below its word's em box.
                const PageRect reach{w.x0, w.top, w.x1, w.bottom + FLAT_GLYPH_DROP * w.height()};
                const PageRect overhang{w.x0, w.top, w.x1 + GLYPH_OVERHANG * w.height(), w.bottom};
                return inside(column, w.x0, w.top)
                       && (inside(overhang, (g.x0 + g.x1) / 2, (g.top + g.bottom) / 2)
                           || inside(reach, (g.x0 + g.x1) / 2, g.top));
            }))
            ink.push_back(g);
    return ink;
}

// Reads by OCR, in place of their text, the words of the address columns that hold glyphs
// a copy cannot give (digits that a font's map does not reach): each character of such a
// word stands for one glyph, an equal share of the word's width, so that a reading must
// hold as many characters. What OCR cannot read surely is dropped and reported.
void read_shaped_addresses(const PdfDocument& document, int index, const OcrRequest& request,
                           std::unique_ptr<OcrReader>& reader, PageText& text)
{
    if (!request.pattern)
        return;
    for (const ScanArea* area : {&request.areas.area1, request.areas.area2 ? &*request.areas.area2 : nullptr}) {
        if (!area)
            continue;
        const PageRect column = address_column(*area);
        const auto shaped = [&](const Word& w) { return inside(column, w.x0, w.top) && holds_unusable(w.text); };
        std::vector<PageRect> glyphs;
        for (const Word& w : text.words)
            if (shaped(w)) {
                const std::size_t count = utf8_decode(w.text).size();
                const double width = (w.x1 - w.x0) / static_cast<double>(count);
                for (std::size_t i = 0; i < count; ++i)
                    glyphs.push_back({w.x0 + width * static_cast<double>(i), w.top,
                                      w.x0 + width * static_cast<double>(i + 1), w.bottom});
            }
        if (glyphs.empty())
            continue;
        if (!reader)
            reader = std::make_unique<OcrReader>();
        const Words addresses = read_address_lines(document, index, request, glyphs, median_height(glyphs), *reader,
                                                   text.ocr, stretch_of(request, document, index, 0, 1));
        std::erase_if(text.words, shaped);
        text.words.insert(text.words.end(), addresses.begin(), addresses.end());
        text.ocr.used = true;
    }
}

// Reads by OCR, in place of their text, the comment windows of the addresses whose window
// holds glyphs a copy cannot give; every such address is reported with the comment's
// confidence. Where OCR reads nothing, the text stays.
void read_shaped_comments(const PdfDocument& document, int index, const OcrRequest& request,
                          const std::vector<PageRect>& fills, std::unique_ptr<OcrReader>& reader, PageText& text)
{
    if (!request.pattern)
        return;
    std::optional<std::vector<PageRect>> drawn; // read once, for the first area that needs it
    for (const ScanArea* area : {&request.areas.area1, request.areas.area2 ? &*request.areas.area2 : nullptr}) {
        if (!area)
            continue;
        const std::vector<PageRect> shapes = comment_shapes(*area, text.words, fills);
        if (shapes.empty())
            continue;
        Words devices;
        for (const Word& w : text.words)
            if (inside(address_column(*area), w.x0, w.top) && request.pattern->matches(w.text)
                && std::any_of(shapes.begin(), shapes.end(), [&](const PageRect& s) {
                       return -area->y_tol_up <= s.top - w.top && s.top - w.top <= area->y_tol;
                   }))
                devices.push_back(w);
        if (devices.empty())
            continue;
        std::stable_sort(devices.begin(), devices.end(), [](const Word& a, const Word& b) { return a.top < b.top; });
        if (!reader)
            reader = std::make_unique<OcrReader>();
        if (!drawn) {
            drawn.emplace();
            read_page_chars(document.context(), document.document(), index, &*drawn);
        }
        const std::vector<PageRect> ink = comment_ink(*area, text.words, fills, *drawn);
        std::vector<PageRect> glyphs = shapes;
        Words copied; // what the copy gives right among the glyphs it cannot
        for (const Word& w : text.words)
            if (inside(comment_column(*area), w.x0, w.top)) {
                glyphs.push_back({w.x0, w.top, w.x1, w.bottom});
                if (!holds_unusable(w.text))
                    copied.push_back(w);
            }
        Words comments;
        const int confidence = read_comments(document, index, {}, *area, devices, median_height(shapes), glyphs, ink,
                                             copied, *reader, comments, stretch_of(request, document, index, 0, 1));
        // Nothing OCR could read sure enough replaces what the copy gives, however poor.
        if (comments.empty())
            continue;
        const PageRect column = comment_column(*area);
        const std::vector<PageRect> bands = comment_bands(*area, devices);
        std::erase_if(text.words, [&](const Word& w) {
            return inside(column, w.x0, w.top) && std::any_of(bands.begin(), bands.end(), [&](const PageRect& b) {
                       return b.top <= w.top && w.top < b.bottom;
                   });
        });
        text.words.insert(text.words.end(), comments.begin(), comments.end());
        text.ocr.used = true;
        for (const Word& device : devices)
            text.ocr.addresses.push_back({device.text, confidence, true, true});
    }
}

// The columns hold text: readable characters, and at least as many as those that read as
// no text, in the columns or in their address columns alone. A page whose glyphs copy as
// dingbats but for a stray letter is no text page; one whose addresses copy and whose
// comments do not (KiCad's, each comment's bytes a character) is.
bool has_readable_text(const Columns& columns, const Words& words)
{
    std::size_t readable = 0;
    std::size_t unreadable = 0;
    std::size_t readable_addresses = 0;
    std::size_t unreadable_addresses = 0;
    for (const Word& w : words)
        if (columns.contain(w.x0, w.top)) {
            const bool address = columns.hold_address(w.x0, w.top);
            for (std::size_t at = 0; at < w.text.size();) {
                const bool read = is_readable_char(utf8_next(w.text, at));
                ++(read ? readable : unreadable);
                if (address)
                    ++(read ? readable_addresses : unreadable_addresses);
            }
        }
    return (readable > 0 && readable >= unreadable)
           || (readable_addresses > 0 && readable_addresses >= unreadable_addresses);
}

// Scanned pages: where a picture lies over an area whose address column holds no drawn
// glyph, the marks of the area's rendering take the place of drawn glyphs in `drawn`, as
// boxes of the page turned by what straightens the picture's lines, which is returned:
// the page is read so turned.
PageTurn add_picture_marks(const PdfDocument& document, int index, const ScanAreas& areas,
                           const std::vector<PageRect>& images, std::unique_ptr<OcrReader>& reader,
                           std::vector<PageRect>& drawn)
{
    const PageSize size = document.page_size(index);
    std::vector<PageRect> regions;
    for (const ScanArea* area : {&areas.area1, areas.area2 ? &*areas.area2 : nullptr}) {
        if (!area || !glyph_boxes(drawn, address_column(*area)).empty())
            continue;
        const PageRect region{std::max(0.0, std::min(area->addr_min, area->comm_min)), std::max(0.0, area->y_min),
                              std::min(size.width, std::max(area->addr_max, area->comm_max)),
                              std::min(size.height, area->y_max)};
        if (region.x1 > region.x0 && region.bottom > region.top
            && std::any_of(images.begin(), images.end(), [&](const PageRect& p) { return overlaps(p, region); }))
            regions.push_back(region);
    }
    if (regions.empty())
        return {};
    if (!reader)
        reader = std::make_unique<OcrReader>();
    // The first area's lines tell the page's skew; drawn straightened, they are drawn again.
    GrayImage first = render_gray_clip(document, index, PICTURE_MARK_DPI, regions.front());
    const std::optional<double> skew = reader->skew(first);
    const PageTurn turn = skew ? straightening(*skew) : PageTurn{};
    const double scale = 72 / PICTURE_MARK_DPI;
    for (std::size_t i = 0; i < regions.size(); ++i) {
        const PageRect& region = regions[i];
        const GrayImage image = i == 0 && turn == PageTurn{}
                                    ? std::move(first)
                                    : render_gray_clip(document, index, PICTURE_MARK_DPI, region, 0, turn);
        for (const PixelBox& m : reader->dark_marks(image))
            drawn.push_back({region.x0 + m.x0 * scale, region.top + m.top * scale, region.x0 + m.x1 * scale,
                             region.top + m.bottom * scale});
    }
    return turn;
}

// Reads a line of glyphs drawn side by side for the document's shape table: an address
// column's with only the address characters, whose letter O is a zero unless a prefix
// holds it (as in a line of them), a comment column's as text. Keeps the words as sure as
// an address line must be.
SampleReader sample_reader(const OcrRequest& request, OcrReader& reader)
{
    return [&request, &reader](ShapeColumn column, const GrayImage& image, double dpi) {
        const bool addresses = column == ShapeColumn::addresses;
        std::vector<OcrWord> words = addresses
                                         ? reader.read_address_line(image, dpi, address_whitelist(request.prefixes))
                                         : reader.read_comments(image, dpi);
        std::erase_if(words, [](const OcrWord& w) { return w.confidence < OCR_MIN_ADDRESS_CONFIDENCE; });
        if (addresses && request.prefixes.find('O') == std::string::npos)
            for (OcrWord& w : words)
                std::replace(w.text.begin(), w.text.end(), 'O', '0');
        return words;
    };
}

} // namespace

bool page_needs_ocr(const OcrRequest& request, const Words& words, const std::vector<PageRect>& drawn)
{
    if (request.mode != OcrMode::automatic)
        return request.mode == OcrMode::always;
    const Columns columns(request.areas);
    return !has_readable_text(columns, words) && std::any_of(drawn.begin(), drawn.end(), [&](const PageRect& box) {
        return columns.contain(box.x0, box.top);
    });
}

PageText read_page_text(const PdfDocument& document, int index, const OcrRequest& request,
                        std::unique_ptr<OcrReader>& reader)
{
    PageText text;
    const Columns columns(request.areas);
    if (request.mode == OcrMode::automatic) {
        std::vector<PageRect> fills;
        text.words = group_words(read_page_chars(document.context(), document.document(), index, nullptr, &fills));
        if (has_readable_text(columns, text.words)) {
            read_shaped_addresses(document, index, request, reader, text);
            read_shaped_comments(document, index, request, fills, reader, text);
            return text;
        }
    } else {
        text.words = document.page_words(index);
        if (request.mode == OcrMode::never)
            return text;
    }
    // Only a page without readable text is run again for its paths. Glyphs are marks
    // drawn like them: dingbats on such a page, any text when OCR reads every page.
    std::vector<PageRect> drawn;
    std::vector<PageRect> images;
    read_page_chars(document.context(), document.document(), index, &drawn, nullptr, &images);
    const std::size_t drawn_paths = drawn.size();
    const PageTurn turn = add_picture_marks(document, index, request.areas, images, reader, drawn);
    if (!page_needs_ocr(request, text.words, drawn))
        return text;
    if (!reader)
        reader = std::make_unique<OcrReader>();
    // A scan's marks of one character differ by its noise: no shape of theirs is learnt.
    OcrRequest alone = request;
    alone.turn = turn;
    if (drawn.size() != drawn_paths)
        alone.shapes = nullptr;
    OcrPage ocr = read_page_by_ocr(document, index, alone, drawn, *reader);
    std::erase_if(text.words, [&](const Word& w) { return columns.contain(w.x0, w.top); });
    text.words.insert(text.words.end(), std::make_move_iterator(ocr.words.begin()),
                      std::make_move_iterator(ocr.words.end()));
    text.ocr = std::move(ocr.report);
    return text;
}

OcrPage read_page_by_ocr(const PdfDocument& document, int index, const OcrRequest& request,
                         const std::vector<PageRect>& drawn, OcrReader& reader)
{
    OcrPage page;
    page.report.used = true;
    const std::shared_ptr<const ShapeBook> book =
        request.shapes ? request.shapes->book_for(request.first_page + index, sample_reader(request, reader)) : nullptr;
    std::vector<ShapeLine> learnt;
    std::vector<GlyphSample> unread;
    Words comments;
    // Each area is an equal part of the progress: its address lines the first half,
    // its comment windows the second.
    const double part = request.areas.area2 ? 0.5 : 1.0;
    double from = -part;
    std::vector<PageRect> read_columns; // the address columns of the areas before
    for (const ScanArea* area : {&request.areas.area1, request.areas.area2 ? &*request.areas.area2 : nullptr}) {
        if (!area)
            continue;
        from += part;
        const double middle = from + part / 2;
        // Where areas overlap, a line is read once, in the first: read again, the same
        // glyphs would give its address twice and its comment doubled.
        std::vector<PageRect> glyphs = glyph_boxes(drawn, address_column(*area));
        std::erase_if(glyphs, [&](const PageRect& g) {
            return std::any_of(read_columns.begin(), read_columns.end(),
                               [&](const PageRect& c) { return inside(c, (g.x0 + g.x1) / 2, (g.top + g.bottom) / 2); });
        });
        read_columns.push_back(address_column(*area));
        const double address_height = median_height(glyphs);
        if (address_height <= 0)
            continue;
        std::optional<ColumnShapes> address_shapes;
        if (book)
            address_shapes.emplace(document, index, ShapeColumn::addresses, glyph_lines(glyphs), address_height,
                                   book.get(), learnt, unread);
        Words addresses = read_address_lines(document, index, request, glyphs, address_height, reader, page.report,
                                             stretch_of(request, document, index, from, middle),
                                             address_shapes ? &*address_shapes : nullptr);
        std::stable_sort(addresses.begin(), addresses.end(),
                         [](const Word& a, const Word& b) { return a.top < b.top; });
        std::vector<PageRect> comment_glyphs = glyph_boxes(drawn, comment_column(*area));
        const double comment_height = median_height(comment_glyphs);
        const std::vector<PageRect> flat = flat_glyph_boxes(drawn, comment_column(*area));
        comment_glyphs.insert(comment_glyphs.end(), flat.begin(), flat.end());
        std::optional<ColumnShapes> comment_shapes;
        if (book && comment_height > 0)
            comment_shapes.emplace(document, index, ShapeColumn::comments, glyph_lines(comment_glyphs), comment_height,
                                   book.get(), learnt, unread);
        if (comment_height > 0 && !addresses.empty())
            read_comments(document, index, request.turn, *area, addresses, comment_height, comment_glyphs,
                          comment_glyphs, {}, reader, comments,
                          stretch_of(request, document, index, middle, from + part),
                          comment_shapes ? &*comment_shapes : nullptr);
        page.words.insert(page.words.end(), addresses.begin(), addresses.end());
    }
    page.words.insert(page.words.end(), comments.begin(), comments.end());
    if (request.shapes)
        request.shapes->learnt(request.first_page + index, std::move(learnt), std::move(unread));
    return page;
}

} // namespace korvane
