#pragma once

#include <QString>

#include <optional>

namespace korvane {

/// The 0-based page the preview shows for a stored index: the index itself, the last
/// page when it lies beyond it, the first when it is negative. `page_count` must be
/// positive.
int page_to_render(int page_index, int page_count);

/// The preview page index a page field asks for, moved by `step` (−1, 0 or +1): the
/// field read as a whole number n (blanks around it ignored, sign allowed, full-width
/// digits counted), giving max(0, n + step − 1). Nothing when the text is no whole
/// number.
std::optional<int> page_index_from_field(const QString& text, int step);

} // namespace korvane
