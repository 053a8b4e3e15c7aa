#pragma once

#include <optional>
#include <string_view>

namespace korvane {

/// Reads a form field as a decimal number: optional sign, digits with an optional
/// decimal point, optional exponent, white space at both ends ignored, full-width
/// digits counted like ASCII digits. Any other text gives `fallback` unchanged.
/// Never throws and checks no range.
double safe_float(std::string_view value, double fallback = 0);

/// Reads a page field as a whole decimal number (blanks around it ignored, sign
/// allowed, full-width digits counted). A whole number too large for an int still
/// counts, kept saturated just past the int range, so that it lies beyond every page
/// rather than reading as no number at all. Gives nothing for any other text.
std::optional<long long> parse_page_number(std::string_view value);

} // namespace korvane
