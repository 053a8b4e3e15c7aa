#include "engine/device_pattern.h"

#include "engine/utf8.h"

#include <re2/re2.h>

#include <stdexcept>
#include <string>

namespace korvane {

std::string device_pattern_text(std::string_view prefix_text)
{
    std::string joined;
    std::size_t start = 0;
    while (start <= prefix_text.size()) {
        std::size_t comma = prefix_text.find(',', start);
        if (comma == std::string_view::npos)
            comma = prefix_text.size();
        const std::string_view piece = trim_blanks(prefix_text.substr(start, comma - start));
        if (!piece.empty()) {
            if (!joined.empty())
                joined += '|';
            joined += piece;
        }
        start = comma + 1;
    }
    return "^\\s*(" + joined + ")[0-9A-F]{1,7}\\s*$";
}

namespace {

// What the pattern's \s stands for.
constexpr std::string_view PATTERN_BLANKS = " \t\n\f\r";

// The field's label, as the form shows it, for messages about the prefix text.
constexpr const char* PREFIX_FIELD = "抽出デバイス (カンマ区切り) の指定";

// Far beyond any real list of prefixes, and small enough that the pattern engine never
// walks into its own internal limits, where it prints to standard error unasked.
constexpr std::size_t MAX_PREFIX_TEXT_BYTES = 10000;

} // namespace

DevicePattern::DevicePattern(std::string_view prefix_text)
    : pattern_(device_pattern_text(prefix_text))
{
    if (prefix_text.size() > MAX_PREFIX_TEXT_BYTES)
        throw std::invalid_argument(std::string(PREFIX_FIELD) + "が長すぎます (" + std::to_string(prefix_text.size())
                                    + " バイト、" + std::to_string(MAX_PREFIX_TEXT_BYTES) + " バイトまで)");
    RE2::Options options;
    options.set_case_sensitive(false);
    options.set_log_errors(false);
    regex_ = std::make_unique<RE2>(pattern_, options);
    // Only a parenthesis typed into a prefix can close the group early and let a match
    // end elsewhere than in the digits.
    digits_last_ = prefix_text.find(')') == std::string_view::npos;
    if (!regex_->ok())
        throw std::invalid_argument(std::string(PREFIX_FIELD) + "が正しくありません: " + regex_->error());
}

DevicePattern::~DevicePattern() = default;
DevicePattern::DevicePattern(DevicePattern&&) noexcept = default;
DevicePattern& DevicePattern::operator=(DevicePattern&&) noexcept = default;

bool DevicePattern::matches(std::string_view text) const
{
    if (digits_last_) {
        const std::size_t end = text.find_last_not_of(PATTERN_BLANKS);
        const char last = end == std::string_view::npos ? '\0' : text[end];
        const bool hex = (last >= '0' && last <= '9') || (last >= 'A' && last <= 'F') || (last >= 'a' && last <= 'f');
        if (!hex)
            return false;
    }
    return RE2::PartialMatch(text, *regex_);
}

} // namespace korvane
