/*
 * Builds a scan's settings from a profile; pattern and areas are declared before ocr, which is
 * built from them.
 */
#include "engine/scan_settings.h"

#include <utility>

namespace korvane {

ScanSettings::ScanSettings(const Profile& profile, OcrMode mode, OcrProgress progress)
    : pattern(profile.prefixes)
    , areas(form_scan_areas(profile))
    , noise_ratio(korvane::noise_ratio(profile))
    , ocr{mode, &pattern, profile.prefixes, areas, std::move(progress)}
{
}

} // namespace korvane
