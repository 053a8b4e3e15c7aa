#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace korvane {

/// Address text to the best comment found for it, in order of first insertion.
/// Keys compare exactly: no case folding, trimming or normalisation.
class CommentMap final {
public:
    using Entry = std::pair<std::string, std::string>;

    /// Inserts the address with its comment, or replaces the stored comment when this
    /// one is strictly longer in code points. A replaced key keeps its first place.
    void merge(const std::string& address, std::string comment);

    const std::vector<Entry>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const std::string* find(std::string_view address) const;
    /// The address's place among the entries, when it is a key.
    std::optional<std::size_t> position(std::string_view address) const;
    /// Hands over the entries and leaves the map empty.
    std::vector<Entry> take_entries() &&;

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> index_;
};

} // namespace korvane
