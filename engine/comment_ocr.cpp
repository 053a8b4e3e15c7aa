#include "engine/comment_ocr.h"

#include "engine/glyph_lines.h"
#include "engine/glyph_shapes.h"
#include "engine/ocr_scale.h"
#include "engine/ocr_slant.h"
#include "engine/ocr_spacing.h"
#include "engine/page_render.h"
#include "engine/pdf_document.h"
#include "engine/utf8.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>

namespace korvane {

namespace {

// Japanese reads best with glyphs taller than an address's, in pixels, and no one size
// reads every font's kanji: a comment window read less surely than this at the first
// size is read at the second, and then by the script's model in the first view, the
// surest reading kept. Glyphs of CAD stroke fonts, drawn as hairlines, also smaller,
// their strokes thickened twice as much as a regular font's.
constexpr std::array<double, 2> COMMENT_PIXELS = {36, 44};
constexpr double SURE_COMMENT_CONFIDENCE = 90;
constexpr double STROKED_COMMENT_PIXELS = 24;
constexpr double STROKED_COMMENT_LINE = 2;
// Glyphs whose dark pixels grow to more than this many times as many when their strokes
// are drawn as thick as a regular font's are hairlines.
constexpr double HAIRLINE_GROWTH = 1.5;
// Comment words read with less confidence are specks and rules, not text, unless a
// glyph lies under them: Tesseract is unsure of many a Japanese word that it reads right.
constexpr int MIN_COMMENT_CONFIDENCE = 30;
// A gap wider than this share of the line height is a space between words; between two
// Japanese characters, whose shapes stand apart in their own em boxes, only a wider one.
constexpr double SPACE_GAP = 0.4;
constexpr double CJK_SPACE_GAP = 0.8;
// A comment line's lean sharpens its columns less than a line of addresses' does: KiCad's
// italic leans an eighth, and sheared upright its glyphs sharpen by about 1.15.
constexpr double COMMENT_SLANT_SHARPENING = 1.1;
// The glyphs of one script in a column lean apart from it when by this much or more, told
// by this many of them at least.
constexpr double SCRIPT_LEAN_APART = 0.1;
constexpr std::size_t SCRIPT_LEAN_GLYPHS = 6;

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

// Rules of a table read as these; a word of nothing else is no text.
bool is_rule_speck(const std::string& text)
{
    return text.find_first_not_of("|!_-~`'\".,:;") == std::string::npos;
}

// Whether the middle of one of the glyphs lies inside the word's box.
bool holds_glyph(const Word& word, const std::vector<PageRect>& glyphs)
{
    return std::any_of(glyphs.begin(), glyphs.end(), [&](const PageRect& g) {
        return inside({word.x0, word.top, word.x1, word.bottom}, (g.x0 + g.x1) / 2, (g.top + g.bottom) / 2);
    });
}

// The words of a comment line read by its glyphs' shapes: each glyph (`cells`, left to
// right) its character of the reading, the characters with no blank between them one
// word, each word as tall as the line, as OCR's are.
Words shape_words(const std::vector<PageRect>& cells, const ShapeReading& reading)
{
    double top = cells.front().top;
    double bottom = cells.front().bottom;
    for (const PageRect& c : cells) {
        top = std::min(top, c.top);
        bottom = std::max(bottom, c.bottom);
    }
    Words words;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        std::string character = utf8_encode(std::u32string(1, reading.text[i]));
        if (words.empty() || reading.spaced[i]) {
            words.push_back({std::move(character), cells[i].x0, cells[i].x1, top, bottom, !words.empty()});
            continue;
        }
        words.back().text += character;
        words.back().x1 = cells[i].x1;
    }
    return words;
}

// Whether a blank stands before each character of the words of one line (the first's
// is the first word's own).
std::vector<bool> blanks_before(std::span<const Word> words)
{
    std::vector<bool> spaced;
    for (const Word& w : words) {
        const std::size_t count = utf8_decode(w.text).size();
        for (std::size_t i = 0; i < count; ++i)
            spaced.push_back(i == 0 && w.space_before);
    }
    return spaced;
}

std::size_t dark_pixels(const GrayImage& image)
{
    constexpr std::uint8_t MID_GREY = 128;
    return static_cast<std::size_t>(
        std::count_if(image.pixels.begin(), image.pixels.end(), [](std::uint8_t p) { return p < MID_GREY; }));
}

// How the comment windows are read by OCR: drawn at a resolution, with the thinnest
// stroke, read with a model, and whether only where the views before leave them unsure.
struct CommentView {
    double dpi;
    double min_line_pixels;
    CommentModel model = CommentModel::language;
    bool when_unsure = false;
    double slant = 0; // of the column's glyphs, stood upright for OCR
};

// The views for glyphs `height` points tall: a size of COMMENT_PIXELS each, then the
// first of them again in the script's model, the first window `sample` telling whether
// the glyphs are drawn as hairlines (thickening them to a regular font's stroke adds much
// ink): hairlines are read in a view of their own first, since no regular view reads
// every glyph of a stroke font.
std::vector<CommentView> comment_views(const PdfDocument& document, int index, PageTurn turn, const PageRect& sample,
                                       double height)
{
    std::vector<CommentView> views;
    for (const double pixels : COMMENT_PIXELS) {
        const double dpi = ocr_dpi(height, pixels);
        views.push_back({dpi, ocr_min_line_pixels(height, dpi), CommentModel::language, !views.empty()});
    }
    const CommentView& regular = views.front();
    const GrayImage thin_image = render_gray_clip(document, index, regular.dpi, sample, 0, turn);
    const std::size_t thin = dark_pixels(thin_image);
    const GrayImage thickened = render_gray_clip(document, index, regular.dpi, sample, regular.min_line_pixels, turn);
    if (static_cast<double>(dark_pixels(thickened)) > HAIRLINE_GROWTH * static_cast<double>(thin)) {
        const double stroked = ocr_dpi(height, STROKED_COMMENT_PIXELS);
        views.insert(views.begin(), {stroked, STROKED_COMMENT_LINE * ocr_min_line_pixels(height, stroked)});
    }
    CommentView script = views.front();
    script.model = CommentModel::script;
    script.when_unsure = true;
    views.push_back(script);
    // A column's text is set in one font: slanted (oblique, italic CAD fonts), it reads
    // as other characters, and is read stood upright. Its lean shows on its strokes as
    // drawn, which thickening blurs.
    const double slant = stroke_slant(thin_image, COMMENT_SLANT_SHARPENING);
    for (CommentView& view : views)
        view.slant = slant;
    return views;
}

// What OCR read in one comment window in one view: the words kept, OCR's line of each,
// and the least and the mean of their confidences (weighted by characters).
struct WindowReading {
    Words words;
    std::vector<int> lines;
    std::vector<int> confidences; // of each word
    int lowest = 100;
    double mean = 0;
};

// Whether OCR read the words of `lines` (OCR's line of each) on one line.
bool one_line(const std::vector<int>& lines)
{
    return !lines.empty() && std::all_of(lines.begin(), lines.end(), [&](int line) { return line == lines.front(); });
}

// Reads the comment window `band` in `view`; see read_comments.
WindowReading read_window(const PdfDocument& document, int index, PageTurn turn, const PageRect& band, double height,
                          const CommentView& view, const std::vector<PageRect>& glyphs, bool holds_glyphs,
                          OcrReader& reader, const std::vector<PageRect>* only = nullptr)
{
    const PageSize size = document.page_size(index);
    WindowReading out;
    double weighted = 0;
    std::size_t chars = 0;
    // Tesseract now and then finds no line at all in a window that holds glyphs, and
    // finds it when the window starts a little lower, nearer the glyphs' tops.
    for (const double lower : {0.0, height / 4}) {
        if (!out.lines.empty() || (lower > 0 && !holds_glyphs))
            break;
        // A word starting in the band runs on to its right and below it.
        const PageRect clip{band.x0, band.top + lower, std::min(size.width, band.x1 + (band.x1 - band.x0) / 2),
                            std::min(size.height, band.bottom + 2 * height)};
        GrayImage image = render_gray_clip(document, index, view.dpi, clip, view.min_line_pixels, turn);
        // The clip's foot holds the tops of the next row's glyphs, cut, which OCR reads as
        // other characters and lets spoil the line above.
        std::vector<PageRect> below;
        std::copy_if(glyphs.begin(), glyphs.end(), std::back_inserter(below),
                     [&](const PageRect& g) { return g.top >= band.bottom && g.top < clip.bottom; });
        whiten_glyphs(image, clip, view.dpi, below);
        if (only)
            keep_only_glyphs(image, clip, view.dpi, *only);
        const auto [upright, shear] = sheared(image, view.slant);
        std::vector<OcrWord> words = reader.read_comments(upright, view.dpi, view.model);
        shear.map_back(words);
        for (std::size_t i = 0; i < words.size(); ++i) {
            const OcrWord& w = words[i];
            if (is_rule_speck(w.text))
                continue;
            Word word = ocr_word_to_page(w, clip, view.dpi);
            if (w.confidence < MIN_COMMENT_CONFIDENCE && !holds_glyph(word, glyphs))
                continue;
            // The clip runs on past the column for the words that start in it; a word that
            // starts beyond it is another column's (the next area's addresses), not a comment.
            if (!(word.top >= band.top && word.top < band.bottom && band.x0 < word.x0 && word.x0 < band.x1))
                continue;
            word.space_before = i > 0 && spaced_apart(words[i - 1], w);
            const std::size_t count = utf8_decode(word.text).size();
            weighted += static_cast<double>(w.confidence) * static_cast<double>(count);
            chars += count;
            out.words.push_back(std::move(word));
            out.lines.push_back(w.line);
            out.confidences.push_back(w.confidence);
            out.lowest = std::min(out.lowest, w.confidence);
        }
    }
    out.mean = chars > 0 ? weighted / static_cast<double>(chars) : 0;
    std::vector<int> confidences;
    for (const std::size_t i : join_split_lines(out.words, out.lines))
        confidences.push_back(out.confidences[i]);
    out.confidences = std::move(confidences);
    return out;
}

// The glyphs of a line (of `ink`, within `band`) whose middles lie before OCR's words of it
// (left to right), and those after them, each stretch kept where it holds a glyph at least
// half as tall as the words: Tesseract now and then leaves out the glyphs at an end of a
// line ("表示灯" of "表示灯 緑"), and reads them when they are drawn alone.
std::vector<std::vector<PageRect>> glyphs_left_out(const Words& words, const std::vector<PageRect>& ink,
                                                   const PageRect& band)
{
    double top = words.front().top;
    double bottom = words.front().bottom;
    for (const Word& w : words) {
        top = std::min(top, w.top);
        bottom = std::max(bottom, w.bottom);
    }
    std::vector<PageRect> before;
    std::vector<PageRect> after;
    for (const PageRect& g : ink) {
        const double x = (g.x0 + g.x1) / 2;
        const double y = (g.top + g.bottom) / 2;
        if (y < top || y > bottom || x < band.x0 || x > band.x1)
            continue;
        if (x < words.front().x0)
            before.push_back(g);
        else if (x > words.back().x1)
            after.push_back(g);
    }
    std::vector<std::vector<PageRect>> out;
    for (std::vector<PageRect>* stretch : {&before, &after})
        if (std::any_of(stretch->begin(), stretch->end(),
                        [&](const PageRect& g) { return 2 * g.height() >= bottom - top; }))
            out.push_back(std::move(*stretch));
    return out;
}

// Reads the glyphs `left_out` of a window's reading `best` of one line drawn alone, and adds
// the words read there that no word of `best` holds, in their place: of the views
// (`views`), the first whose words match those glyphs, else the first that read any.
void read_left_out(const PdfDocument& document, int index, PageTurn turn, const PageRect& band,
                   const std::vector<PageRect>& left_out, double height, const std::vector<CommentView>& views,
                   const std::vector<PageRect>& glyphs, OcrReader& reader, WindowReading& best)
{
    PageRect stretch = left_out.front();
    for (const PageRect& g : left_out)
        stretch = around(stretch, g);
    const PageRect part{std::max(band.x0, stretch.x0 - height), band.top, std::min(band.x1, stretch.x1 + height),
                        band.bottom};
    // The words of a reading of the part that are new, and their confidences.
    const auto new_words = [&](const WindowReading& alone) {
        std::pair<Words, std::vector<int>> out;
        for (std::size_t i = 0; i < alone.words.size(); ++i) {
            const Word& w = alone.words[i];
            const double middle = (w.x0 + w.x1) / 2;
            const bool read_already = std::any_of(best.words.begin(), best.words.end(),
                                                  [&](const Word& b) { return b.x0 <= middle && middle <= b.x1; });
            if (!read_already && w.bottom >= stretch.top && w.top <= stretch.bottom) {
                out.first.push_back(w);
                out.second.push_back(alone.confidences[i]);
            }
        }
        return out;
    };
    std::optional<std::pair<Words, std::vector<int>>> taken;
    for (const CommentView& view : views) {
        auto read = new_words(read_window(document, index, turn, part, height, view, glyphs, true, reader, &left_out));
        if (read.first.empty())
            continue;
        const bool matches = matches_glyphs(read.first, left_out, {}, {}, view.slant);
        if (matches || !taken)
            taken = std::move(read);
        if (matches)
            break;
    }
    if (!taken)
        return;
    const int line = best.lines.front();
    for (std::size_t i = 0; i < taken->first.size(); ++i) {
        // As tall as the line, as OCR's words of a line are, so that it keeps its place.
        Word w = taken->first[i];
        w.top = best.words.front().top;
        w.bottom = best.words.front().bottom;
        const auto at = std::find_if(best.words.begin(), best.words.end(), [&](const Word& b) { return b.x0 > w.x0; });
        const auto k = at - best.words.begin();
        best.words.insert(at, w);
        best.lines.insert(best.lines.begin() + k, line);
        best.confidences.insert(best.confidences.begin() + k, taken->second[i]);
        best.lowest = std::min(best.lowest, taken->second[i]);
    }
}

// A comment window's reading, and whether its characters match the glyphs under it.
struct BandReading {
    WindowReading reading;
    bool whole = false;
};

// Reads the comment window `band` in each view until one is sure, and keeps the surest
// reading, one whose characters match the line's glyphs before one that does not; in a
// window of one line, each glyph is the character that the views read surest, and glyphs
// left out at an end of the line are read by themselves. `before_view` is told before
// every view but the first.
BandReading read_band(const PdfDocument& document, int index, PageTurn turn, const PageRect& band, double height,
                      const std::vector<CommentView>& views, const std::vector<PageRect>& glyphs,
                      const std::vector<PageRect>& ink, const Words& copied, bool holds_glyphs, OcrReader& reader,
                      const std::function<void()>& before_view)
{
    std::vector<WindowReading> readings;
    std::size_t surest = 0;
    for (std::size_t v = 0; v < views.size(); ++v) {
        if (views[v].when_unsure && !readings.empty() && readings[surest].mean >= SURE_COMMENT_CONFIDENCE)
            break;
        // Told again before each further view, so that a run stopped meanwhile stops
        // before the next recognition, not after the window's last.
        if (v > 0)
            before_view();
        readings.push_back(read_window(document, index, turn, band, height, views[v], glyphs, holds_glyphs, reader));
        if (readings.back().mean > readings[surest].mean)
            surest = readings.size() - 1;
    }
    // A reading that dropped or doubled a glyph may be surer than one that read the
    // line whole: of a window of one line, a reading whose characters match the glyphs
    // drawn under any of the readings comes first, the surest of them.
    std::pair<double, double> over{std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()};
    for (const WindowReading& r : readings)
        for (const Word& w : r.words)
            over = {std::min(over.first, w.x0), std::max(over.second, w.x1)};
    std::vector<bool> whole;
    for (const WindowReading& r : readings)
        whole.push_back(one_line(r.lines) && matches_glyphs(r.words, ink, copied, over, views.front().slant));
    for (std::size_t v = 0; v < readings.size(); ++v)
        if (whole[v] > whole[surest] || (whole[v] == whole[surest] && readings[v].mean > readings[surest].mean))
            surest = v;
    BandReading out{std::move(readings[surest]), whole[surest]};
    WindowReading& best = out.reading;
    // In a window of one line each glyph is what the views read surest.
    if (one_line(best.lines)) {
        std::vector<LineReading> others;
        for (std::size_t v = 0; v < readings.size(); ++v)
            if (v != surest && one_line(readings[v].lines))
                others.push_back({readings[v].words, readings[v].confidences});
        vote_by_glyphs(best.words, best.confidences, others, ink, copied, views.front().slant);
        // Glyphs left out at an end of the line are read by themselves.
        for (const std::vector<PageRect>& left_out : glyphs_left_out(best.words, ink, band))
            read_left_out(document, index, turn, band, left_out, height, views, glyphs, reader, best);
    }
    return out;
}

// Latin letters and digits: what an italic face slants where the Japanese face beside it
// has no italic.
bool is_latin_alnum(char32_t c)
{
    return c < 0x80 && std::isalnum(static_cast<int>(c)) != 0;
}

std::u32string characters(std::span<const Word> words)
{
    std::u32string chars;
    for (const Word& w : words)
        chars += utf8_decode(w.text);
    return chars;
}

// A part of a page drawn once, thin, to cut pieces of.
struct DrawnPart {
    PageRect clip;
    double dpi = 0;
    GrayImage image;

    // The piece of the image under `r`, only the `glyphs` in it kept.
    GrayImage piece(const PageRect& r, const std::vector<PageRect>& glyphs) const
    {
        const double scale = dpi / 72;
        const auto column = [&](double x) {
            return std::clamp(static_cast<int>(std::lround((x - clip.x0) * scale)), 0, image.width);
        };
        const auto row = [&](double y) {
            return std::clamp(static_cast<int>(std::lround((y - clip.top) * scale)), 0, image.height);
        };
        const int x0 = column(r.x0);
        const int top = row(r.top);
        GrayImage out;
        out.width = column(r.x1) - x0;
        out.height = row(r.bottom) - top;
        out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
        for (int y = 0; y < out.height; ++y)
            std::copy_n(image.pixels.begin() + static_cast<long>(top + y) * image.width + x0, out.width,
                        out.pixels.begin() + static_cast<long>(y) * out.width);
        keep_only_glyphs(out, {clip.x0 + x0 / scale, clip.top + top / scale, 0, 0}, dpi, glyphs);
        return out;
    }
};

// A line's characters as read, and the glyph under each (character_glyphs; none when they
// do not match).
struct LineGlyphs {
    std::u32string chars;
    std::vector<PageRect> under;
};

// The lean of the glyphs of a column's lines (in a column leaning `slant`) read as
// characters of a script (`of_script`), all together, where it is
// SCRIPT_LEAN_APART or more from the column's: an italic face's Latin glyphs among upright
// Japanese ones, as a Japanese font without an italic face leaves them (CAD's and office
// programs' italic), read as other characters ("FWり" for "FWD"). `drawn` gives the
// column drawn, asked for only when there are glyphs enough to tell.
std::optional<double> script_lean(const std::function<const DrawnPart&()>& drawn, double slant,
                                  const std::vector<LineGlyphs>& lines, bool (*of_script)(char32_t))
{
    std::vector<std::vector<PageRect>> of_lines;
    std::size_t count = 0;
    for (const LineGlyphs& line : lines) {
        std::vector<PageRect>& of = of_lines.emplace_back();
        for (std::size_t k = 0; k < line.under.size(); ++k)
            if (of_script(line.chars[k]))
                of.push_back(line.under[k]);
        count += of.size();
    }
    if (count < SCRIPT_LEAN_GLYPHS)
        return std::nullopt;
    // Each line's glyphs of the script alone, the lines side by side as one: a lean is
    // told along a line, and by many glyphs better than by a few.
    std::vector<GrayImage> parts;
    for (const std::vector<PageRect>& of : of_lines) {
        if (of.empty())
            continue;
        PageRect all = of.front();
        for (const PageRect& g : of)
            all = around(all, g);
        const double margin = all.height() / 2;
        parts.push_back(drawn().piece({all.x0 - margin, all.top - margin, all.x1 + margin, all.bottom + margin}, of));
    }
    GrayImage row;
    for (const GrayImage& part : parts) {
        row.width += part.width;
        row.height = std::max(row.height, part.height);
    }
    row.pixels.assign(static_cast<std::size_t>(row.width) * static_cast<std::size_t>(row.height), 255);
    int x = 0;
    for (const GrayImage& part : parts) {
        for (int y = 0; y < part.height; ++y)
            std::copy_n(part.pixels.begin() + static_cast<long>(y) * part.width, part.width,
                        row.pixels.begin() + static_cast<long>(y) * row.width + x);
        x += part.width;
    }
    const double lean = stroke_slant(row, COMMENT_SLANT_SHARPENING);
    if (std::abs(lean - slant) < SCRIPT_LEAN_APART)
        return std::nullopt;
    return lean;
}

// Reads the window `band` of one line (`words`, as read) once more, its glyphs leaning
// `lean` stood upright: of the views, the first reading that parts the line into the same
// glyphs, each glyph it reads as a Latin letter or digit taking that character.
void read_latin_upright(const PdfDocument& document, int index, PageTurn turn, const PageRect& band, double height,
                        const std::vector<CommentView>& views, double lean, const std::vector<PageRect>& glyphs,
                        const std::vector<PageRect>& ink, const Words& copied, OcrReader& reader, std::span<Word> words)
{
    const double slant = views.front().slant;
    const std::vector<PageRect> under = character_glyphs(words, ink, copied, slant);
    if (under.empty())
        return;
    std::u32string chars = characters(words);
    for (CommentView view : views) {
        view.slant = lean;
        const WindowReading again = read_window(document, index, turn, band, height, view, glyphs, true, reader);
        if (!one_line(again.lines) || character_glyphs(again.words, ink, copied, slant) != under)
            continue;
        const std::u32string upright = characters(again.words);
        for (std::size_t k = 0; k < chars.size(); ++k)
            if (is_latin_alnum(upright[k]))
                chars[k] = upright[k];
        std::size_t at = 0;
        for (Word& w : words) {
            const std::size_t count = utf8_decode(w.text).size();
            w.text = utf8_encode(std::u32string_view(chars).substr(at, count));
            at += count;
        }
        return;
    }
}

} // namespace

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

int read_comments(const PdfDocument& document, int index, PageTurn turn, const ScanArea& area, const Words& addresses,
                  double height, const std::vector<PageRect>& glyphs, const std::vector<PageRect>& ink,
                  const Words& copied, OcrReader& reader, Words& out, const PiecesDone& window_read,
                  ColumnShapes* shapes)
{
    int lowest = 100;
    const std::vector<PageRect> bands = comment_bands(area, addresses);
    if (bands.empty())
        return lowest;
    std::vector<CommentView> views = comment_views(document, index, turn, bands.front(), height);
    // The windows, each read by OCR or by the book's shapes, and the glyphs and shapes of a
    // window of one line of glyphs, to learn from.
    struct ReadWindow {
        PageRect band;
        bool holds_glyphs = false;
        std::optional<BandReading> ocr;
        Words words; // read by shapes
        std::vector<PageRect> cells;
        std::vector<GlyphShape> shapes;
    };
    std::vector<ReadWindow> read;
    for (std::size_t done = 0; done < bands.size(); ++done) {
        if (window_read)
            window_read(done, bands.size());
        ReadWindow& window = read.emplace_back();
        window.band = bands[done];
        std::vector<PageRect> in_band;
        std::copy_if(glyphs.begin(), glyphs.end(), std::back_inserter(in_band), [&](const PageRect& g) {
            return window.band.top <= g.top && g.top < window.band.bottom && window.band.x0 <= g.x0
                   && g.x0 < window.band.x1;
        });
        window.holds_glyphs = !in_band.empty();
        if (shapes) {
            const std::vector<GlyphLine> lines = glyph_lines(in_band);
            if (lines.size() == 1) {
                window.cells = glyph_column_boxes(lines.front());
                window.shapes = shapes->shapes(window.cells);
                if (const std::optional<ShapeReading> known = shapes->read(window.cells, window.shapes)) {
                    window.words = shape_words(window.cells, *known);
                    lowest = std::min(lowest, known->confidence);
                    continue;
                }
            }
        }
        window.ocr = read_band(document, index, turn, window.band, height, views, glyphs, ink, copied,
                               window.holds_glyphs, reader, [&] {
                                   if (window_read)
                                       window_read(done, bands.size());
                               });
    }
    // The lines that OCR read, each its characters and their glyphs, for what shows on all
    // of them together.
    const auto lines_read = [&] {
        std::vector<LineGlyphs> found;
        for (const ReadWindow& window : read)
            if (window.ocr && one_line(window.ocr->reading.lines)) {
                const Words& words = window.ocr->reading.words;
                found.push_back({characters(words), character_glyphs(words, ink, copied, views.front().slant)});
            }
        return found;
    };
    std::vector<LineGlyphs> lines = lines_read();
    // Told before each recognition after every window's first, so that a run stopped
    // meanwhile stops before it.
    const auto again = [&] {
        if (window_read)
            window_read(bands.size() - 1, bands.size());
    };
    // The windows OCR read drawn thin once, at the first regular view's size, for the leans
    // of their scripts' glyphs; only when asked for.
    std::optional<DrawnPart> column;
    const auto drawn = [&]() -> const DrawnPart& {
        if (!column) {
            std::optional<PageRect> clip;
            for (const ReadWindow& window : read)
                if (window.ocr)
                    clip = clip ? around(*clip, window.band) : window.band;
            const double dpi = column_dpi(*clip, ocr_dpi(height, COMMENT_PIXELS.front()));
            column = DrawnPart{*clip, dpi, render_gray_clip(document, index, dpi, *clip, 0, turn)};
        }
        return *column;
    };
    // The column's lean is its first window's: where that window is an italic face's
    // Latin letters, and the Japanese of the others stand upright, the Japanese are read
    // once more by their own lean, the reading matching the glyphs first, then the surer.
    if (const std::optional<double> lean = script_lean(drawn, views.front().slant, lines, is_cjk)) {
        std::vector<CommentView> upright = views;
        for (CommentView& view : upright)
            view.slant = *lean;
        for (ReadWindow& window : read) {
            if (!window.ocr)
                continue;
            again();
            BandReading other = read_band(document, index, turn, window.band, height, upright, glyphs, ink, copied,
                                          window.holds_glyphs, reader, again);
            if (other.whole > window.ocr->whole
                || (other.whole == window.ocr->whole && other.reading.mean > window.ocr->reading.mean))
                window.ocr = std::move(other);
        }
        views = std::move(upright);
        lines = lines_read();
    }
    // An italic face's Latin glyphs among upright Japanese ones are read stood upright.
    if (const std::optional<double> lean = script_lean(drawn, views.front().slant, lines, is_latin_alnum))
        for (ReadWindow& window : read) {
            if (!window.ocr || !one_line(window.ocr->reading.lines))
                continue;
            Words& words = window.ocr->reading.words;
            const std::u32string chars = characters(words);
            if (std::all_of(chars.begin(), chars.end(), is_cjk))
                continue;
            again();
            read_latin_upright(document, index, turn, window.band, height, views, *lean, glyphs, ink, copied, reader,
                               words);
        }
    // Into `out`, each OCR window's text lines [from, to).
    std::vector<std::pair<std::size_t, std::size_t>> text_lines;
    std::vector<std::size_t> firsts; // where each window's words start in `out`
    for (ReadWindow& window : read) {
        firsts.push_back(out.size());
        if (!window.ocr) {
            out.insert(out.end(), window.words.begin(), window.words.end());
            continue;
        }
        const WindowReading& reading = window.ocr->reading;
        for (std::size_t from = 0; from < reading.lines.size();) {
            const auto next = std::find_if(reading.lines.begin() + static_cast<long>(from), reading.lines.end(),
                                           [&](int line) { return line != reading.lines[from]; });
            const auto to = static_cast<std::size_t>(next - reading.lines.begin());
            text_lines.emplace_back(out.size() + from, out.size() + to);
            from = to;
        }
        out.insert(out.end(), reading.words.begin(), reading.words.end());
        lowest = std::min(lowest, reading.lowest);
    }
    // Blanks once every window is read: the font's letter spacing shows on all its lines
    // together, and not on a line with a single Latin glyph.
    std::vector<std::span<const Word>> spans;
    for (const auto& [from, to] : text_lines)
        spans.push_back(std::span<const Word>(out).subspan(from, to - from));
    const ColumnSetting setting{letter_spacing(spans, ink), views.front().slant};
    for (const auto& [from, to] : text_lines)
        space_by_glyphs(std::span<Word>(out).subspan(from, to - from), ink, setting, copied);
    for (std::size_t w = 0; w < read.size(); ++w) {
        const ReadWindow& window = read[w];
        if (!window.ocr || window.cells.empty() || !one_line(window.ocr->reading.lines))
            continue;
        const std::span<const Word> words =
            std::span<const Word>(out).subspan(firsts[w], window.ocr->reading.lines.size());
        std::u32string text;
        for (const Word& word : words)
            text += utf8_decode(word.text);
        shapes->learn(window.cells, window.shapes, text, blanks_before(words), window.ocr->reading.lowest);
    }
    return lowest;
}

} // namespace korvane
