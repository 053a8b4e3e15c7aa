/*
 * Reads a profile's texts into the numbers of its scan areas and tests words against them. Both
 * tests look at a word's left edge and top, not its whole box. A word that starts inside a column
 * and runs past its right bound therefore still counts.
 */
#include "engine/scan_area.h"

#include "engine/numbers.h"

namespace korvane {

ScanArea form_scan_area(const ScanAreaTexts& texts)
{
    // What an unreadable text gives is the member's default.
    ScanArea area;
    for (std::size_t i = 0; i < texts.size(); ++i)
        area.*SCAN_AREA_MEMBERS[i] = safe_float(texts[i], area.*SCAN_AREA_MEMBERS[i]);
    return area;
}

ScanAreas form_scan_areas(const Profile& profile)
{
    ScanAreas areas;
    areas.area1 = form_scan_area(area_texts(profile, 1));
    if (profile.use_area2)
        areas.area2 = form_scan_area(area_texts(profile, 2));
    return areas;
}

double noise_ratio(const Profile& profile)
{
    return safe_float(profile.noise_threshold, 80) / 100;
}

PageRect address_column(const ScanArea& a)
{
    return {a.addr_min, a.y_min, a.addr_max, a.y_max};
}

PageRect comment_column(const ScanArea& a)
{
    return {a.comm_min, a.y_min, a.comm_max, a.y_max};
}

bool in_address_column(const ScanArea& a, const Word& w)
{
    return a.addr_min < w.x0 && w.x0 < a.addr_max && a.y_min < w.top && w.top < a.y_max;
}

bool in_comment_window(const ScanArea& a, const Word& device, const Word& w)
{
    // Positive below the device word: with tolerances 10 and 25 and a device at top 100, tops from
    // 90 to 125 pass, both ends included.
    const double dy = w.top - device.top;
    return a.y_min < w.top && w.top < a.y_max && a.comm_min < w.x0 && w.x0 < a.comm_max && -a.y_tol_up <= dy
           && dy <= a.y_tol;
}

} // namespace korvane
