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
    const std::optional<int> n = parse_page_number(std::string_view(utf8.constData(), utf8.size()));
    if (!n)
        return std::nullopt;
    // In 64 bits, so the int range's ends cannot overflow; the render clamps the rest.
    const std::int64_t index = std::int64_t(*n) + step - 1;
    return int(std::clamp<std::int64_t>(index, 0, INT32_MAX));
}

} // namespace korvane
