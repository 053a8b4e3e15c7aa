#include "settings/settings_store.h"

#include "platform/atomic_file.h"
#include "platform/file_kind.h"
#include "platform/line_ends.h"
#include "platform/path_utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <system_error>

#ifdef __linux__
#include <fcntl.h>
#endif

namespace korvane {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view SAVE_SUCCEEDED = "DEBUG: JSONの保存に成功しました！";
constexpr std::string_view SAVE_FAILED = "DEBUG: 保存に失敗しました。理由: ";

// Why the settings are not of the shape the program uses; empty when they are.
std::string shape_problem(const Json& settings)
{
    if (!settings.is_object())
        return "最上位が JSON のオブジェクトではありません";
    const auto profiles = settings.find("profiles");
    if (profiles == settings.end())
        return "\"profiles\" がありません";
    if (!profiles->is_object())
        return "\"profiles\" が JSON のオブジェクトではありません";
    for (auto it = profiles->begin(); it != profiles->end(); ++it)
        if (!it->is_object())
            return "プロファイル \"" + it.key() + "\" が JSON のオブジェクトではありません";
    return {};
}

// A settings file holds a few kilobytes a level or four deep. Far larger or deeper
// text is no settings file of ours, and the JSON code copies, compares and writes
// values recursively, so unbounded nesting would overflow the stack on the first save.
constexpr std::size_t MAX_SETTINGS_BYTES = 16 << 20;
constexpr std::size_t MAX_SETTINGS_DEPTH = 100;

// The whole file, or nothing, with the reason in `problem`, when it is no regular file,
// cannot be read or is too large. Reading stops past the limit, so a file that keeps
// growing cannot exhaust memory.
std::optional<std::string> read_bytes(const fs::path& file, std::string& problem)
{
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    // A name too long, or a folder on the way that may not be searched: not a kind of file.
    if (ec && status.type() != fs::file_type::not_found) {
        problem = "調べられません: " + ec.message();
        return std::nullopt;
    }
    if (!fs::is_regular_file(status)) {
        // A folder, or a device or pipe that might never end.
        problem = std::string("通常のファイルではなく") + file_kind_name(status.type()) + "です";
        return std::nullopt;
    }
    try {
        errno = 0;
        std::ifstream in(file, std::ios::binary);
        if (!in.is_open()) {
            problem = "開けません: " + std::generic_category().message(errno != 0 ? errno : EIO);
            return std::nullopt;
        }
        std::string bytes;
        char buffer[65536];
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
            bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
            if (bytes.size() > MAX_SETTINGS_BYTES) {
                problem = "大きすぎます (16 MiB まで)";
                return std::nullopt;
            }
        }
        if (!in.bad())
            return bytes;
    } catch (const std::ios_base::failure&) {
        // The stream buffer reports read errors (an I/O error) by throwing.
    }
    problem = "読み取りに失敗しました";
    return std::nullopt;
}

// Checks that text is JSON nested no deeper than the limit, without building it, and
// keeps where and why it is not.
class NestingCheck final : public nlohmann::json_sax<Json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return enter(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return --depth_, true; }
    bool start_array(std::size_t) override { return enter(); }
    bool end_array() override { return --depth_, true; }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error) override
    {
        error_at_ = position;
        // The parser checks UTF-8 inside strings; outside them any stray byte is a syntax error.
        bad_utf8_ = std::string_view(error.what()).find("UTF-8") != std::string_view::npos;
        return false;
    }

    bool too_deep() const { return too_deep_; }
    std::size_t error_at() const { return error_at_; }
    bool bad_utf8() const { return bad_utf8_; }

private:
    bool enter()
    {
        too_deep_ = ++depth_ > MAX_SETTINGS_DEPTH;
        return !too_deep_;
    }

    std::size_t depth_ = 0;
    bool too_deep_ = false;
    std::size_t error_at_ = 0;
    bool bad_utf8_ = false;
};

// "L行 C列" of the character at a 1-based byte position, columns counted in characters.
std::string line_and_column(const std::string& bytes, std::size_t position)
{
    const std::size_t end = std::min(std::max<std::size_t>(position, 1), bytes.size());
    std::size_t line = 1;
    std::size_t column = 0;
    for (std::size_t i = 0; i < end; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (bytes[i] == '\n') {
            ++line;
            column = 0;
        } else if ((byte & 0xC0) != 0x80) {
            ++column;
        }
    }
    return std::to_string(line) + "行 " + std::to_string(std::max<std::size_t>(column, 1)) + "列";
}

Json parse_settings(const std::string& bytes, std::string& problem)
{
    if (bytes.empty()) {
        problem = "空のファイルです";
        return Json(Json::value_t::discarded);
    }
    NestingCheck check;
    if (!Json::sax_parse(bytes, &check)) {
        if (check.too_deep())
            problem = "入れ子が深すぎます (100 段まで)";
        else if (check.bad_utf8())
            problem = "UTF-8 ではありません (" + line_and_column(bytes, check.error_at()) + ")";
        else
            problem = "JSON として正しくありません (" + line_and_column(bytes, check.error_at()) + ")";
        return Json(Json::value_t::discarded);
    }
    Json parsed = Json::parse(bytes, nullptr, false);
    problem = shape_problem(parsed);
    return problem.empty() ? parsed : Json(Json::value_t::discarded);
}

// Nothing for a missing file; a discarded value, and the reason in `problem`, for a
// file that is there but unusable.
std::optional<Json> read_settings_file(const fs::path& file, std::string& problem)
{
    std::error_code ec;
    if (fs::status(file, ec).type() == fs::file_type::not_found)
        return std::nullopt;
    const std::optional<std::string> bytes = read_bytes(file, problem);
    return bytes ? parse_settings(*bytes, problem) : Json(Json::value_t::discarded);
}

std::string initial_profile_name(const Json& settings)
{
    const auto last_used = settings.find("last_used");
    if (last_used != settings.end() && last_used->is_string())
        return last_used->get<std::string>();
    const Json& profiles = settings.at("profiles");
    if (!profiles.empty())
        return profiles.begin().key();
    return std::string(DEFAULT_PROFILE_NAME);
}

// Renames unless `to` exists; returns whether it renamed. Throws on other failures.
bool rename_unless_exists(const fs::path& from, const fs::path& to)
{
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    // EINVAL: the file system cannot refuse to replace, so check first instead.
    if (errno != EINVAL && errno != ENOSYS)
        throw std::system_error(errno, std::generic_category());
#endif
    if (fs::exists(fs::symlink_status(to)))
        return false;
    fs::rename(from, to);
    return true;
}

fs::path backup_path(const fs::path& file, int number)
{
    std::u8string name = file.filename().u8string();
    if (number > 1) {
        const std::string digits = std::to_string(number);
        name += u8".";
        name.append(digits.begin(), digits.end());
    }
    return file.parent_path() / (name + u8".bak");
}

// Gives the file a second name; false when `backup` is taken. The file stays at its
// path meanwhile, so a save cut short anywhere leaves the old file in place. Where the
// file system has no hard links a copy does the same; a folder, which neither can
// take, is moved aside.
bool keep_under(const fs::path& file, const fs::path& backup)
{
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(file, ec)))
        return rename_unless_exists(file, backup);
    fs::create_hard_link(file, backup, ec);
    if (!ec)
        return true;
    if (ec == std::errc::file_exists || fs::exists(fs::symlink_status(backup, ec)))
        return false;
    try {
        fs::copy_file(file, backup);
    } catch (...) {
        fs::remove(backup, ec); // no half copy that looks like a backup
        throw;
    }
    return true;
}

void keep_as_backup(const fs::path& file)
{
    constexpr int MAX_BACKUPS = 1000;
    for (int number = 1; number <= MAX_BACKUPS; ++number) {
        const fs::path backup = backup_path(file, number);
        try {
            if (keep_under(file, backup))
                return;
        } catch (const std::system_error& error) {
            throw std::runtime_error("壊れた設定ファイルを控えとして残せません: " + path_utf8(file) + " → "
                                     + path_utf8(backup) + " (" + error.code().message() + ")");
        }
    }
    throw std::runtime_error("壊れた設定ファイルの控えに使える名前が残っていません: " + path_utf8(file));
}

std::string settings_file_text(Json settings, const std::string& current_profile_name)
{
    settings["last_used"] = current_profile_name;
    // Every line break is the layout's own: strings carry theirs escaped.
    return with_system_line_ends(settings.dump(4, ' ', false));
}

} // namespace

std::string save_outcome_line(const SaveOutcome& outcome)
{
    return outcome.saved ? std::string(SAVE_SUCCEEDED) : std::string(SAVE_FAILED) + outcome.reason;
}

Json default_settings()
{
    Json settings = Json::object();
    settings["profiles"][std::string(DEFAULT_PROFILE_NAME)] = profile_to_record(Profile{});
    settings["last_used"] = DEFAULT_PROFILE_NAME;
    return settings;
}

SettingsStore::SettingsStore(fs::path config_file)
    : config_file_(std::move(config_file))
    , settings_(default_settings())
    , current_profile_name_(DEFAULT_PROFILE_NAME)
{
}

const Json& SettingsStore::load_settings()
{
    load_problem_.clear();
    std::optional<Json> read = read_settings_file(config_file_, load_problem_);
    file_damaged_ = read && read->is_discarded();
    settings_ = read && !file_damaged_ ? std::move(*read) : default_settings();
    current_profile_name_ = initial_profile_name(settings_);
    return settings_;
}

SaveOutcome SettingsStore::save_settings_to_file()
{
    try {
        const std::string text = settings_file_text(settings_, current_profile_name_);
        keep_damaged_file();
        write_file_atomically(config_file_, text);
        return {.saved = true, .reason = {}};
    } catch (const std::exception& error) {
        return {.saved = false, .reason = error.what()};
    } catch (...) {
        return {.saved = false, .reason = "原因不明のエラーです"};
    }
}

void SettingsStore::keep_damaged_file()
{
    if (!file_damaged_)
        return;
    std::error_code ec;
    // Someone may have removed it meanwhile; then there is nothing left to keep.
    // Through a link, the file it points to is the one kept and then replaced.
    const fs::path file = resolve_links(config_file_);
    if (fs::symlink_status(file, ec).type() != fs::file_type::not_found)
        keep_as_backup(file);
    file_damaged_ = false;
}

const Json& SettingsStore::profiles() const
{
    return settings_.at("profiles");
}

Json& SettingsStore::profiles_object()
{
    return settings_.at("profiles");
}

Profile SettingsStore::profile(std::string_view name) const
{
    const auto found = profiles().find(name);
    return found == profiles().end() ? Profile{} : profile_from_record(*found);
}

void SettingsStore::store_profile(const std::string& name, const Profile& profile)
{
    profiles_object()[name] = profile_to_record(profile);
}

void SettingsStore::delete_profile(std::string_view name)
{
    profiles_object().erase(name);
}

bool SettingsStore::has_profile(std::string_view name) const
{
    return profiles().contains(name);
}

std::vector<std::string> SettingsStore::profile_names() const
{
    std::vector<std::string> names;
    names.reserve(profiles().size());
    for (auto it = profiles().begin(); it != profiles().end(); ++it)
        names.push_back(it.key());
    return names;
}

} // namespace korvane
