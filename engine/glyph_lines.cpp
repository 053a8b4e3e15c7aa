/*
 * Sorts the boxes of drawn paths into likely glyphs, text lines and columns within a line, and
 * edits the gray image of a clip to match. The box functions work in page points and return new
 * lists, while the image functions change the image in place. Both whitening functions share one
 * mask of covered pixels and differ only in which side of it they whiten.
 */
#include "engine/glyph_lines.h"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

constexpr double OVERLAP_SHARE = 0.5;

bool starts_in(const PageRect& r, const PageRect& box)
{
    return r.x0 < box.x0 && box.x0 < r.x1 && r.top < box.top && box.top < r.bottom;
}

double middle(const PageRect& r)
{
    return (r.top + r.bottom) / 2;
}

// Tested both ways because either may be the taller: a low hyphen has its middle within the line,
// while a tall bracket may hold the line's middle. A line from 100 to 110 does not take a box from
// 108 to 130, as neither 119 nor 105 lies within the other.
bool same_line(const PageRect& line, const PageRect& glyph)
{
    const double m = middle(glyph);
    const double line_middle = middle(line);
    return (line.top <= m && m <= line.bottom) || (glyph.top <= line_middle && line_middle <= glyph.bottom);
}

void extend(PageRect& r, const PageRect& by)
{
    r.x0 = std::min(r.x0, by.x0);
    r.top = std::min(r.top, by.top);
    r.x1 = std::max(r.x1, by.x1);
    r.bottom = std::max(r.bottom, by.bottom);
}

// Which pixels of an image `width` x `height`, drawn from `clip` at `dpi`, the boxes cover.
std::vector<bool> covered_pixels(int width, int height, const PageRect& clip, double dpi,
                                 const std::vector<PageRect>& glyphs)
{
    // Page points are 1/72 inch. At 144 dpi the scale is 2, so a box from 10 to 13.2 points right
    // of the clip's edge covers pixels 19 to 27: 20 less one, up to but not including 27 plus one.
    const double scale = dpi / 72;
    std::vector<bool> covered(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), false);
    for (const PageRect& g : glyphs) {
        // A pixel's worth of room keeps the glyph's anti-aliased edge.
        const int x0 = std::max(0, static_cast<int>(std::floor((g.x0 - clip.x0) * scale)) - 1);
        const int x1 = std::min(width, static_cast<int>(std::ceil((g.x1 - clip.x0) * scale)) + 1);
        const int y0 = std::max(0, static_cast<int>(std::floor((g.top - clip.top) * scale)) - 1);
        const int y1 = std::min(height, static_cast<int>(std::ceil((g.bottom - clip.top) * scale)) + 1);
        for (int y = y0; y < y1; ++y)
            std::fill_n(covered.begin() + static_cast<long>(y) * width + x0, std::max(0, x1 - x0), true);
    }
    return covered;
}

// Whitens the pixels whose cover is `where`.
void whiten_where(GrayImage& image, const std::vector<bool>& covered, bool where)
{
    // The mask must hold one entry for each pixel, in the same row order as the image.
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        if (covered[i] == where)
            image.pixels[i] = 255;
}

} // namespace

std::vector<PageRect> glyph_boxes(const std::vector<PageRect>& drawn, const PageRect& column)
{
    std::vector<PageRect> boxes;
    for (const PageRect& box : drawn)
        if (starts_in(column, box) && box.height() >= MIN_GLYPH_HEIGHT && box.height() <= MAX_GLYPH_HEIGHT)
            boxes.push_back(box);
    return boxes;
}

std::vector<PageRect> flat_glyph_boxes(const std::vector<PageRect>& drawn, const PageRect& column)
{
    std::vector<PageRect> boxes;
    for (const PageRect& box : drawn) {
        const double width = box.x1 - box.x0;
        // The height test keeps this list apart from that of glyph_boxes, so no box is in both. A
        // box 4 wide and 1 high passes the ratio, one 4 wide and 1.4 high does not (4 < 4.2).
        if (starts_in(column, box) && box.height() < MIN_GLYPH_HEIGHT && width >= MIN_GLYPH_HEIGHT
            && width >= FLAT_GLYPH_RATIO * box.height() && width <= MAX_GLYPH_HEIGHT)
            boxes.push_back(box);
    }
    return boxes;
}

// Takes its own copy because the selection reorders it. For an even count it gives the upper of
// the two middle heights: 9 for 5, 7, 9 and 11.
double median_height(std::vector<PageRect> boxes)
{
    if (boxes.empty())
        return 0;
    const auto mid = boxes.begin() + static_cast<long>(boxes.size() / 2);
    std::nth_element(boxes.begin(), mid, boxes.end(),
                     [](const PageRect& a, const PageRect& b) { return a.height() < b.height(); });
    return mid->height();
}

std::vector<GlyphLine> glyph_lines(std::vector<PageRect> glyphs)
{
    // In order of their middles, a box need only be compared with the last line. That line's box
    // grows with each glyph it takes, which widens what it accepts next.
    std::sort(glyphs.begin(), glyphs.end(), [](const PageRect& a, const PageRect& b) { return middle(a) < middle(b); });
    std::vector<GlyphLine> lines;
    for (const PageRect& g : glyphs) {
        if (lines.empty() || !same_line(lines.back().box, g))
            lines.push_back({g, {}});
        extend(lines.back().box, g);
        lines.back().glyphs.push_back(g);
    }
    return lines;
}

std::vector<PageRect> glyph_column_boxes(const GlyphLine& line)
{
    std::vector<PageRect> glyphs = line.glyphs;
    // The line's glyphs come in order of their middles, not from left to right. Sorted by left
    // edge, a glyph can only overlap from its own left edge on, which is what the overlap below
    // measures.
    std::sort(glyphs.begin(), glyphs.end(), [](const PageRect& a, const PageRect& b) { return a.x0 < b.x0; });
    std::vector<PageRect> columns;
    for (const PageRect& g : glyphs) {
        // Kerned neighbours overlap a little; the strokes of one glyph mostly.
        if (!columns.empty()) {
            PageRect& column = columns.back();
            const double overlap = std::min(column.x1, g.x1) - g.x0;
            const double narrower = std::min(column.x1 - column.x0, g.x1 - g.x0);
            // Boxes from 10 to 16 and 15 to 21 overlap by 1 of 6 and stay two columns; 10 to 16
            // and 11 to 14 overlap by 3 of 3 and become one.
            if (overlap > narrower * OVERLAP_SHARE) {
                extend(column, g);
                continue;
            }
        }
        columns.push_back(g);
    }
    return columns;
}

std::size_t glyph_columns(const GlyphLine& line)
{
    return glyph_column_boxes(line).size();
}

void keep_only_glyphs(GrayImage& image, const PageRect& clip, double dpi, const std::vector<PageRect>& glyphs)
{
    // Without any boxes nothing is covered, and the whole image turns white.
    whiten_where(image, covered_pixels(image.width, image.height, clip, dpi, glyphs), false);
}

void whiten_glyphs(GrayImage& image, const PageRect& clip, double dpi, const std::vector<PageRect>& glyphs)
{
    if (!glyphs.empty())
        whiten_where(image, covered_pixels(image.width, image.height, clip, dpi, glyphs), true);
}

// Dark is the low value, so the minimum spreads strokes. The first pass writes to a buffer of its
// own: in place, a pixel would read its already darkened left neighbour, and one dark pixel would
// run on to the end of the row. At the borders the clamped index reads the edge pixel again.
void thicken_strokes(GrayImage& image)
{
    const int w = image.width;
    const int h = image.height;
    const auto at = [w](int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x; };
    // Rows, then columns: the 3 x 3 minimum in two passes.
    std::vector<std::uint8_t> across(image.pixels.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            across[at(x, y)] = std::min({image.pixels[at(std::max(0, x - 1), y)], image.pixels[at(x, y)],
                                         image.pixels[at(std::min(w - 1, x + 1), y)]});
    // Reads only the row minimums, so the image can be overwritten as it goes.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.pixels[at(x, y)] =
                std::min({across[at(x, std::max(0, y - 1))], across[at(x, y)], across[at(x, std::min(h - 1, y + 1))]});
}

} // namespace korvane
