#include "engine/stroke_glyphs.h"

#include "engine/glyph_lines.h"

#include <algorithm>
#include <numeric>

namespace korvane {

namespace {

// Pieces that share an end point may still be a rounding apart.
constexpr double TOUCH = 0.01;

// Pieces of one glyph meet at their ends, or one line crosses another: their paths' boxes
// share no more than an edge or a line.
bool touching(const PageRect& a, const PageRect& b)
{
    const double width = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
    const double height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return width >= -TOUCH && height >= -TOUCH && (width <= TOUCH || height <= TOUCH);
}

// A stroke laying no more ink than this beyond its lines, on any side, is a hairline.
constexpr double HAIRLINE = 0.1;

bool is_hairline(const StrokedPath& p)
{
    return p.path.x0 - p.ink.x0 <= HAIRLINE && p.path.top - p.ink.top <= HAIRLINE && p.ink.x1 - p.path.x1 <= HAIRLINE
           && p.ink.bottom - p.path.bottom <= HAIRLINE;
}

// CAD programs draw stroke fonts as hairlines and set them without kerning: hairline
// pieces whose ink overlaps at all are one glyph, a stroke that nearly meets another
// included.
bool one_glyph(const StrokedPath& a, const StrokedPath& b)
{
    if (touching(a.path, b.path))
        return true;
    return is_hairline(a) && is_hairline(b) && a.ink.x0 <= b.ink.x1 && b.ink.x0 <= a.ink.x1 && a.ink.top <= b.ink.bottom
           && b.ink.top <= a.ink.bottom;
}

bool is_rule(const PageRect& r)
{
    return r.x1 - r.x0 > MAX_GLYPH_HEIGHT || r.height() > MAX_GLYPH_HEIGHT;
}

class Groups final {
public:
    explicit Groups(std::size_t count)
        : parent_(count)
    {
        std::iota(parent_.begin(), parent_.end(), std::size_t{0});
    }

    std::size_t root(std::size_t i)
    {
        while (parent_[i] != i)
            i = parent_[i] = parent_[parent_[i]];
        return i;
    }

    void join(std::size_t a, std::size_t b) { parent_[root(a)] = root(b); }

private:
    std::vector<std::size_t> parent_;
};

// One round: the pieces of each group of touching pieces as one.
std::vector<StrokedPath> join_touching(std::vector<StrokedPath> pieces)
{
    std::sort(pieces.begin(), pieces.end(),
              [](const StrokedPath& a, const StrokedPath& b) { return a.ink.x0 < b.ink.x0; });
    Groups groups(pieces.size());
    // The pieces begun so far that may still reach the next one, left to right.
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        std::erase_if(open, [&](std::size_t j) { return pieces[j].ink.x1 + TOUCH < pieces[i].ink.x0; });
        for (const std::size_t j : open)
            if (one_glyph(pieces[j], pieces[i]))
                groups.join(i, j);
        open.push_back(i);
    }
    std::vector<StrokedPath> joined;
    std::vector<std::size_t> slot(pieces.size(), pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        std::size_t& s = slot[groups.root(i)];
        if (s == pieces.size()) {
            s = joined.size();
            joined.push_back(pieces[i]);
        } else {
            joined[s] = {around(joined[s].path, pieces[i].path), around(joined[s].ink, pieces[i].ink)};
        }
    }
    return joined;
}

} // namespace

std::vector<PageRect> join_strokes(const std::vector<StrokedPath>& pieces)
{
    std::vector<PageRect> out;
    std::vector<StrokedPath> glyphs;
    for (const StrokedPath& p : pieces) {
        if (is_rule(p.ink))
            out.push_back(p.ink);
        else
            glyphs.push_back(p);
    }
    // A joined box may reach boxes that none of its pieces touched.
    for (std::size_t count = 0; count != glyphs.size();) {
        count = glyphs.size();
        glyphs = join_touching(std::move(glyphs));
    }
    for (const StrokedPath& g : glyphs)
        out.push_back(g.ink);
    return out;
}

} // namespace korvane
