#include "engine/address_order.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>

namespace korvane {

namespace {

bool is_upper_letter(char c)
{
    return c >= 'A' && c <= 'Z';
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

bool is_upper_hex(char c)
{
    return is_digit(c) || (c >= 'A' && c <= 'F');
}

bool upper_hex_at(std::string_view text, std::size_t pos)
{
    return pos < text.size() && is_upper_hex(text[pos]);
}

// A key packed into 16 bytes that compare, as two big-endian words, in the order of
// the keys: the text, a zero byte, the number of digits, the digits, then zeros. The
// zero byte ends the text below any byte a longer text could have there, so only
// texts without zero bytes pack.
struct PackedKey {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    std::size_t position = 0;

    auto operator<=>(const PackedKey&) const = default;
};

constexpr std::size_t PACKED_BYTES = 16;

std::optional<PackedKey> packed(const SortKey& key, std::size_t position)
{
    const std::string& digits = key.number.digits;
    if (key.text.size() + 2 + digits.size() > PACKED_BYTES || key.text.find('\0') != std::string::npos)
        return std::nullopt;
    std::array<unsigned char, PACKED_BYTES> bytes{};
    std::size_t at = 0;
    for (const char c : key.text)
        bytes[at++] = static_cast<unsigned char>(c);
    bytes[at++] = 0;
    bytes[at++] = static_cast<unsigned char>(digits.size());
    for (const char c : digits)
        bytes[at++] = static_cast<unsigned char>(c);

    PackedKey result;
    for (std::size_t i = 0; i < PACKED_BYTES / 2; ++i) {
        result.high = result.high << 8 | bytes[i];
        result.low = result.low << 8 | bytes[i + PACKED_BYTES / 2];
    }
    result.position = position;
    return result;
}

// Sorts positions by the full keys, for maps with a key that does not pack.
std::vector<std::size_t> unpacked_key_order(const std::vector<CommentMap::Entry>& entries)
{
    std::vector<SortKey> keys;
    keys.reserve(entries.size());
    for (const auto& entry : entries)
        keys.push_back(sort_key(entry.first));

    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    return order;
}

// The positions of the entries in the order of their keys; equal keys keep their
// order of insertion. Real addresses are short, and their packed keys sort several
// times faster than the keys themselves.
std::vector<std::size_t> key_order(const std::vector<CommentMap::Entry>& entries)
{
    std::vector<PackedKey> keys;
    keys.reserve(entries.size());
    for (std::size_t position = 0; position < entries.size(); ++position) {
        const std::optional<PackedKey> key = packed(sort_key(entries[position].first), position);
        if (!key)
            return unpacked_key_order(entries);
        keys.push_back(*key);
    }
    // The position breaks every tie, so a plain sort keeps the order of insertion.
    std::ranges::sort(keys);

    std::vector<std::size_t> order;
    order.reserve(keys.size());
    for (const PackedKey& key : keys)
        order.push_back(key.position);
    return order;
}

} // namespace

HexNumber::HexNumber(std::uint64_t value)
{
    constexpr char hex[] = "0123456789ABCDEF";
    for (; value != 0; value >>= 4)
        digits.insert(digits.begin(), hex[value & 0xF]);
}

HexNumber HexNumber::from_digits(std::string_view hex)
{
    HexNumber number;
    const auto first = hex.find_first_not_of('0');
    if (first != std::string_view::npos)
        number.digits = hex.substr(first);
    return number;
}

std::strong_ordering HexNumber::operator<=>(const HexNumber& other) const
{
    // Without leading zeros the longer number is the greater; at equal length the
    // ASCII order of 0-9 and A-F is the order of the digit values.
    if (const auto by_length = digits.size() <=> other.digits.size(); by_length != 0)
        return by_length;
    return digits <=> other.digits;
}

SortKey sort_key(std::string_view address)
{
    std::size_t letters = 0;
    while (letters < address.size() && is_upper_letter(address[letters]))
        ++letters;
    // Give letters back from the end of the run until a hexadecimal digit follows;
    // the run itself must keep at least one letter. At the full run, the following
    // character can only be a hex digit if it is 0-9.
    std::size_t start = letters;
    while (start > 0 && !upper_hex_at(address, start))
        --start;
    if (start == 0)
        return {std::string(address), HexNumber()};

    std::size_t end = start;
    while (upper_hex_at(address, end))
        ++end;
    return {std::string(address.substr(0, start)), HexNumber::from_digits(address.substr(start, end - start))};
}

std::vector<ResultRow> ordered_rows(const CommentMap& map)
{
    std::vector<ResultRow> rows;
    rows.reserve(map.size());
    for (const std::size_t position : key_order(map.entries())) {
        const auto& [address, comment] = map.entries()[position];
        rows.push_back({address, comment});
    }
    return rows;
}

std::vector<ResultRow> ordered_rows(CommentMap&& map)
{
    std::vector<CommentMap::Entry> entries = std::move(map).take_entries();
    std::vector<ResultRow> rows;
    rows.reserve(entries.size());
    for (const std::size_t position : key_order(entries)) {
        auto& [address, comment] = entries[position];
        rows.push_back({std::move(address), std::move(comment)});
    }
    return rows;
}

std::vector<bool> out_of_order(const std::vector<std::string>& addresses)
{
    constexpr std::size_t MIN_JUDGED = 4;
    std::vector<bool> suspect(addresses.size(), false);
    if (addresses.size() < MIN_JUDGED)
        return suspect;
    std::vector<SortKey> keys;
    keys.reserve(addresses.size());
    for (const std::string& a : addresses)
        keys.push_back(sort_key(a));
    // Whether the address at `i` can be judged by the neighbours `a` and `b`: both of its
    // prefix, and in order.
    const auto judged = [&](std::size_t a, std::size_t i, std::size_t b) {
        return keys[a].text == keys[i].text && keys[b].text == keys[i].text && keys[a] < keys[b];
    };
    const std::size_t last = keys.size() - 1;
    for (std::size_t i = 1; i < last; ++i)
        suspect[i] = judged(i - 1, i, i + 1) && !(keys[i - 1] <= keys[i] && keys[i] <= keys[i + 1]);
    suspect[0] = judged(1, 0, 2) && keys[1] < keys[0];
    suspect[last] = judged(last - 2, last, last - 1) && keys[last] < keys[last - 1];
    // The column runs in order when, less the suspects, no address comes before the one
    // above it of its prefix; a few suspects at most, or the order is the column's own.
    const std::size_t suspects = static_cast<std::size_t>(std::count(suspect.begin(), suspect.end(), true));
    const SortKey* above = nullptr;
    bool ordered = 4 * suspects <= keys.size();
    for (std::size_t i = 0; i < keys.size() && ordered; ++i) {
        if (suspect[i])
            continue;
        ordered = !above || above->text != keys[i].text || *above <= keys[i];
        above = &keys[i];
    }
    if (!ordered)
        std::fill(suspect.begin(), suspect.end(), false);
    return suspect;
}

} // namespace korvane
