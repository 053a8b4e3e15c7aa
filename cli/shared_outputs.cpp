#include "cli/shared_outputs.h"

#include "engine/utf8.h"
#include "platform/atomic_file.h"

#include <algorithm>
#include <cwctype>
#include <map>
#include <stdexcept>

namespace korvane {

namespace {

// Where an output lands, for comparing outputs: links followed, the path made absolute
// and free of "." and "..", and in one case where file names ignore it.
std::filesystem::path output_identity(const std::filesystem::path& output)
{
    std::filesystem::path target = output;
    try {
        target = resolve_links(output);
    } catch (const std::runtime_error&) {
        // A looping link is refused by the save itself; compare the path as given.
    }
    std::error_code ec;
    std::filesystem::path identity = std::filesystem::weakly_canonical(target, ec);
    if (ec)
        identity = std::filesystem::absolute(target, ec).lexically_normal();
#ifdef _WIN32
    std::wstring folded = identity.native();
    std::transform(folded.begin(), folded.end(), folded.begin(), [](wchar_t c) { return std::towlower(c); });
    identity = folded;
#endif
    return identity;
}

} // namespace

void refuse_shared_outputs(const std::vector<InputOutput>& jobs)
{
    // Two such inputs would overwrite each other, both reporting success.
    std::map<std::filesystem::path, std::filesystem::path> input_of;
    for (const auto& [input, output] : jobs) {
        const auto [first, added] = input_of.emplace(output_identity(output), input);
        if (!added)
            throw std::runtime_error("入力 \"" + path_utf8(first->second) + "\" と \"" + path_utf8(input)
                                     + "\" の出力先が同じです: " + path_utf8(output));
    }
}

} // namespace korvane
