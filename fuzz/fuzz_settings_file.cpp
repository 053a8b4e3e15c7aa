// Loading any bytes as the settings file. The store always ends with a usable settings
// object, the built-in one when it could not use the file; the first save keeps an
// unusable file as a backup, and what it writes reads back as the same settings.

#include "fuzz/check.h"
#include "fuzz/scratch_dir.h"
#include "settings/settings_store.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using korvane::Json;
using korvane::SettingsStore;
using korvane::fuzz::require;

std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void check_shape(const Json& settings)
{
    require(settings.is_object(), "the settings are an object");
    const auto profiles = settings.find("profiles");
    require(profiles != settings.end() && profiles->is_object(), "profiles is an object");
    for (const Json& record : *profiles)
        require(record.is_object(), "every profile is an object");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const korvane::fuzz::ScratchDir folder("korvane-fuzz-settings");
    folder.clear();
    const auto file = folder.path() / "korvane_settings.json";
    const std::string original(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary) << original;

    SettingsStore store(file);
    const Json& settings = store.load_settings();
    check_shape(settings);
    const bool unusable = store.file_unusable();
    if (unusable)
        require(settings == korvane::default_settings(), "an unusable file gives the defaults");
    for (const std::string& name : store.profile_names())
        store.profile(name);
    store.profile(store.current_profile_name());

    Json expected = settings;
    expected["last_used"] = store.current_profile_name();
    store.save_settings_to_file();
    require(!store.file_unusable(), "a save keeps the unusable file");
    if (unusable)
        require(read_file(folder.path() / "korvane_settings.json.bak") == original,
                "the backup holds the original bytes");

    SettingsStore again(file);
    again.load_settings();
    require(!again.file_unusable(), "a saved file is usable");
    require(again.settings() == expected, "saved settings read back the same");
    require(again.current_profile_name() == store.current_profile_name(), "the current profile survives the save");
    return 0;
}
