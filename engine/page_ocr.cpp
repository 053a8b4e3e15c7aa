#include "engine/page_ocr.h"

#include "engine/page_chars.h"
#include "engine/page_render.h"
#include "engine/pdf_document.h"
#include "engine/readable_text.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace korvane {

namespace {

// Tesseract reads addresses best when a capital letter is about this many pixels tall
// (taller digits come out doubled or dropped), and Japanese when its glyphs are taller.
constexpr double ADDRESS_PIXELS = 25;
// An unsure address is read again alone at this height, to confirm it or not.
constexpr double CONFIRMING_PIXELS = 32;
constexpr double COMMENT_PIXELS = 36;
constexpr double MIN_DPI = 100;
constexpr double MAX_DPI = 600;
// Drawn paths of this height (points) may be glyphs; rules and frames are not.
constexpr double MIN_GLYPH_HEIGHT = 1.5;
constexpr double MAX_GLYPH_HEIGHT = 40;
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

// The median height of the paths drawn in the column that may be glyphs; 0 for none.
double glyph_height(const std::vector<PageRect>& drawn, const PageRect& column)
{
    std::vector<double> heights;
    for (const PageRect& box : drawn)
        if (in_rect(column, box.x0, box.top) && box.height() >= MIN_GLYPH_HEIGHT && box.height() <= MAX_GLYPH_HEIGHT)
            heights.push_back(box.height());
    if (heights.empty())
        return 0;
    std::nth_element(heights.begin(), heights.begin() + static_cast<long>(heights.size() / 2), heights.end());
    return heights[heights.size() / 2];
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

// The confidence of a second reading of an unsure address, alone on its line and at
// another resolution; 0 unless it reads the same address.
int confirmed(const PdfDocument& document, int index, const OcrRequest& request, const PageRect& column,
              const Word& word, double height, const std::string& address, OcrReader& reader)
{
    const double margin = word.height() / 2;
    const PageRect clip{column.x0, word.top - margin, column.x1, word.bottom + margin};
    const double dpi = dpi_for(height, CONFIRMING_PIXELS);
    const std::vector<OcrWord> again = reader.read_address_line(render_gray_clip(document, index, dpi, clip), dpi,
                                                                address_whitelist(request.prefixes));
    if (again.size() != 1 || as_address(again[0].text, *request.pattern) != address)
        return 0;
    return again[0].confidence;
}

void read_addresses(const PdfDocument& document, int index, const OcrRequest& request, const ScanArea& area,
                    double height, OcrReader& reader, OcrPage& page, Words& kept)
{
    const PageRect clip = address_column(area);
    const double dpi = dpi_for(height, ADDRESS_PIXELS);
    const GrayImage image = render_gray_clip(document, index, dpi, clip);
    for (const OcrWord& w : reader.read_addresses(image, dpi, address_whitelist(request.prefixes))) {
        const std::optional<std::string> address = as_address(w.text, *request.pattern);
        if (!address)
            continue;
        Word word = to_page(w, clip, dpi);
        const int confidence = w.confidence >= OCR_MIN_ADDRESS_CONFIDENCE
                                   ? w.confidence
                                   : confirmed(document, index, request, clip, word, height, *address, reader);
        const bool sure = confidence >= OCR_MIN_ADDRESS_CONFIDENCE;
        page.report.addresses.push_back({*address, sure ? confidence : w.confidence, sure});
        if (sure) {
            word.text = *address;
            kept.push_back(std::move(word));
        }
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
    read_page_chars(document.context(), document.document(), index, &drawn);
    for (const Word& w : text.words)
        drawn.push_back({w.x0, w.top, w.x1, w.bottom});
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
        const double address_height = glyph_height(drawn, address_column(*area));
        if (address_height <= 0)
            continue;
        Words addresses;
        read_addresses(document, index, request, *area, address_height, reader, page, addresses);
        std::stable_sort(addresses.begin(), addresses.end(),
                         [](const Word& a, const Word& b) { return a.top < b.top; });
        const double comment_height = glyph_height(drawn, comment_column(*area));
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
