#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvane {

/// Reads a page field as a whole decimal number (blanks around it ignored, sign allowed,
/// full-width digits counted). A whole number too large for an int still counts, kept
/// saturated just past the int range, so it lies beyond every page rather than reading as
/// no number at all. Gives nothing for any other text.
std::optional<long long> read_page_field(std::string_view text);

/// The decimal text a tool writes into a coordinate field: the value with its fraction
/// dropped toward zero ("12" for 12.9, "-1" for -1.8, "0" for -0.5). Gives nothing for
/// an infinite or not-a-number value, which has no such text.
std::optional<std::string> whole_number_text(double value);

} // namespace korvane
