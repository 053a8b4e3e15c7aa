#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/comment_map.h"

namespace korvane {

/// One row of the output workbook: an address and its comment, possibly empty.
struct ResultRow {
    std::string Address;
    std::string Comment;

    bool operator==(const ResultRow&) const = default;
};

/// An unsigned number of any length, held as upper-case hexadecimal digits without
/// leading zeros (zero is the empty string). Numbers compare by value.
struct HexNumber {
    std::string digits;

    HexNumber() = default;
    /// Takes a value that fits in 64 bits.
    explicit HexNumber(std::uint64_t value);
    /// Takes upper-case hexadecimal digits; leading zeros are dropped.
    static HexNumber from_digits(std::string_view hex);

    std::strong_ordering operator<=>(const HexNumber& other) const;
    bool operator==(const HexNumber&) const = default;
};

/// The ordering key of an address: a text part compared byte by byte (code-point
/// order for UTF-8), then the number part.
struct SortKey {
    std::string text;
    HexNumber number;

    auto operator<=>(const SortKey&) const = default;
};

/// Takes an address and returns its key: the leading upper-case letter run and the
/// upper-case hexadecimal digit run after it, read as a number. An address with no
/// such letters and digits at its start gives the whole address and the number 0.
/// Does not throw other than std::bad_alloc.
SortKey sort_key(std::string_view address);

/// Which of one column's addresses, top down, break the order that the column runs in:
/// lists run in address order, so an address that its neighbours of the same prefix (the
/// one above and the one below, themselves in order) do not hold between them is suspect,
/// as X112 between X011 and X013 is. An end of the column is suspect when it comes before
/// (after) the two next to it, which are in order. Only a column of at least four
/// addresses that, less its suspects (a quarter at most), runs in order within each
/// prefix is judged; an address of another prefix than its neighbours' (a block of one,
/// as M5 between X1F and Y0) is not.
std::vector<bool> out_of_order(const std::vector<std::string>& addresses);

/// Takes the run's map and returns one row per entry, sorted by the key of the
/// address; rows with equal keys keep the map's order of first insertion.
std::vector<ResultRow> ordered_rows(const CommentMap& map);
/// The same rows, moved out of a map that is no longer needed.
std::vector<ResultRow> ordered_rows(CommentMap&& map);

} // namespace korvane
