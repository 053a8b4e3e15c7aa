#pragma once

#include "calibration/calibration_areas.h"

#include <string>
#include <string_view>
#include <vector>

namespace korvane {

/// One form field to overwrite: its profile key and the whole new text.
struct FieldWrite {
    std::string_view key;
    std::string text;

    bool operator==(const FieldWrite&) const = default;
};

using FieldWrites = std::vector<FieldWrite>;

/// The six writes of one area (1 or 2) in the form's order: address min and max, comment
/// min and max, y min and max. Each value becomes its whole-number text; a value that has
/// none (not finite) is left out, so its field keeps its text.
FieldWrites area_field_writes(int area, const ScanArea& bounds);

} // namespace korvane
