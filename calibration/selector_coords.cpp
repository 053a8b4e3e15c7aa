/*
 * Turns the form's scan areas into four editable boxes and back into field writes.
 * coords_from_profile fills the working copy, drawing and wheel steps change it, and
 * selector_field_writes reads it out. Each edit touches both boxes of an area, because they must
 * share one y-range.
 */
#include "calibration/selector_coords.h"

#include "engine/scan_area.h"

namespace korvane {

namespace {

AreaKey partner_of(AreaKey key)
{
    switch (key) {
    case AreaKey::a1_addr:
        return AreaKey::a1_comm;
    case AreaKey::a1_comm:
        return AreaKey::a1_addr;
    case AreaKey::a2_addr:
        return AreaKey::a2_comm;
    case AreaKey::a2_comm:
        return AreaKey::a2_addr;
    }
    // Reached only by a value outside the four keys.
    return key;
}

// An area's address and comment boxes and the area they stand for: both boxes carry the
// area's y-range, and the address box stands for it.
void put_area(SelectorCoords& coords, AreaKey addr, AreaKey comm, const ScanArea& a)
{
    // PageRect's edges are named differently; the Box order is both x values, then both y values.
    const auto box = [](const PageRect& r) { return Box{r.x0, r.x1, r.top, r.bottom}; };
    coords[addr] = box(address_column(a));
    coords[comm] = box(comment_column(a));
}

ScanArea area_bounds(const Box& addr, const Box& comm)
{
    // The comment box's y-range is not read, so an edit made to that box alone would be lost here.
    return {addr.x_min, addr.x_max, comm.x_min, comm.x_max, addr.y_min, addr.y_max};
}

} // namespace

std::string_view key_name(AreaKey key)
{
    switch (key) {
    case AreaKey::a1_addr:
        return "a1_addr";
    case AreaKey::a1_comm:
        return "a1_comm";
    case AreaKey::a2_addr:
        return "a2_addr";
    case AreaKey::a2_comm:
        return "a2_comm";
    }
    return {};
}

int area_of(AreaKey key)
{
    return key == AreaKey::a1_addr || key == AreaKey::a1_comm ? 1 : 2;
}

SelectorCoords coords_from_profile(const Profile& f)
{
    SelectorCoords coords;
    put_area(coords, AreaKey::a1_addr, AreaKey::a1_comm, form_scan_area(area_texts(f, 1)));
    put_area(coords, AreaKey::a2_addr, AreaKey::a2_comm, form_scan_area(area_texts(f, 2)));
    return coords;
}

void apply_drawn_box(SelectorCoords& coords, AreaKey mode, const Box& box)
{
    coords[mode] = box;
    Box& other = coords[partner_of(mode)];
    other.y_min = box.y_min;
    other.y_max = box.y_max;
}

void wheel_step(SelectorCoords& coords, AreaKey mode, int delta)
{
    // A y-range of 100 to 200 becomes 95 to 205 for a positive delta and 105 to 195 otherwise,
    // zero included. The size of delta does not matter.
    const double d = delta > 0 ? WHEEL_STEP : -WHEEL_STEP;
    for (const AreaKey key : {mode, partner_of(mode)}) {
        coords[key].y_min -= d;
        coords[key].y_max += d;
    }
}

FieldWrites selector_field_writes(const SelectorCoords& c)
{
    FieldWrites writes = area_field_writes(1, area_bounds(c[AreaKey::a1_addr], c[AreaKey::a1_comm]));
    FieldWrites area2 = area_field_writes(2, area_bounds(c[AreaKey::a2_addr], c[AreaKey::a2_comm]));
    writes.insert(writes.end(), area2.begin(), area2.end());
    return writes;
}

} // namespace korvane
