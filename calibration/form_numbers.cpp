#include "calibration/form_numbers.h"

#include <cmath>
#include <cstdio>

namespace korvane {

std::optional<std::string> whole_number_text(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // Adding 0.0 turns the -0.0 of trunc(-0.5) into 0.
    const double whole = std::trunc(value) + 0.0;
    // "%.0f" prints any whole double exactly, even beyond the range of long long.
    const int size = std::snprintf(nullptr, 0, "%.0f", whole);
    std::string text(static_cast<std::size_t>(size), '\0');
    std::snprintf(text.data(), text.size() + 1, "%.0f", whole);
    return text;
}

} // namespace korvane
