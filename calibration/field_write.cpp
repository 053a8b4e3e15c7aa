#include "calibration/field_write.h"

#include "calibration/form_numbers.h"

#include <array>
#include <stdexcept>

namespace korvane {

namespace {

constexpr std::array<std::string_view, 6> AREA1_KEYS = {"a1_addr_min", "a1_addr_max", "a1_comm_min",
                                                        "a1_comm_max", "a1_y_min",    "a1_y_max"};
constexpr std::array<std::string_view, 6> AREA2_KEYS = {"a2_addr_min", "a2_addr_max", "a2_comm_min",
                                                        "a2_comm_max", "a2_y_min",    "a2_y_max"};

} // namespace

FieldWrites area_field_writes(int area, const AreaBounds& b)
{
    if (area != 1 && area != 2)
        throw std::invalid_argument("area must be 1 or 2");
    const auto& keys = area == 1 ? AREA1_KEYS : AREA2_KEYS;
    const std::array<double, 6> values = {b.addr_min, b.addr_max, b.comm_min, b.comm_max, b.y_min, b.y_max};
    FieldWrites writes;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (auto text = whole_number_text(values[i]))
            writes.push_back({keys[i], std::move(*text)});
    }
    return writes;
}

} // namespace korvane
