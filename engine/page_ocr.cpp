#include "engine/page_ocr.h"

#include "engine/address_ocr.h"
#include "engine/glyph_lines.h"
#include "engine/ocr_scale.h"
#include "engine/page_chars.h"
#include "engine/page_render.h"
#include "engine/pdf_document.h"
#include "engine/readable_text.h"
#include "engine/utf8.h"

#include <algorithm>

namespace korvane {

namespace {

// Japanese reads best with glyphs taller than an address's, in pixels.
constexpr double COMMENT_PIXELS = 36;
// Comment words read with less confidence are specks and rules, not text.
constexpr int MIN_COMMENT_CONFIDENCE = 30;
// A gap wider than this share of the line height is a space between words; between two
// Japanese characters, whose shapes stand apart in their own em boxes, only a wider one.
constexpr double SPACE_GAP = 0.4;
constexpr double CJK_SPACE_GAP = 0.8;

// Kana, ideographs and full-width forms: the scripts whose characters stand apart.
bool is_cjk(char32_t c)
{
    return (c >= 0x3000 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF)
           || (c >= 0x20000 && c <= 0x3FFFF);
}

// Whether OCR's word `w` stands a space apart from the word before it on its line.
bool spaced_apart(const OcrWord& before, const OcrWord& w)
{
    if (before.line != w.line)
        return false;
    const std::u32string left = utf8_decode(before.text);
    const std::u32string right = utf8_decode(w.text);
    const bool cjk = !left.empty() && !right.empty() && is_cjk(left.back()) && is_cjk(right.front());
    return w.x0 - before.x1 > (cjk ? CJK_SPACE_GAP : SPACE_GAP) * std::max(1, w.bottom - w.top);
}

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

// Rules of a table read as these; a word of nothing else is no text.
bool is_rule_speck(const std::string& text)
{
    return text.find_first_not_of("|!_-~`'\".,:;") == std::string::npos;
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
    const double dpi = ocr_dpi(height, COMMENT_PIXELS);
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
            Word word = ocr_word_to_page(w, clip, dpi);
            if (!(word.top >= band.top && word.top < band.bottom))
                continue;
            word.space_before = i > 0 && spaced_apart(words[i - 1], w);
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
        Words addresses = read_address_lines(document, index, request, glyphs, address_height, reader, page.report);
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

} // namespace korvane
