/*
 * Keeps the entries in a vector in order of insertion and finds them through a hash index from
 * address to position. Positions stay valid because entries are only appended or changed in place,
 * until take_entries empties both containers together.
 */
#include "engine/comment_map.h"

#include <utility>

namespace korvane {

namespace {

// Comments are compared by length in code points, so count every byte that does
// not continue a multi-byte UTF-8 sequence.
std::size_t code_points(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes 0x80 to 0xBF continue a character, so the three bytes E3 81 82 count once.
        if (byte < 0x80 || byte > 0xBF)
            ++count;
    }
    return count;
}

} // namespace

void CommentMap::merge(const std::string& address, std::string comment)
{
    // The size is read before the entry is appended, so it is the place the new entry will take.
    const auto [found, inserted] = index_.try_emplace(address, entries_.size());
    if (inserted) {
        entries_.emplace_back(address, std::move(comment));
        return;
    }
    // On equal length the comment stored first stays.
    std::string& stored = entries_[found->second].second;
    if (code_points(comment) > code_points(stored))
        stored = std::move(comment);
}

const std::string* CommentMap::find(std::string_view address) const
{
    const auto at = position(address);
    return at ? &entries_[*at].second : nullptr;
}

std::optional<std::size_t> CommentMap::position(std::string_view address) const
{
    const auto found = index_.find(std::string(address));
    return found == index_.end() ? std::nullopt : std::optional<std::size_t>(found->second);
}

std::vector<CommentMap::Entry> CommentMap::take_entries() &&
{
    // The positions would otherwise point into a vector that has been handed away.
    index_.clear();
    return std::exchange(entries_, {});
}

} // namespace korvane
