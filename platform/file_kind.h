#pragma once

#include <filesystem>

namespace korvane {

/// What a file that is not a regular file is, for messages ("フォルダ", "FIFO").
inline const char* file_kind_name(std::filesystem::file_type type)
{
    switch (type) {
    case std::filesystem::file_type::directory:
        return "フォルダ";
    case std::filesystem::file_type::fifo:
        return "FIFO";
    case std::filesystem::file_type::character:
    case std::filesystem::file_type::block:
        return "デバイス";
    case std::filesystem::file_type::socket:
        return "ソケット";
    default:
        return "特殊なファイル";
    }
}

} // namespace korvane
