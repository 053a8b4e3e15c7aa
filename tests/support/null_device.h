#pragma once

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>

namespace korvane::test {

/// A character device that discards what is written to it, for tests that must see a
/// device refused. As root it is a null device made in `dir`: a save that wrongly took
/// it for a file would replace /dev/null itself for the whole machine. Others get
/// /dev/null, which they may not replace.
inline std::filesystem::path null_device(const std::filesystem::path& dir)
{
    if (::geteuid() != 0)
        return "/dev/null";
    const std::filesystem::path device = dir / "null";
    if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        return {};
    return device;
}

} // namespace korvane::test
