/*
 * Turns one area into a list of form writes by walking a fixed list of bounds, which sets the
 * order of the writes and leaves out a bound without a whole-number text.
 */
#include "calibration/field_write.h"

#include "calibration/form_numbers.h"

#include <array>
#include <stdexcept>

namespace korvane {

FieldWrites area_field_writes(int area, const ScanArea& bounds)
{
    // Refused before any key is looked up for the area.
    if (area != 1 && area != 2)
        throw std::invalid_argument("area must be 1 or 2");
    // The tools set where an area lies, never its search tolerances.
    constexpr std::array BOUNDS = {AreaInput::addr_min, AreaInput::addr_max, AreaInput::comm_min,
                                   AreaInput::comm_max, AreaInput::y_min,    AreaInput::y_max};
    FieldWrites writes;
    for (const AreaInput input : BOUNDS) {
        if (auto text = whole_number_text(area_value(bounds, input)))
            writes.push_back({area_field(area, input).key, std::move(*text)});
    }
    return writes;
}

} // namespace korvane
