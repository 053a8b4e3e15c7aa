#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

#include "engine/address_order.h"
#include "engine/run_checks.h"

namespace korvane {

/// The most rows a workbook holds below its header: a worksheet has 1 048 576 rows.
inline constexpr std::size_t MAX_WORKBOOK_ROWS = 1048575;

/// Throws std::runtime_error, with a message naming the count and the file, when
/// `rows` rows do not fit one worksheet below its header.
void check_row_count(std::size_t rows, const std::filesystem::path& path);

/// Writes the rows, in the order given, as an .xlsx workbook with one sheet
/// "Comments": the header "Address", "Comment" in row 1, then one row per entry,
/// every value as text, all cells bordered, and an auto filter over the range. When
/// `checks` holds rows, a second sheet "確認" lists them in the same style under the
/// header "種別", "アドレス", "ページ", "内容".
///
/// The file is written beside the path and renamed over it only when complete, so
/// a failed save leaves any earlier file at the path as it was and no partial file.
/// A text longer than a cell can hold (32767 UTF-16 units) is cut at a character
/// boundary rather than failing the whole workbook, and a character that XML cannot
/// carry (U+FFFE, U+FFFF, a lone surrogate or a malformed byte) becomes U+FFFD, so
/// every cell is valid XML text. Too many rows fail before any file is touched.
///
/// The writer's temporary files go to the workbook's folder, and the finished file is
/// read back (verify_workbook_file) before it replaces anything.
///
/// Returns the number of rows written. Throws std::runtime_error when the workbook
/// cannot be built or saved: naming the folder when it is full, else the file with the
/// writer's or the file system's description.
std::size_t write_workbook(const std::vector<ResultRow>& rows, const std::filesystem::path& path,
                           const std::vector<CheckRow>& checks = {});

} // namespace korvane
