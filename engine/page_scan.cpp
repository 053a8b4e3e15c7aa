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

std::vector<const Word*> filtered_device_words(const Words& words, const DevicePattern& pattern,
                                               const ScanArea& area, double noise_ratio)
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

std::size_t page_device_count(const Words& words, const DevicePattern& pattern,
                              const ScanAreas& areas, double noise_ratio)
{
    std::set<std::string_view> texts;
    for (const Word* w : filtered_device_words(words, pattern, areas.area1, noise_ratio))
        texts.insert(w->text);
    if (areas.area2)
        for (const Word* w : filtered_device_words(words, pattern, *areas.area2, noise_ratio))
            texts.insert(w->text);
    return texts.size();
}

std::string assemble_comment(const Words& words, const DevicePattern& pattern,
                             const ScanArea& area, const Word& device)
{
    std::vector<const Word*> window;
    for (const Word& w : words)
        if (in_comment_window(area, device, w))
            window.push_back(&w);
    std::stable_sort(window.begin(), window.end(), [](const Word* a, const Word* b) {
        return a->top != b->top ? a->top < b->top : a->x0 < b->x0;
    });

    std::string comment;
    std::optional<double> last_top;
    for (const Word* w : window) {
        if (pattern.matches(w->text))
            continue;
        if (last_top && std::abs(w->top - *last_top) > COMMENT_LINE_GAP)
            comment += ' ';
        comment += without_asterisks(clean_cad_double_text(w->text));
        last_top = w->top;
    }
    return std::string(trim_blanks(comment));
}

void extract_from_words(const Words& words, const DevicePattern& pattern, const ScanArea& area,
                        double noise_ratio, CommentMap& comments)
{
    for (const Word* device : filtered_device_words(words, pattern, area, noise_ratio))
        comments.merge(device->text, assemble_comment(words, pattern, area, *device));
}

} // namespace korvane
