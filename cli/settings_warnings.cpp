#include "cli/settings_warnings.h"

#include "engine/numbers.h"
#include "engine/scan_area.h"
#include "engine/utf8.h"
#include "settings/profile_json.h"

#include <array>
#include <cmath>
#include <limits>
#include <sstream>

namespace korvane {

namespace {

std::string number_text(double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

// The number the scan takes from each key, read as the scan reads it; empty for the keys
// it takes no number from (the prefixes, use_area2, and area 2's while it is off).
std::array<std::optional<double>, PROFILE_KEYS.size()> numbers_used(const Profile& profile)
{
    Profile with_area2 = profile;
    with_area2.use_area2 = true;
    const ScanAreas areas = form_scan_areas(with_area2);
    std::array<std::optional<double>, PROFILE_KEYS.size()> used;
    used[1] = noise_ratio(profile) * 100;
    const auto put = [&](std::size_t first, const ScanArea& a) {
        const std::array values{a.addr_min, a.addr_max, a.comm_min, a.comm_max, a.y_min, a.y_max, a.y_tol_up, a.y_tol};
        for (std::size_t i = 0; i < values.size(); ++i)
            used[first + i] = values[i];
    };
    put(2, areas.area1); // a1_addr_min ... a1_y_tol
    if (profile.use_area2)
        put(11, *areas.area2); // a2_addr_min ... a2_y_tol
    return used;
}

// What is wrong with one stored value, and what is used in its place; empty when nothing.
std::string problem_of(std::size_t key, const Json& value, const std::string& text, const std::optional<double>& number)
{
    const std::string shown = value.dump();
    if (PROFILE_KEYS[key] == "use_area2")
        return value.is_boolean() ? "" : shown + " は true でも false でもないため、false を使います";
    if (value.is_number() || value.is_boolean())
        return shown + " は文字列ではないため、\"" + text + "\" として使います";
    if (!value.is_string())
        return shown + " は文字列ではないため、既定の \"" + text + "\" を使います";
    if (!number || trim_blanks(text).empty())
        return "";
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
        if (!name_given)
            warnings.push_back("警告: last_used の \"" + profile_name
                               + "\" という名前のプロファイルはないため、既定値を使います" + file);
        return warnings;
    }
    const Profile profile = store.profile(profile_name);
    const Json record = profile_to_record(profile);
    const auto numbers = numbers_used(profile);
    for (std::size_t key = 0; key < PROFILE_KEYS.size(); ++key) {
        const auto stored = found->find(PROFILE_KEYS[key]);
        if (stored == found->end())
            continue;
        const Json& used = record.at(std::string(PROFILE_KEYS[key]));
        const std::string text = used.is_string() ? used.get<std::string>() : std::string();
        const std::string problem = problem_of(key, *stored, text, numbers[key]);
        if (!problem.empty())
            warnings.push_back("警告: プロファイル \"" + profile_name + "\" の " + std::string(PROFILE_KEYS[key])
                               + " の値 " + problem + file);
    }
    return warnings;
}

} // namespace korvane
