#include "calibration/selector_coords.h"

#include "engine/numbers.h"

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
    return key;
}

Box read_box(std::string_view x_min, std::string_view x_max, std::string_view y_min, std::string_view y_max)
{
    return {safe_float(x_min), safe_float(x_max), safe_float(y_min), safe_float(y_max)};
}

AreaBounds area_bounds(const Box& addr, const Box& comm)
{
    // Both boxes carry the area's y-range; the address box stands for it.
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
    coords[AreaKey::a1_addr] = read_box(f.a1_addr_min, f.a1_addr_max, f.a1_y_min, f.a1_y_max);
    coords[AreaKey::a1_comm] = read_box(f.a1_comm_min, f.a1_comm_max, f.a1_y_min, f.a1_y_max);
    coords[AreaKey::a2_addr] = read_box(f.a2_addr_min, f.a2_addr_max, f.a2_y_min, f.a2_y_max);
    coords[AreaKey::a2_comm] = read_box(f.a2_comm_min, f.a2_comm_max, f.a2_y_min, f.a2_y_max);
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
