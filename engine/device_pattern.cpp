#include "engine/device_pattern.h"

#include "engine/utf8.h"

#include <re2/re2.h>

#include <stdexcept>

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

DevicePattern::DevicePattern(std::string_view prefix_text)
    : pattern_(device_pattern_text(prefix_text))
{
    RE2::Options options;
    options.set_case_sensitive(false);
    options.set_log_errors(false);
    regex_ = std::make_unique<RE2>(pattern_, options);
    if (!regex_->ok())
        throw std::invalid_argument(regex_->error());
}

DevicePattern::~DevicePattern() = default;
DevicePattern::DevicePattern(DevicePattern&&) noexcept = default;
DevicePattern& DevicePattern::operator=(DevicePattern&&) noexcept = default;

bool DevicePattern::matches(std::string_view text) const
{
    return RE2::PartialMatch(text, *regex_);
}

} // namespace korvane
