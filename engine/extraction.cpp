#include "engine/extraction.h"

namespace korvane {

CommentMap scan_document(const Profile& profile, const std::filesystem::path& pdf,
                         const ScanObserver& observer)
{
    const DevicePattern pattern(profile.prefixes);
    const ScanAreas areas = form_scan_areas(profile);
    const double ratio = noise_ratio(profile);

    CommentMap comments;
    const PdfDocument document(pdf);
    const int page_count = document.page_count();
    for (int index = 0; index < page_count; ++index) {
        const int page = index + 1;
        if (observer.page_started)
            observer.page_started(page, page_count);
        const Words words = document.page_words(index);
        const std::size_t devices = page_device_count(words, pattern, areas, ratio);
        if (devices < QUALIFYING_DEVICE_COUNT)
            continue;
        if (observer.page_qualified)
            observer.page_qualified(page, devices);
        extract_from_words(words, pattern, areas.area1, ratio, comments);
        if (areas.area2)
            extract_from_words(words, pattern, *areas.area2, ratio, comments);
    }
    return comments;
}

std::size_t extract_to_workbook(const Profile& profile, const std::filesystem::path& pdf,
                                const std::filesystem::path& output, const ScanObserver& observer)
{
    const CommentMap comments = scan_document(profile, pdf, observer);
    if (comments.empty())
        return 0;
    return write_workbook(ordered_rows(comments), output);
}

std::filesystem::path proposed_workbook_name(const std::filesystem::path& pdf)
{
    std::filesystem::path name = pdf.filename().stem();
    name += "_LIST.xlsx";
    return name;
}

} // namespace korvane
