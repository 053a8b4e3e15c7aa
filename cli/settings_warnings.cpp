/*
 * Compares the chosen profile as stored in the settings file with what the program takes from it,
 * and words a warning where the two differ. The stored JSON shows what was written, the Profile
 * holds the text read from it, and numbers_used gives the numbers the scan works with. They are
 * matched through PROFILE_FIELDS, so an index must mean the same field in both loops.
 */
#include "cli/settings_warnings.h"

#include "engine/numbers.h"
#include "engine/scan_area.h"
#include "engine/utf8.h"
#include "platform/path_utf8.h"
#include "settings/profile_json.h"

#include <array>
#include <cmath>
#include <limits>
#include <sstream>

namespace korvane {

namespace {

// Default stream formatting keeps six significant digits and drops trailing zeros, so 50.0 reads
// "50".
std::string number_text(double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

// The number the scan takes from each field, read as the scan reads it; empty for the
// fields it takes no number from (the prefixes, use_area2, and area 2's while it is off).
std::array<std::optional<double>, PROFILE_FIELDS.size()> numbers_used(const Profile& profile)
{
    const ScanAreas areas = form_scan_areas(profile);
    std::array<std::optional<double>, PROFILE_FIELDS.size()> used;
    for (std::size_t i = 0; i < PROFILE_FIELDS.size(); ++i) {
        const ProfileField& field = PROFILE_FIELDS[i];
        // Scaled by 100, so a ratio of 0.3 is reported as 30.
        if (field.text == &Profile::noise_threshold)
            used[i] = noise_ratio(profile) * 100;
        else if (field.area == 1)
            used[i] = area_value(areas.area1, field.input);
        else if (field.area == 2 && areas.area2)
            used[i] = area_value(*areas.area2, field.input);
    }
    return used;
}

// What is wrong with one stored value, and what is used in its place; empty when nothing.
std::string problem_of(const ProfileField& field, const Json& value, const std::string& text,
                       const std::optional<double>& number)
{
    const std::string shown = value.dump();
    if (field.flag != nullptr)
        return value.is_boolean() ? "" : shown + " は true でも false でもないため、false を使います";
    if (value.is_number() || value.is_boolean())
        return shown + " は文字列ではないため、\"" + text + "\" として使います";
    if (!value.is_string())
        return shown + " は文字列ではないため、既定の \"" + text + "\" を使います";
    // Fields the scan takes no number from end here, as does blank text, which gets no warning.
    if (!number || trim_blanks(text).empty())
        return "";
    // NaN as the fallback marks text that cannot be read, such as "abc"; the message then names
    // the number the scan uses instead.
    const double read = safe_float(text, std::numeric_limits<double>::quiet_NaN());
    if (std::isnan(read))
        return shown + " は数として読めないため、" + number_text(*number) + " を使います";
    if (!std::isfinite(read))
        return shown + " は有限の数ではありません (" + number_text(read) + " として使います)";
    return "";
}

} // namespace

std::vector<std::string> settings_warnings(const SettingsStore& store, const std::string& profile_name, bool name_given)
{
    const std::string file = " (設定ファイル: " + path_utf8(store.config_file()) + ")";
    std::vector<std::string> warnings;
    const auto found = store.profiles().find(profile_name);
    if (found == store.profiles().end()) {
        // Without a stored profile there are no values to compare. Only a name that came from
        // last_used gets a line; for a given name the list stays empty.
        if (!name_given)
            warnings.push_back("警告: last_used の \"" + profile_name
                               + "\" という名前のプロファイルはないため、既定値を使います" + file);
        return warnings;
    }
    const Profile profile = store.profile(profile_name);
    const auto numbers = numbers_used(profile);
    for (std::size_t i = 0; i < PROFILE_FIELDS.size(); ++i) {
        const ProfileField& field = PROFILE_FIELDS[i];
        const auto stored = found->find(field.key);
        if (stored == found->end())
            continue;
        // Reading through a null member pointer is undefined, so a field without a text member
        // gets an empty string.
        const std::string text = field.text != nullptr ? profile.*field.text : std::string();
        const std::string problem = problem_of(field, *stored, text, numbers[i]);
        if (!problem.empty())
            warnings.push_back("警告: プロファイル \"" + profile_name + "\" の " + std::string(field.key) + " の値 "
                               + problem + file);
    }
    return warnings;
}

} // namespace korvane
