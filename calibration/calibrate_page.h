#pragma once

#include "calibration/calibration_areas.h"
#include "widgets/message.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace korvane {

/// Logged by every calibration that has a PDF to read, before anything else happens.
inline constexpr std::string_view CALIBRATION_START_LOG = "AIキャリブレーション開始...";

/// Why calibration wrote nothing: the log lines it leaves and the box it shows.
struct CalibrationFailure {
    std::vector<std::string> log_lines;
    Message message;

    bool operator==(const CalibrationFailure&) const = default;
};

/// The areas to write (whole numbers, fractions dropped toward zero), and the box that
/// warns when the page is a poor model: it has fewer addresses than a page must have to
/// be read by a run (see too_few_addresses_message).
struct CalibratedAreas {
    ScanAreas areas;
    std::optional<Message> warning;

    bool operator==(const CalibratedAreas&) const = default;
};

/// The areas, or the failure.
using CalibrationOutcome = std::variant<CalibratedAreas, CalibrationFailure>;

/// "このページのアドレスは{n}件です。…": the warning for a page of `count` distinct
/// addresses, fewer than a run needs to read a page.
std::string too_few_addresses_message(std::size_t count);

/// What calibration says of a page whose text is all drawn as lines: it has no word to
/// read, and the areas can still be set with the mouse selector.
inline constexpr std::string_view LINES_ONLY_MESSAGE = "このページの文字は線で描かれていて、文字として読み取れません。"
                                                       "領域は「マウスで領域を指定する」で設定してください。";

/// Everything calibration reads and computes, before it writes a single field: the page
/// named by `page_text` (1-based; text that is no whole number means page 1) of the PDF
/// at `pdf`, its words matching the pattern built from `prefix_text`, clustered into
/// columns and turned into areas; a page of text drawn as lines fails with
/// LINES_ONLY_MESSAGE. The PDF is opened and closed within the call. Never
/// throws: every failure, from a missing PDF to an unreadable file or a malformed prefix
/// text, comes back as a CalibrationFailure.
CalibrationOutcome calibrate_page(const std::optional<std::filesystem::path>& pdf, std::string_view page_text,
                                  std::string_view prefix_text);

} // namespace korvane
