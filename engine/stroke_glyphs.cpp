#include "engine/stroke_glyphs.h"

#include "engine/glyph_lines.h"

#include <algorithm>
#include <numeric>

namespace korvane {

namespace {

// Pieces that share an end point may still be a rounding apart.
constexpr double TOUCH = 0.01;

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

// One round: the boxes of the groups of touching boxes.
std::vector<PageRect> join_touching(std::vector<PageRect> boxes)
{
    std::sort(boxes.begin(), boxes.end(), [](const PageRect& a, const PageRect& b) { return a.x0 < b.x0; });
    Groups groups(boxes.size());
    // The boxes begun so far that may still reach the next one, left to right.
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const PageRect& b = boxes[i];
        std::erase_if(open, [&](std::size_t j) { return boxes[j].x1 + TOUCH < b.x0; });
        for (const std::size_t j : open)
            if (boxes[j].top <= b.bottom + TOUCH && b.top <= boxes[j].bottom + TOUCH)
                groups.join(i, j);
        open.push_back(i);
    }
    std::vector<PageRect> joined;
    std::vector<std::size_t> slot(boxes.size(), boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        std::size_t& s = slot[groups.root(i)];
        if (s == boxes.size()) {
            s = joined.size();
            joined.push_back(boxes[i]);
            continue;
        }
        PageRect& r = joined[s];
        r = {std::min(r.x0, boxes[i].x0), std::min(r.top, boxes[i].top), std::max(r.x1, boxes[i].x1),
             std::max(r.bottom, boxes[i].bottom)};
    }
    return joined;
}

} // namespace

std::vector<PageRect> join_strokes(std::vector<PageRect> pieces)
{
    const auto rules = std::partition(pieces.begin(), pieces.end(), [](const PageRect& r) { return !is_rule(r); });
    std::vector<PageRect> out(rules, pieces.end());
    pieces.erase(rules, pieces.end());
    // A joined box may reach boxes that none of its pieces touched.
    for (std::size_t count = 0; count != pieces.size();) {
        count = pieces.size();
        pieces = join_touching(std::move(pieces));
    }
    out.insert(out.end(), pieces.begin(), pieces.end());
    return out;
}

} // namespace korvane
