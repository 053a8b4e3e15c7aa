#pragma once

#include "engine/word.h"

#include <cstddef>
#include <vector>

namespace korvane {

/// A left edge further right than the previous word's by more than this starts a new column.
inline constexpr double COLUMN_GAP = 40;
/// Columns with fewer words are strays, unless no column has this many.
inline constexpr std::size_t MIN_COLUMN_WORDS = 3;

/// Groups address words into vertical columns: sorted by `x0` (ties keep the page's
/// order), a word joins the current column unless its `x0` exceeds the previous
/// word's by more than COLUMN_GAP. Every column is non-empty and sorted by `x0`; the
/// columns run left to right. No words give no columns.
std::vector<Words> cluster_columns(Words address_words);

/// The columns of at least MIN_COLUMN_WORDS words, in their order; all columns when
/// none has that many.
std::vector<Words> qualifying_columns(std::vector<Words> columns);

} // namespace korvane
