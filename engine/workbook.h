#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

#include "engine/address_order.h"
#include "engine/run_checks.h"

namespace korvane {

/// Writes the rows, in the order given, as an .xlsx workbook with one sheet
/// "Comments": the header "Address", "Comment" in row 1, then one row per entry,
/// every value as text, all cells bordered, and an auto filter over the range. When
/// `checks` holds rows, a second sheet "確認" lists them in the same style under the
/// header "種別", "アドレス", "ページ", "内容".
///
/// The file is written beside the path and renamed over it only when complete, so
/// a failed save leaves any earlier file at the path as it was and no partial file.
/// A text longer than a cell can hold (32767 UTF-16 units) is cut at a character
/// boundary rather than failing the whole workbook.
///
/// Returns the number of rows written. Throws std::runtime_error when the workbook
/// cannot be built or saved, with the writer's or the file system's description.
std::size_t write_workbook(const std::vector<ResultRow>& rows, const std::filesystem::path& path,
                           const std::vector<CheckRow>& checks = {});

} // namespace korvane
