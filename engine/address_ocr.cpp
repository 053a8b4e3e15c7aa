#include "engine/address_ocr.h"

#include "engine/address_order.h"
#include "engine/ocr_scale.h"
#include "engine/ocr_slant.h"
#include "engine/page_render.h"
#include "engine/utf8.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numeric>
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
// hairlines of stroke fonts read better thickened.
constexpr AddressView ADDRESS_VIEWS[] = {{25, false}, {32, false}, {20, false}, {40, false}, {25, true}};
// The confidence that one of two agreeing readings of a slanted line must reach.
constexpr int MIN_SLANTED_AGREEMENT_CONFIDENCE = 30;
// The readings of a slanted line that, agreeing, are sure however unsure each one is.
constexpr std::size_t SLANTED_AGREEMENT = 3;
// Room around an address line, in line heights, so that Tesseract sees its edges.
constexpr double LINE_MARGIN = 0.5;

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

// The lines of an address column, drawn once in each view that one of them is read in:
// a page of a CAD drawing can take long to draw, even clipped to a small part.
class ColumnViews final {
public:
    ColumnViews(const PdfDocument& document, int index, PageTurn turn, const std::vector<GlyphLine>& lines,
                double height)
        : document_(document)
        , index_(index)
        , turn_(turn)
        , height_(height)
    {
        for (const GlyphLine& line : lines) {
            const PageRect clip = line_clip(line);
            if (area_.x1 <= area_.x0) {
                area_ = clip;
            } else {
                area_ = around(area_, clip);
            }
        }
    }

    double dpi(std::size_t view) const { return ocr_dpi(height_, ADDRESS_VIEWS[view].pixels); }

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
                                     {origin_x / scale, origin_y / scale, area_.x1, area_.bottom},
                                     ocr_min_line_pixels(height_, dpi(view)), turn_);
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
    PageTurn turn_;
    double height_;
    PageRect area_{0, 0, 0, 0};
    std::array<View, std::size(ADDRESS_VIEWS)> views_;
};

AddressLineReading read_line(const OcrRequest& request, const GlyphLine& line, std::size_t view, ColumnViews& views,
                             OcrReader& reader)
{
    const double dpi = views.dpi(view);
    auto [clip, image] = views.line_image(line, view);
    keep_only_glyphs(image, clip, dpi, line.glyphs);
    if (ADDRESS_VIEWS[view].thickened)
        thicken_strokes(image);
    // Tesseract misreads slanted digits (8 as 6, B as 6): they are read stood upright.
    const double slant = stroke_slant(image);
    const auto [upright, shear] = sheared(image, slant);
    std::vector<OcrWord> words = reader.read_address_line(upright, dpi, address_whitelist(request.prefixes));
    shear.map_back(words);
    AddressLineReading out;
    out.slanted = slant != 0;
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
    out.word = ocr_word_to_page(words[0], clip, dpi);
    return out;
}

// Drops the kept addresses (`kept`, top down, with their entries `reported` in the
// report) that break the order their column runs in: however sure OCR was, a digit misread
// as another reads as an address, and only its neighbours show it. The entry stays in the
// report as not kept.
void drop_out_of_order(Words& kept, const std::vector<std::size_t>& reported, OcrReport& report)
{
    std::vector<std::size_t> order(kept.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return kept[a].top < kept[b].top; });
    std::vector<std::string> column;
    for (const std::size_t i : order)
        column.push_back(kept[i].text);
    const std::vector<bool> suspect = out_of_order(column);
    std::vector<bool> dropped(kept.size(), false);
    for (std::size_t k = 0; k < order.size(); ++k)
        if (suspect[k]) {
            dropped[order[k]] = true;
            report.addresses[reported[order[k]]].kept = false;
        }
    std::size_t i = 0;
    std::erase_if(kept, [&](const Word&) { return dropped[i++]; });
}

} // namespace

Words read_address_lines(const PdfDocument& document, int index, const OcrRequest& request,
                         const std::vector<PageRect>& glyphs, double height, OcrReader& reader, OcrReport& report,
                         const PiecesDone& line_read, ColumnShapes* shapes)
{
    Words kept;
    std::vector<std::size_t> reported; // each kept address's entry in the report
    const std::vector<GlyphLine> lines = glyph_lines(glyphs);
    ColumnViews views(document, index, request.turn, lines, height);
    for (std::size_t done = 0; done < lines.size(); ++done) {
        if (line_read)
            line_read(done, lines.size());
        const GlyphLine& line = lines[done];
        std::vector<PageRect> cells;
        std::vector<GlyphShape> line_shapes;
        if (shapes) {
            cells = glyph_column_boxes(line);
            line_shapes = shapes->shapes(cells);
            if (const std::optional<ShapeReading> known = shapes->read(cells, line_shapes)) {
                std::string text = utf8_encode(known->text);
                if (request.pattern->matches(text)) {
                    reported.push_back(report.addresses.size());
                    report.addresses.push_back({text, known->confidence, true});
                    kept.push_back({std::move(text), line.box.x0, line.box.x1, line.box.top, line.box.bottom});
                    continue;
                }
            }
        }
        std::vector<AddressLineReading> readings;
        std::optional<AddressLineReading> sure;
        for (std::size_t view = 0; view < std::size(ADDRESS_VIEWS); ++view) {
            // Told again before each further view, so that a stopped run stops before it.
            if (line_read && view > 0)
                line_read(done, lines.size());
            readings.push_back(read_line(request, line, view, views, reader));
            if ((sure = sure_address_reading(readings)))
                break;
        }
        if (sure) {
            if (shapes) {
                const std::u32string text = utf8_decode(*sure->address);
                shapes->learn(cells, line_shapes, text, std::vector<bool>(text.size(), false), sure->confidence);
            }
            reported.push_back(report.addresses.size());
            report.addresses.push_back({*sure->address, sure->confidence, true});
            sure->word.text = *sure->address;
            kept.push_back(std::move(sure->word));
            continue;
        }
        const auto best = std::max_element(readings.begin(), readings.end(),
                                           [](const auto& a, const auto& b) { return a.confidence < b.confidence; });
        report.addresses.push_back({best->address.value_or(best->text), best->confidence, false});
    }
    drop_out_of_order(kept, reported, report);
    return kept;
}

std::optional<AddressLineReading> sure_address_reading(const std::vector<AddressLineReading>& readings)
{
    const AddressLineReading& last = readings.back();
    if (!last.address)
        return std::nullopt;
    if (last.confidence >= OCR_MIN_ADDRESS_CONFIDENCE && !last.slanted)
        return last;
    AddressLineReading agreed = last;
    std::size_t agreeing = 1;
    for (std::size_t i = 0; i + 1 < readings.size(); ++i)
        if (readings[i].address == last.address) {
            ++agreeing;
            agreed.confidence = std::max(agreed.confidence, readings[i].confidence);
        }
    if (agreeing >= 2
        && (!last.slanted || agreed.confidence >= MIN_SLANTED_AGREEMENT_CONFIDENCE || agreeing >= SLANTED_AGREEMENT))
        return agreed;
    return std::nullopt;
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
