#pragma once

#include <cstddef>
#include <string>

namespace korvane {

/// The line that names a page whose rows hold characters no font map could turn into
/// text, for the window's log and the command line's error stream.
std::string unreadable_message(int page, std::size_t chars);

/// "ページ {p}: {reason}": the line for a page that could not be read at all.
std::string unread_page_message(int page, const std::string& reason);

} // namespace korvane
