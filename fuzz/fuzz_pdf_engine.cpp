// The engine on any bytes as a PDF: open from memory, read the words of the first pages
// and scan them with the sample drawing's profile. Every failure must be a PdfError;
// every word must be whole and finite, and the rows come out sorted and unique.

#include "engine/address_order.h"
#include "engine/page_scan.h"
#include "engine/pdf_document.h"
#include "engine/scan_area.h"
#include "engine/utf8.h"
#include "fixtures/sample_settings.h"
#include "fuzz/check.h"
#include "settings/profile_json.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

namespace {

using korvane::fuzz::require;

// Bounds the work per input; a page more adds little that the first ones do not.
constexpr int MAX_PAGES = 3;

struct Scan {
    korvane::DevicePattern pattern;
    korvane::ScanAreas areas;
    double ratio;
};

const Scan& sample_scan()
{
    static const Scan scan = [] {
        const korvane::Json settings = korvane::Json::parse(korvane::sample_settings_json());
        const korvane::Profile profile =
            korvane::profile_from_record(settings.at("profiles").at(korvane::sample_profile_name));
        return Scan{korvane::DevicePattern(profile.prefixes), korvane::form_scan_areas(profile),
                    korvane::noise_ratio(profile)};
    }();
    return scan;
}

void check_words(const korvane::Words& words)
{
    for (const auto& word : words) {
        const std::u32string text = korvane::utf8_decode(word.text);
        require(!text.empty(), "no word is empty");
        require(std::none_of(text.begin(), text.end(), korvane::is_blank), "no word holds white space");
        require(std::isfinite(word.x0) && std::isfinite(word.x1) && std::isfinite(word.top)
                    && std::isfinite(word.bottom),
                "every word lies somewhere on the page");
    }
}

void read_document(const korvane::PdfDocument& document)
{
    const Scan& scan = sample_scan();
    korvane::CommentMap comments;
    const int pages = std::min(document.page_count(), MAX_PAGES);
    for (int index = 0; index < pages; ++index) {
        try {
            document.page_size(index);
            const korvane::Words words = document.page_words(index);
            check_words(words);
            auto findings = korvane::scan_page(words, scan.pattern, scan.areas, scan.ratio);
            for (auto& [address, comment] : findings.entries)
                comments.merge(address, std::move(comment));
        } catch (const korvane::PdfError&) {
            // A page that cannot be read ends a run; the next one is worth trying here.
        }
    }
    const auto rows = korvane::ordered_rows(comments);
    std::set<std::string> seen;
    for (const auto& row : rows) {
        require(scan.pattern.matches(row.Address), "every address matches the pattern");
        require(seen.insert(row.Address).second, "every address comes once");
    }
    for (std::size_t i = 0; i + 1 < rows.size(); ++i)
        require(korvane::sort_key(rows[i].Address) <= korvane::sort_key(rows[i + 1].Address),
                "rows are in address order");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const korvane::PdfDocument document(korvane::PdfBytes{std::string(reinterpret_cast<const char*>(data), size)});
        read_document(document);
    } catch (const korvane::PdfError&) {
        // A clear error is a correct outcome for damaged input.
    }
    return 0;
}
