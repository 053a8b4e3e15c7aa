#pragma once

#include <string>
#include <string_view>

namespace korvane {

/// Undoes one doubling of the kind CAD output produces: the whole text written two to
/// four times in a row ("STARTSTART"), or every character written two to four times
/// ("SSTTAARRTT"). Counts 4, 3, 2 are tried in that order, whole-text repetition before
/// character repetition; the first that fits is applied once. Lengths are in code points.
/// A text holding an unreadable character (U+FFFD) is returned unchanged.
std::string clean_cad_double_text(std::string_view text);

} // namespace korvane
