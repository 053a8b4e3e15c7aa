#pragma once

#include <optional>
#include <string>

namespace korvane {

/// The decimal text a tool writes into a coordinate field: the value with its fraction
/// dropped toward zero ("12" for 12.9, "-1" for -1.8, "0" for -0.5). Gives nothing for
/// an infinite or not-a-number value, which has no such text.
std::optional<std::string> whole_number_text(double value);

} // namespace korvane
