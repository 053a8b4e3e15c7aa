#include "preview/page_choice.h"

#include "engine/numbers.h"

#include <algorithm>
#include <cstdint>

namespace korvane {

int page_to_render(int page_index, int page_count)
{
    return std::clamp(page_index, 0, page_count - 1);
}

std::optional<int> page_index_from_field(const QString& text, int step)
{
    const QByteArray utf8 = text.toUtf8();
    const std::optional<long long> n = parse_page_number(std::string_view(utf8.constData(), utf8.size()));
    if (!n)
        return std::nullopt;
    // A number beyond the int range lies beyond every page; the render clamps it.
    return int(std::clamp<long long>(*n + step - 1, 0, INT32_MAX));
}

} // namespace korvane
