/*
 * Copies the bytes of u8string() unchanged into a plain std::string.
 */
#include "platform/path_utf8.h"

namespace korvane {

std::string path_utf8(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

} // namespace korvane
