#pragma once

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

    /// True for each box (in the order given) that some box added overlaps. Near-linear
    /// in the boxes and the area they span, so a page of many of both does not take
    /// their product.
    std::vector<bool> inked(const std::vector<PageRect>& boxes) const;

private:
    std::vector<PageRect> boxes_;
};

} // namespace korvane
