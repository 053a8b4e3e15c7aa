#pragma once

#include <cstddef>
#include <string>

namespace korvane {

/// The line that names a page whose rows hold characters no font map could turn into
/// text, for the window's log and the command line's error stream.
std::string unreadable_message(int page, std::size_t chars);

} // namespace korvane
