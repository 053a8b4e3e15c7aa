#include "calibration/form_numbers.h"

#include "engine/numbers.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>

namespace korvane {

std::optional<long long> read_page_field(std::string_view text)
{
    if (const auto n = parse_page_number(text))
        return *n;
    // parse_page_number refuses numbers beyond an int. safe_float reads every whole
    // number, and a text it reads without '.' or an exponent is sign and digits only.
    const double value = safe_float(text, std::numeric_limits<double>::quiet_NaN());
    if (std::isnan(value) || text.find_first_of(".eE") != std::string_view::npos)
        return std::nullopt;
    return value < 0 ? static_cast<long long>(INT_MIN) - 1 : static_cast<long long>(INT_MAX) + 1;
}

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
