/*
 * Turns the words of one page into addresses paired with comments, and decides whether the page
 * counts as an address list at all. Device words are chosen by column, pattern and relative
 * height; each then collects the comment-column words whose tops fall in a window around its own.
 * scan_page runs the whole path: it filters both areas, counts distinct texts and builds entries
 * only when enough are found. The steps pass pointers into the caller's Words, which must stay
 * unchanged until the texts have been copied out.
 */
#include "engine/page_scan.h"

#include "engine/cad_text.h"
#include "engine/utf8.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

namespace korvane {

namespace {

// Words whose tops differ by more than this start a new line of a comment.
constexpr double COMMENT_LINE_GAP = 3;

std::string without_asterisks(std::string text)
{
    std::erase(text, '*');
    return text;
}

} // namespace

std::vector<const Word*> filtered_device_words(const Words& words, const DevicePattern& pattern, const ScanArea& area,
                                               double noise_ratio)
{
    std::vector<const Word*> candidates;
    double tallest = 0;
    for (const Word& w : words) {
        if (in_address_column(area, w) && pattern.matches(w.text)) {
            tallest = candidates.empty() ? w.height() : std::max(tallest, w.height());
            candidates.push_back(&w);
        }
    }
    // The tallest match is known only after the loop, so the height test needs a second pass. With
    // a tallest of 10 and a ratio of 0.5, a word of height 5 stays and one of 4.9 goes.
    const double min_height = tallest * noise_ratio;
    // The negated >= also drops a NaN height, which a plain < would keep.
    std::erase_if(candidates, [min_height](const Word* w) { return !(w->height() >= min_height); });
    return candidates;
}

namespace {

// The filtered device words of area 1 and, when present, area 2.
struct AreaDevices {
    std::vector<const Word*> area1;
    std::vector<const Word*> area2;

    AreaDevices(const Words& words, const DevicePattern& pattern, const ScanAreas& areas, double noise_ratio)
        : area1(filtered_device_words(words, pattern, areas.area1, noise_ratio))
    {
        if (areas.area2)
            area2 = filtered_device_words(words, pattern, *areas.area2, noise_ratio);
    }

    // A text found in both areas counts once: A and B in area 1 with B and C in area 2 give 3. The
    // views borrow the words' own texts, so sorting copies no strings.
    std::size_t distinct_texts() const
    {
        std::vector<std::string_view> texts;
        texts.reserve(area1.size() + area2.size());
        for (const auto* list : {&area1, &area2})
            for (const Word* w : *list)
                texts.push_back(w->text);
        std::sort(texts.begin(), texts.end());
        return static_cast<std::size_t>(std::unique(texts.begin(), texts.end()) - texts.begin());
    }

    // The distinct texts in the page's order, area 1's first; for pages with few.
    std::vector<std::string> distinct_in_order() const
    {
        // The linear search per word is cheap because scan_page asks for this list only below
        // QUALIFYING_DEVICE_COUNT, so it never grows past seven texts.
        std::vector<std::string> texts;
        for (const auto* list : {&area1, &area2})
            for (const Word* w : *list)
                if (std::find(texts.begin(), texts.end(), w->text) == texts.end())
                    texts.push_back(w->text);
        return texts;
    }

    double tallest() const
    {
        double tallest = 0;
        for (const auto* list : {&area1, &area2})
            for (const Word* w : *list)
                tallest = std::max(tallest, w->height());
        return tallest;
    }
};

// Bounds are strict, so a word exactly on an edge lies outside. An area's two columns share one
// row range.
bool in_any_column(const ScanAreas& areas, const Word& w)
{
    const auto in_area = [&](const ScanArea& a) {
        const bool rows = a.y_min < w.top && w.top < a.y_max;
        return rows && ((a.addr_min < w.x0 && w.x0 < a.addr_max) || (a.comm_min < w.x0 && w.x0 < a.comm_max));
    };
    return in_area(areas.area1) || (areas.area2 && in_area(*areas.area2));
}

// Every address ends in a hexadecimal digit; most words of a drawing do not, and are
// passed over without asking the pattern.
bool may_be_address(std::string_view text)
{
    return !text.empty() && std::isxdigit(static_cast<unsigned char>(text.back()));
}

// The pattern is asked last, after the cheaper tests. A text that occurs twice is listed twice.
std::vector<std::string> stray_addresses(const Words& words, const DevicePattern& pattern, const ScanAreas& areas,
                                         double min_height)
{
    std::vector<std::string> stray;
    for (const Word& w : words)
        if (may_be_address(w.text) && w.height() >= min_height && !in_any_column(areas, w) && pattern.matches(w.text))
            stray.push_back(w.text);
    return stray;
}

void append_entries(const Words& words, const DevicePattern& pattern, const ScanArea& area,
                    const std::vector<const Word*>& devices, std::vector<CommentMap::Entry>& entries)
{
    if (devices.empty())
        return;
    // One column serves all devices of the area, so the page is searched and sorted once instead
    // of once per device.
    const CommentColumn column(words, pattern, area);
    entries.reserve(entries.size() + devices.size());
    for (const Word* device : devices)
        entries.emplace_back(device->text, column.comment_for(*device));
}

} // namespace

std::size_t page_device_count(const Words& words, const DevicePattern& pattern, const ScanAreas& areas,
                              double noise_ratio)
{
    return AreaDevices(words, pattern, areas, noise_ratio).distinct_texts();
}

CommentColumn::CommentColumn(const Words& words, const DevicePattern& pattern, const ScanArea& area)
    : area_(area)
{
    for (const Word& w : words)
        if (area.y_min < w.top && w.top < area.y_max && area.comm_min < w.x0 && w.x0 < area.comm_max)
            entries_.push_back({&w, pattern.matches(w.text)});
    // Sorting the whole column once gives every window's words in (top, x0) order, ties
    // kept in the page's word order, as sorting each window by itself would.
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return a.word->top != b.word->top ? a.word->top < b.word->top : a.word->x0 < b.word->x0;
    });
}

// The window includes both ends: for a device at top 100 with y_tol_up 2 and y_tol 10, words with
// tops from 98 to 110 are taken. An empty window gives an empty comment.
std::string CommentColumn::comment_for(const Word& device) const
{
    // The binary search relies on the constructor's order by top: words above the window all come
    // first.
    const auto first = std::partition_point(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !(-area_.y_tol_up <= e.word->top - device.top);
    });
    std::string comment;
    std::optional<double> last_top;
    const Word* last_used = nullptr;
    for (auto it = first; it != entries_.end() && it->word->top - device.top <= area_.y_tol; ++it) {
        if (it->is_device)
            continue;
        const Word* word = it->word;
        // The gap is measured from the previous word used, not from the line's first: tops 100,
        // 102 and 104 stay on one line, while 100 and 104 in succession are parted.
        if (last_top && std::abs(word->top - *last_top) > COMMENT_LINE_GAP)
            comment += ' ';
        else if (word->space_before && last_used == word - 1)
            comment += ' ';
        comment += without_asterisks(clean_cad_double_text(word->text));
        // Skipped device words leave both markers alone. A word that follows one in the page's
        // order therefore fails the neighbour test above and is joined without a blank if on the
        // same line.
        last_top = word->top;
        last_used = word;
    }
    return std::string(trim_blanks(comment));
}

// Builds the whole column for a single device; for several, keep one CommentColumn and call
// comment_for on it.
std::string assemble_comment(const Words& words, const DevicePattern& pattern, const ScanArea& area, const Word& device)
{
    return CommentColumn(words, pattern, area).comment_for(device);
}

std::vector<CommentMap::Entry> area_entries(const Words& words, const DevicePattern& pattern, const ScanArea& area,
                                            double noise_ratio)
{
    std::vector<CommentMap::Entry> entries;
    append_entries(words, pattern, area, filtered_device_words(words, pattern, area, noise_ratio), entries);
    return entries;
}

// The entries are a temporary owned by this loop, so their comments can be moved into the map.
void extract_from_words(const Words& words, const DevicePattern& pattern, const ScanArea& area, double noise_ratio,
                        CommentMap& comments)
{
    for (auto& [address, comment] : area_entries(words, pattern, area, noise_ratio))
        comments.merge(address, std::move(comment));
}

PageFindings scan_page(const Words& words, const DevicePattern& pattern, const ScanAreas& areas, double noise_ratio)
{
    // Each area's device words are found once, for the qualification and the entries.
    const AreaDevices devices(words, pattern, areas, noise_ratio);
    PageFindings findings;
    findings.device_count = devices.distinct_texts();
    if (findings.device_count < QUALIFYING_DEVICE_COUNT) {
        if (findings.device_count > 0)
            findings.unqualified_devices = devices.distinct_in_order();
        return findings;
    }
    // The height limit comes from the tallest device of both areas together. With tallest words of
    // 10 and 6 and a ratio of 0.5, a stray needs 5, though the second area itself accepts 3.
    findings.stray_addresses = stray_addresses(words, pattern, areas, devices.tallest() * noise_ratio);
    append_entries(words, pattern, areas.area1, devices.area1, findings.entries);
    if (areas.area2)
        append_entries(words, pattern, *areas.area2, devices.area2, findings.entries);
    // Runs after both areas are appended, so the count covers all entries, repeated addresses
    // included.
    for (const auto& [address, comment] : findings.entries)
        findings.unreadable_chars += count_unreadable(address) + count_unreadable(comment);
    return findings;
}

} // namespace korvane
