#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace re2 {
class RE2;
}

namespace korvane {

/// Decides whether a whole word is a device address: one of the comma-separated
/// prefixes followed by 1 to 7 hexadecimal digits, case ignored. The prefixes are
/// inserted as pattern text, unescaped, so pattern syntax typed into them keeps its
/// meaning; the pattern engine runs in linear time, so no prefix text can hang a scan.
class DevicePattern final {
public:
    /// Builds the pattern from the prefix text. Throws std::invalid_argument, saying
    /// that the prefix field is at fault, followed by the pattern engine's own
    /// description, when the joined prefixes are malformed, or when the prefix text
    /// is longer than 10000 bytes.
    explicit DevicePattern(std::string_view prefix_text);
    ~DevicePattern();
    DevicePattern(DevicePattern&&) noexcept;
    DevicePattern& operator=(DevicePattern&&) noexcept;

    /// True when the whole text is one device address.
    bool matches(std::string_view text) const;

    /// The pattern text as compiled.
    const std::string& pattern() const { return pattern_; }

private:
    std::string pattern_;
    std::unique_ptr<re2::RE2> regex_;
    // Every match then ends in a hexadecimal digit and blanks, so the other words (most
    // of a comment column's) are turned away without running the pattern.
    bool digits_last_ = false;
};

/// The pattern text for a prefix text: the trimmed, non-empty comma-separated pieces
/// joined by "|" inside "^\s*(" ... ")[0-9A-F]{1,7}\s*$".
std::string device_pattern_text(std::string_view prefix_text);

} // namespace korvane
