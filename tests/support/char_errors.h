/*
 * Measures how far a read text is from the true one, counting decoded characters rather than UTF-8
 * bytes; both functions drop blanks, so an error count can be set against a length.
 */
#pragma once

#include "engine/utf8.h"

#include <algorithm>
#include <string>
#include <vector>

namespace korvane::test {

// Edit distance between two texts in characters, blanks left out of both.
inline std::size_t char_errors(const std::string& truth, const std::string& read)
{
    std::u32string a = utf8_decode(truth);
    std::u32string b = utf8_decode(read);
    std::erase_if(a, is_blank);
    std::erase_if(b, is_blank);
    // One row of the edit-distance table: after round i, row[j] is the distance from a's first i
    // characters to b's first j.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

inline std::size_t non_blank_length(const std::string& text)
{
    std::u32string chars = utf8_decode(text);
    std::erase_if(chars, is_blank);
    return chars.size();
}

} // namespace korvane::test
