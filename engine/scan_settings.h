#pragma once

#include "engine/device_pattern.h"
#include "engine/ocr_request.h"
#include "engine/scan_area.h"
#include "settings/profile.h"

namespace korvane {

/// What a profile asks of a page's scan, read once for the run or the preview: the
/// address pattern, the scan areas, the noise ratio and, for a page read by OCR, the
/// request, which points at the pattern (so the whole is neither copied nor moved).
/// Throws std::invalid_argument for a prefix text that makes no valid pattern.
struct ScanSettings {
    ScanSettings(const Profile& profile, OcrMode mode, OcrProgress progress = {});
    ScanSettings(const ScanSettings&) = delete;
    ScanSettings& operator=(const ScanSettings&) = delete;

    const DevicePattern pattern;
    const ScanAreas areas;
    const double noise_ratio;
    const OcrRequest ocr;
};

} // namespace korvane
