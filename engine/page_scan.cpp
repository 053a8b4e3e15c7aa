#include "engine/page_scan.h"

#include "engine/cad_text.h"
#include "engine/utf8.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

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
    const double min_height = tallest * noise_ratio;
    std::erase_if(candidates, [min_height](const Word* w) { return !(w->height() >= min_height); });
    return candidates;
}

std::size_t page_device_count(const Words& words, const DevicePattern& pattern, const ScanAreas& areas,
                              double noise_ratio)
{
    std::set<std::string_view> texts;
    for (const Word* w : filtered_device_words(words, pattern, areas.area1, noise_ratio))
        texts.insert(w->text);
    if (areas.area2)
        for (const Word* w : filtered_device_words(words, pattern, *areas.area2, noise_ratio))
            texts.insert(w->text);
    return texts.size();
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

std::string CommentColumn::comment_for(const Word& device) const
{
    const auto first = std::partition_point(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !(-area_.y_tol_up <= e.word->top - device.top);
    });
    std::string comment;
    std::optional<double> last_top;
    for (auto it = first; it != entries_.end() && it->word->top - device.top <= area_.y_tol; ++it) {
        if (it->is_device)
            continue;
        if (last_top && std::abs(it->word->top - *last_top) > COMMENT_LINE_GAP)
            comment += ' ';
        comment += without_asterisks(clean_cad_double_text(it->word->text));
        last_top = it->word->top;
    }
    return std::string(trim_blanks(comment));
}

std::string assemble_comment(const Words& words, const DevicePattern& pattern, const ScanArea& area, const Word& device)
{
    return CommentColumn(words, pattern, area).comment_for(device);
}

std::vector<CommentMap::Entry> area_entries(const Words& words, const DevicePattern& pattern, const ScanArea& area,
                                            double noise_ratio)
{
    std::vector<CommentMap::Entry> entries;
    const auto devices = filtered_device_words(words, pattern, area, noise_ratio);
    if (devices.empty())
        return entries;
    const CommentColumn column(words, pattern, area);
    entries.reserve(devices.size());
    for (const Word* device : devices)
        entries.emplace_back(device->text, column.comment_for(*device));
    return entries;
}

void extract_from_words(const Words& words, const DevicePattern& pattern, const ScanArea& area, double noise_ratio,
                        CommentMap& comments)
{
    for (auto& [address, comment] : area_entries(words, pattern, area, noise_ratio))
        comments.merge(address, std::move(comment));
}

PageFindings scan_page(const Words& words, const DevicePattern& pattern, const ScanAreas& areas, double noise_ratio)
{
    PageFindings findings;
    findings.device_count = page_device_count(words, pattern, areas, noise_ratio);
    if (findings.device_count < QUALIFYING_DEVICE_COUNT)
        return findings;
    findings.entries = area_entries(words, pattern, areas.area1, noise_ratio);
    if (areas.area2) {
        auto more = area_entries(words, pattern, *areas.area2, noise_ratio);
        findings.entries.insert(findings.entries.end(), std::make_move_iterator(more.begin()),
                                std::make_move_iterator(more.end()));
    }
    return findings;
}

} // namespace korvane
