/*
 * Counts the kept and dropped lines of a page's OCR report and words the log messages that give a
 * page's name with such a count.
 */
#include "engine/ocr_request.h"

#include <algorithm>

namespace korvane {

std::size_t OcrReport::kept_count() const
{
    return static_cast<std::size_t>(
        std::count_if(addresses.begin(), addresses.end(), [](const OcrAddress& a) { return a.kept; }));
}

std::size_t OcrReport::dropped_count() const
{
    // Each entry is either kept or dropped, so nothing else needs counting.
    return addresses.size() - kept_count();
}

std::string ocr_page_message(const std::string& page, std::size_t count)
{
    return page + ": 文字が図形のため、OCRで読み取りました (" + std::to_string(count) + "件)";
}

std::string ocr_dropped_message(const std::string& page, std::size_t count)
{
    return page + ": OCRで読み取れないアドレスが" + std::to_string(count) + "件あります (「確認」シートを参照)";
}

} // namespace korvane
