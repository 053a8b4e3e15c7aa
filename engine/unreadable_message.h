#pragma once

#include <cstddef>
#include <string>

namespace korvane {

/// The line that names a page whose rows hold characters no font map could turn into
/// text, for the window's log and the command line's error stream; `page` as
/// PageNames::heading gives it.
std::string unreadable_message(const std::string& page, std::size_t chars);

/// "{page}: {reason}": the line for a page that could not be read at all.
std::string unread_page_message(const std::string& page, const std::string& reason);

} // namespace korvane
