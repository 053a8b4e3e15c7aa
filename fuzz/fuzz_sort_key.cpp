// sort_key and the row order on any addresses (one per input line). The key is checked
// against a regular expression that reads the address as described for the ordering:
// the longest upper-case letter run that still leaves a hexadecimal digit after it,
// then the longest upper-case hexadecimal run.

#include "engine/address_order.h"
#include "engine/comment_map.h"
#include "fuzz/check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <regex>
#include <string>
#include <vector>

namespace {

using korvane::HexNumber;
using korvane::SortKey;
using korvane::fuzz::require;

// libstdc++'s regex recurses per character; short addresses are what it checks.
constexpr std::size_t ORACLE_LENGTH = 40;

SortKey expected_key(const std::string& address)
{
    static const std::regex key_pattern("^([A-Z]+)([0-9A-F]+)");
    std::smatch match;
    if (!std::regex_search(address, match, key_pattern))
        return {address, HexNumber()};
    return {match[1].str(), HexNumber::from_digits(match[2].str())};
}

std::vector<std::string> lines_of(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < size && lines.size() <= 32; ++i) {
        if (data[i] == '\n')
            lines.emplace_back();
        else
            lines.back() += static_cast<char>(data[i]);
    }
    return lines;
}

void check_key(const std::string& address, const SortKey& key)
{
    const std::string& digits = key.number.digits;
    require(digits.empty() || digits.front() != '0', "the number has no leading zeros");
    require(std::all_of(digits.begin(), digits.end(),
                        [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }),
            "the number is upper-case hexadecimal");
    require(address.starts_with(key.text), "the text part begins the address");
    if (address.size() <= ORACLE_LENGTH)
        require(key == expected_key(address), "the key is the one the ordering rule gives");
    if (digits.size() <= 16 && !digits.empty())
        require(HexNumber(std::stoull(digits, nullptr, 16)) == key.number, "a number that fits 64 bits is its value");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string> addresses = lines_of(data, size);
    std::vector<SortKey> keys;
    korvane::CommentMap map;
    for (const std::string& address : addresses) {
        keys.push_back(korvane::sort_key(address));
        check_key(address, keys.back());
        // The comment records the order of first insertion.
        if (map.find(address) == nullptr)
            map.merge(address, std::to_string(map.size()));
    }
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const HexNumber& a = keys[i].number;
        const HexNumber& b = keys[i + 1].number;
        require(((a <=> b) < 0) == ((b <=> a) > 0), "numbers compare antisymmetrically");
        if (a.digits.size() <= 16 && b.digits.size() <= 16)
            require((a < b) == (std::stoull("0" + a.digits, nullptr, 16) < std::stoull("0" + b.digits, nullptr, 16)),
                    "numbers compare by value");
    }

    // The rows are the map's entries, sorted by key, ties in the map's order.
    const std::vector<korvane::ResultRow> rows = korvane::ordered_rows(map);
    require(rows.size() == map.size(), "one row per entry");
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        const SortKey a = korvane::sort_key(rows[i].Address);
        const SortKey b = korvane::sort_key(rows[i + 1].Address);
        require(a <= b, "rows are in key order");
        if (a == b)
            require(std::stoul(rows[i].Comment) < std::stoul(rows[i + 1].Comment),
                    "equal keys keep the order of first insertion");
    }
    return 0;
}
