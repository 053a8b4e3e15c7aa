#include "engine/page_ocr.h"

#include "engine/glyph_lines.h"
#include "engine/page_chars.h"
#include "engine/page_render.h"
#include "engine/pdf_document.h"
#include "engine/readable_text.h"
#include "engine/utf8.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>

namespace korvane {

namespace {

// How an address line is drawn for one reading: its capital height in pixels, and
// whether its strokes are thickened.
struct AddressView {
    double pixels;
    bool thickened;
};
// The views an address line is read in, in turn until one reading is sure or two agree:
// Tesseract reads addresses best at about 25 pixels (taller digits come out doubled or
// dropped), a glyph it misreads at one size it mostly reads right at another, and the
// hairlines of stroke fonts read better thickened. Japanese wants taller glyphs.
constexpr AddressView ADDRESS_VIEWS[] = {{25, false}, {32, false}, {20, false}, {40, false}, {25, true}};
constexpr double COMMENT_PIXELS = 36;
// Room around an address line, in line heights, so that Tesseract sees its edges.
constexpr double LINE_MARGIN = 0.5;
constexpr double MIN_DPI = 100;
constexpr double MAX_DPI = 600;
// Comment words read with less confidence are specks and rules, not text.
constexpr int MIN_COMMENT_CONFIDENCE = 30;
// A gap wider than this share of the line height is a space between words.
constexpr double SPACE_GAP = 0.4;

bool in_rect(const PageRect& r, double x, double y)
{
    return r.x0 < x && x < r.x1 && r.top < y && y < r.bottom;
}

PageRect address_column(const ScanArea& a)
{
    return {a.addr_min, a.y_min, a.addr_max, a.y_max};
}

PageRect comment_column(const ScanArea& a)
{
    return {a.comm_min, a.y_min, a.comm_max, a.y_max};
}

double dpi_for(double glyph_height, double pixels)
{
    return std::clamp(72 * pixels / glyph_height, MIN_DPI, MAX_DPI);
}

Word to_page(const OcrWord& w, const PageRect& clip, double dpi)
{
    const double scale = 72 / dpi;
    Word word;
    word.text = w.text;
    word.x0 = clip.x0 + w.x0 * scale;
    word.x1 = clip.x0 + w.x1 * scale;
    word.top = clip.top + w.top * scale;
    word.bottom = clip.top + w.bottom * scale;
    return word;
}

// Rules of a table read as these; a word of nothing else is no text.
bool is_rule_speck(const std::string& text)
{
    return text.find_first_not_of("|!_-~`'\".,:;") == std::string::npos;
}

// The address a word reads as: itself, or with the letter O after its first letters read
// as the digit 0. Tesseract tells a run of zeros apart only when it may read them as
// O, so the whitelist lets it.
std::optional<std::string> as_address(const std::string& text, const DevicePattern& pattern)
{
    if (pattern.matches(text))
        return text;
    for (std::size_t from = 1; from < text.size(); ++from) {
        std::string digits = text;
        std::replace(digits.begin() + static_cast<long>(from), digits.end(), 'O', '0');
        if (digits != text && pattern.matches(digits))
            return digits;
    }
    return std::nullopt;
}

// One reading of an address line.
struct LineReading {
    std::string text; // as read, its words joined
    int confidence = 0; // the least of its words'
    std::optional<std::string> address; // when it reads as one address of as many glyphs as drawn
    Word word;
};

// The lines of an address column, drawn once in each view that one of them is read in:
// a page of a CAD drawing can take long to draw, even clipped to a small part.
class ColumnViews final {
public:
    ColumnViews(const PdfDocument& document, int index, const std::vector<GlyphLine>& lines, double height)
        : document_(document)
        , index_(index)
        , height_(height)
    {
        for (const GlyphLine& line : lines) {
            const PageRect clip = line_clip(line);
            if (area_.x1 <= area_.x0) {
                area_ = clip;
            } else {
                area_ = {std::min(area_.x0, clip.x0), std::min(area_.top, clip.top), std::max(area_.x1, clip.x1),
                         std::max(area_.bottom, clip.bottom)};
            }
        }
    }

    double dpi(std::size_t view) const { return dpi_for(height_, ADDRESS_VIEWS[view].pixels); }

    PageRect line_clip(const GlyphLine& line) const
    {
        const double margin = height_ * LINE_MARGIN;
        return {line.box.x0 - margin, line.box.top - margin, line.box.x1 + margin, line.box.bottom + margin};
    }

    // The line's clip in ADDRESS_VIEWS[view], its corners moved onto pixels, and its image.
    std::pair<PageRect, GrayImage> line_image(const GlyphLine& line, std::size_t view)
    {
        const double scale = dpi(view) / 72;
        auto& [origin_x, origin_y, whole] = views_[view];
        if (!whole) {
            // The area's corner on a pixel (within the page), so that its pixels and page
            // points line up.
            origin_x = std::max(0.0, std::floor(area_.x0 * scale));
            origin_y = std::max(0.0, std::floor(area_.top * scale));
            whole = render_gray_clip(document_, index_, dpi(view),
                                     {origin_x / scale, origin_y / scale, area_.x1, area_.bottom});
        }
        const PageRect clip = line_clip(line);
        const int x0 = std::clamp(static_cast<int>(std::floor(clip.x0 * scale - origin_x)), 0, whole->width);
        const int y0 = std::clamp(static_cast<int>(std::floor(clip.top * scale - origin_y)), 0, whole->height);
        const int x1 = std::clamp(static_cast<int>(std::ceil(clip.x1 * scale - origin_x)), x0, whole->width);
        const int y1 = std::clamp(static_cast<int>(std::ceil(clip.bottom * scale - origin_y)), y0, whole->height);
        GrayImage image{x1 - x0, y1 - y0, {}};
        image.pixels.reserve(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
        for (int y = y0; y < y1; ++y) {
            const auto row = whole->pixels.begin() + static_cast<long>(y) * whole->width;
            image.pixels.insert(image.pixels.end(), row + x0, row + x1);
        }
        return {{(origin_x + x0) / scale, (origin_y + y0) / scale, (origin_x + x1) / scale, (origin_y + y1) / scale},
                std::move(image)};
    }

private:
    struct View {
        double origin_x = 0; // pixels
        double origin_y = 0;
        std::optional<GrayImage> image;
    };
    const PdfDocument& document_;
    int index_;
    double height_;
    PageRect area_{0, 0, 0, 0};
    std::array<View, std::size(ADDRESS_VIEWS)> views_;
};

LineReading read_line(const OcrRequest& request, const GlyphLine& line, std::size_t view, ColumnViews& views,
                      OcrReader& reader)
{
    const double dpi = views.dpi(view);
    auto [clip, image] = views.line_image(line, view);
    keep_only_glyphs(image, clip, dpi, line.glyphs);
    if (ADDRESS_VIEWS[view].thickened)
        thicken_strokes(image);
    const std::vector<OcrWord> words = reader.read_address_line(image, dpi, address_whitelist(request.prefixes));
    LineReading out;
    out.confidence = words.empty() ? 0 : 100;
    for (const OcrWord& w : words) {
        out.text += w.text;
        out.confidence = std::min(out.confidence, w.confidence);
    }
    if (words.size() != 1)
        return out;
    // A glyph read twice or not at all still makes an address more often than not, so
    // the characters must match the glyphs drawn.
    out.address = as_address(out.text, *request.pattern);
    if (out.address && out.address->size() != glyph_columns(line))
        out.address.reset();
    out.word = to_page(words[0], clip, dpi);
    return out;
}

// The address of a line when a reading is sure of it or two readings agree on it.
std::optional<LineReading> sure_reading(const std::vector<LineReading>& readings)
{
    const LineReading& last = readings.back();
    if (!last.address)
        return std::nullopt;
    if (last.confidence >= OCR_MIN_ADDRESS_CONFIDENCE)
        return last;
    for (std::size_t i = 0; i + 1 < readings.size(); ++i)
        if (readings[i].address == last.address) {
            LineReading agreed = last;
            agreed.confidence = std::max(last.confidence, readings[i].confidence);
            return agreed;
        }
    return std::nullopt;
}

// Reads each line of glyphs in an address column; keeps the sure addresses and reports
// every line, the unsure ones with their best reading.
void read_addresses(const PdfDocument& document, int index, const OcrRequest& request,
                    const std::vector<PageRect>& glyphs, double height, OcrReader& reader, OcrPage& page, Words& kept)
{
    const std::vector<GlyphLine> lines = glyph_lines(glyphs);
    ColumnViews views(document, index, lines, height);
    for (const GlyphLine& line : lines) {
        std::vector<LineReading> readings;
        std::optional<LineReading> sure;
        for (std::size_t view = 0; view < std::size(ADDRESS_VIEWS); ++view) {
            readings.push_back(read_line(request, line, view, views, reader));
            if ((sure = sure_reading(readings)))
                break;
        }
        if (sure) {
            page.report.addresses.push_back({*sure->address, sure->confidence, true});
            sure->word.text = *sure->address;
            kept.push_back(std::move(sure->word));
            continue;
        }
        const auto best = std::max_element(readings.begin(), readings.end(),
                                           [](const auto& a, const auto& b) { return a.confidence < b.confidence; });
        page.report.addresses.push_back({best->address.value_or(best->text), best->confidence, false});
    }
}

// The comment windows of the addresses, joined where they overlap, top down.
std::vector<PageRect> comment_bands(const ScanArea& area, const Words& addresses)
{
    std::vector<PageRect> bands;
    for (const Word& a : addresses) {
        const double top = std::max(area.y_min, a.top - area.y_tol_up);
        const double bottom = std::min(area.y_max, a.top + area.y_tol);
        if (!bands.empty() && top <= bands.back().bottom)
            bands.back().bottom = std::max(bands.back().bottom, bottom);
        else
            bands.push_back({area.comm_min, top, area.comm_max, bottom});
    }
    return bands;
}

void read_comments(const PdfDocument& document, int index, const ScanArea& area, const Words& addresses, double height,
                   OcrReader& reader, Words& out)
{
    const double dpi = dpi_for(height, COMMENT_PIXELS);
    const PageSize size = document.page_size(index);
    for (const PageRect& band : comment_bands(area, addresses)) {
        // A word starting in the band runs on to its right and below it.
        const PageRect clip{band.x0, band.top, std::min(size.width, band.x1 + (band.x1 - band.x0) / 2),
                            std::min(size.height, band.bottom + 2 * height)};
        const GrayImage image = render_gray_clip(document, index, dpi, clip);
        const std::vector<OcrWord> words = reader.read_comments(image, dpi);
        for (std::size_t i = 0; i < words.size(); ++i) {
            const OcrWord& w = words[i];
            if (w.confidence < MIN_COMMENT_CONFIDENCE || is_rule_speck(w.text))
                continue;
            Word word = to_page(w, clip, dpi);
            if (!(word.top >= band.top && word.top < band.bottom))
                continue;
            const OcrWord* before = i > 0 ? &words[i - 1] : nullptr;
            word.space_before =
                before && before->line == w.line && w.x0 - before->x1 > SPACE_GAP * std::max(1, w.bottom - w.top);
            out.push_back(std::move(word));
        }
    }
}

// The address and comment columns of every scan area.
class Columns final {
public:
    explicit Columns(const ScanAreas& areas)
    {
        for (const ScanArea* area : {&areas.area1, areas.area2 ? &*areas.area2 : nullptr})
            if (area) {
                rects_.push_back(address_column(*area));
                rects_.push_back(comment_column(*area));
            }
    }

    bool contain(double x, double y) const
    {
        return std::any_of(rects_.begin(), rects_.end(), [&](const PageRect& c) { return in_rect(c, x, y); });
    }

private:
    std::vector<PageRect> rects_;
};

bool has_readable_word(const Columns& columns, const Words& words)
{
    return std::any_of(words.begin(), words.end(),
                       [&](const Word& w) { return columns.contain(w.x0, w.top) && is_readable_text(w.text); });
}

} // namespace

bool page_needs_ocr(const OcrRequest& request, const Words& words, const std::vector<PageRect>& drawn)
{
    if (request.mode != OcrMode::automatic)
        return request.mode == OcrMode::always;
    const Columns columns(request.areas);
    return !has_readable_word(columns, words) && std::any_of(drawn.begin(), drawn.end(), [&](const PageRect& box) {
        return columns.contain(box.x0, box.top);
    });
}

PageText read_page_text(const PdfDocument& document, int index, const OcrRequest& request,
                        std::unique_ptr<OcrReader>& reader)
{
    PageText text;
    text.words = document.page_words(index);
    const Columns columns(request.areas);
    if (request.mode == OcrMode::never
        || (request.mode == OcrMode::automatic && has_readable_word(columns, text.words)))
        return text;
    // Only a page without readable text is run again for its paths. Glyphs are marks
    // drawn like them: dingbats on such a page, any text when OCR reads every page.
    std::vector<PageRect> drawn;
    for (const PageChar& c : read_page_chars(document.context(), document.document(), index, &drawn))
        if (!is_blank(c.c))
            drawn.push_back({c.x0, c.top, c.x1, c.bottom});
    if (!page_needs_ocr(request, text.words, drawn))
        return text;
    if (!reader)
        reader = std::make_unique<OcrReader>();
    OcrPage ocr = read_page_by_ocr(document, index, request, drawn, *reader);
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
    Words comments;
    for (const ScanArea* area : {&request.areas.area1, request.areas.area2 ? &*request.areas.area2 : nullptr}) {
        if (!area)
            continue;
        const std::vector<PageRect> glyphs = glyph_boxes(drawn, address_column(*area));
        const double address_height = median_height(glyphs);
        if (address_height <= 0)
            continue;
        Words addresses;
        read_addresses(document, index, request, glyphs, address_height, reader, page, addresses);
        std::stable_sort(addresses.begin(), addresses.end(),
                         [](const Word& a, const Word& b) { return a.top < b.top; });
        const double comment_height = median_height(glyph_boxes(drawn, comment_column(*area)));
        if (comment_height > 0 && !addresses.empty())
            read_comments(document, index, *area, addresses, comment_height, reader, comments);
        page.words.insert(page.words.end(), addresses.begin(), addresses.end());
    }
    page.words.insert(page.words.end(), comments.begin(), comments.end());
    return page;
}

std::string address_whitelist(std::string_view prefixes)
{
    std::string chars = "0123456789ABCDEFO";
    for (const char c : prefixes) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) && chars.find(c) == std::string::npos)
            chars += c;
    }
    return chars;
}

} // namespace korvane
