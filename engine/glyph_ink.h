#pragma once

#include "engine/glyph_cover.h"
#include "engine/word.h"

#include <cstddef>
#include <vector>

namespace korvane {

/// Where a page has ink: the boxes of what it paints (fills, strokes, images, shadings),
/// for telling invisible text that lies over drawn ink (a searchable export's text layer
/// over outlines or a scan, which a viewer's copy gives) from invisible text over
/// nothing, which no viewer shows.
class InkMap final {
public:
    void add(const PageRect& box);

    /// True for each point (in the order given) that lies within some box added.
    /// Near-linear in the points and the area the boxes cover, so a page of many boxes
    /// and many points does not take their product.
    std::vector<bool> inked(const std::vector<PagePoint>& points) const;

private:
    std::vector<PageRect> boxes_;
};

} // namespace korvane
