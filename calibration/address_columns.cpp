#include "calibration/address_columns.h"

#include <algorithm>

namespace korvane {

std::vector<Words> cluster_columns(Words words)
{
    std::stable_sort(words.begin(), words.end(), [](const Word& a, const Word& b) { return a.x0 < b.x0; });
    std::vector<Words> columns;
    for (Word& word : words) {
        // The step is measured from the previous word, not from the column's first one,
        // so a column of small steps may grow wider than the gap.
        if (columns.empty() || word.x0 - columns.back().back().x0 > COLUMN_GAP)
            columns.emplace_back();
        columns.back().push_back(std::move(word));
    }
    return columns;
}

std::vector<Words> qualifying_columns(std::vector<Words> columns)
{
    const auto small = [](const Words& column) { return column.size() < MIN_COLUMN_WORDS; };
    if (std::all_of(columns.begin(), columns.end(), small))
        return columns;
    std::erase_if(columns, small);
    return columns;
}

} // namespace korvane
