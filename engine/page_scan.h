#pragma once

#include "engine/comment_map.h"
#include "engine/device_pattern.h"
#include "engine/ocr_request.h"
#include "engine/scan_area.h"
#include "engine/word.h"

#include <cstddef>
#include <string>
#include <vector>

namespace korvane {

/// A page qualifies as an address list when this many distinct device texts pass.
inline constexpr std::size_t QUALIFYING_DEVICE_COUNT = 8;

/// The device words of an area that pass the noise filter, in the page's word order:
/// words in the address column matching the pattern, at least noise_ratio times as
/// tall as the tallest of them.
std::vector<const Word*> filtered_device_words(const Words& words, const DevicePattern& pattern, const ScanArea& area,
                                               double noise_ratio);

/// Number of distinct texts among the filtered device words of area 1 and, when
/// present, area 2 together.
std::size_t page_device_count(const Words& words, const DevicePattern& pattern, const ScanAreas& areas,
                              double noise_ratio);

/// The words of an area's comment column on one page, ready to give any device word its
/// comment. Holds pointers into the page's words, which must outlive it.
class CommentColumn final {
public:
    CommentColumn(const Words& words, const DevicePattern& pattern, const ScanArea& area);

    /// The comment beside a device word, as assemble_comment describes it.
    std::string comment_for(const Word& device) const;

private:
    struct Entry {
        const Word* word;
        bool is_device;
    };
    ScanArea area_;
    std::vector<Entry> entries_;
};

/// The comment beside a device word: the words of its comment window in line order,
/// device addresses left out, each cleaned of CAD doubling and asterisks, words on one
/// line joined directly (or by one blank where white space of their own text parted
/// them) and lines separated by one blank, trimmed.
std::string assemble_comment(const Words& words, const DevicePattern& pattern, const ScanArea& area,
                             const Word& device);

/// Every filtered device word of the area with its comment, in the page's word order.
std::vector<CommentMap::Entry> area_entries(const Words& words, const DevicePattern& pattern, const ScanArea& area,
                                            double noise_ratio);

/// Merges every filtered device word of the area with its comment into the map, in the
/// page's word order.
void extract_from_words(const Words& words, const DevicePattern& pattern, const ScanArea& area, double noise_ratio,
                        CommentMap& comments);

/// What one page contributes to a run.
struct PageFindings {
    std::size_t device_count = 0;
    /// Addresses with their comments in merge order (area 1, then area 2); empty when
    /// the page does not qualify.
    std::vector<CommentMap::Entry> entries;
    /// Characters of those entries that no font map could turn into text (U+FFFD).
    std::size_t unreadable_chars = 0;
    /// For a page that does not qualify: its distinct device texts, in the page's order.
    std::vector<std::string> unqualified_devices;
    /// For a page that qualifies: words that read as addresses, as tall as its devices
    /// (by the noise ratio), outside every address and comment column, in the page's order.
    std::vector<std::string> stray_addresses;
    /// What OCR did on the page, when it was read by OCR.
    OcrReport ocr;
    /// Why the page could not be read, when it could not (it then holds nothing else).
    std::string unread;
};

/// Qualifies a page and, when it qualifies, extracts both areas from its words.
PageFindings scan_page(const Words& words, const DevicePattern& pattern, const ScanAreas& areas, double noise_ratio);

} // namespace korvane
