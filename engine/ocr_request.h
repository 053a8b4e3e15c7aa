#pragma once

#include "engine/device_pattern.h"
#include "engine/page_turn.h"
#include "engine/scan_area.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace korvane {

/// When a page's text is read by OCR.
enum class OcrMode {
    automatic, ///< when the scan areas hold drawn lines but no readable text
    always, ///< on every page, in place of the text in the scan areas
    never,
};

/// Told on the reading thread, as OCR reads the 0-based page `index` of `page_count`,
/// the part of the page's OCR done so far, from 0 to 1, before each line and comment
/// window. It may throw to give the reading up; the exception goes on to the caller.
using OcrProgress = std::function<void(int index, int page_count, double fraction)>;

class ShapeTable;

/// What a page reader needs to read a page by OCR: the mode, and the profile's address
/// pattern, prefix text and scan areas, and whom to tell the progress (may be empty).
/// A run of several pages gives its shape table (see ShapeTable), which every page of
/// the run must be told to, and the run's index of the document's first page; without
/// one, each page is read on its own. Pattern and table are not owned and must outlive
/// the request's use. `turn` is how the page read is drawn for OCR (its glyphs' boxes
/// and the scan areas are then points of the turned page): a scan's own, set for that
/// page by read_page_text.
struct OcrRequest {
    OcrMode mode = OcrMode::never;
    const DevicePattern* pattern = nullptr;
    std::string prefixes;
    ScanAreas areas;
    OcrProgress progress;
    ShapeTable* shapes = nullptr;
    int first_page = 0;
    PageTurn turn{};
};

/// Told before each piece of a stretch (lines, comment windows) how many are done.
using PiecesDone = std::function<void(std::size_t done, std::size_t total)>;

/// One line of glyphs that OCR read in an address column, with its confidence (0 to 100).
/// A kept line holds an address. A line OCR could not read surely is dropped, not
/// guessed: its text is the address it seemed to hold, or else what was read (perhaps
/// nothing).
struct OcrAddress {
    std::string text;
    int confidence = 0;
    bool kept = false;
    /// The address was read as text and OCR read only its comment, whose glyphs a copy
    /// could not give; the confidence is the comment's.
    bool comment = false;
    bool operator==(const OcrAddress&) const = default;
};

/// What OCR did on one page.
struct OcrReport {
    bool used = false;
    std::vector<OcrAddress> addresses; // in the page's order
    /// Number of addresses kept among the page's words.
    std::size_t kept_count() const;
    /// Number of lines dropped as unsure.
    std::size_t dropped_count() const;
};

/// An address read with this confidence is kept on one reading; below it, only when
/// another reading at another size agrees.
inline constexpr int OCR_MIN_ADDRESS_CONFIDENCE = 60;

/// "{page}: 文字が図形のため、OCRで読み取りました ({c}件)", `page` as PageNames::heading
/// gives it ("ページ 3").
std::string ocr_page_message(const std::string& page, std::size_t count);

/// "{page}: OCRで読み取れないアドレスが{n}件あります (「確認」シートを参照)"
std::string ocr_dropped_message(const std::string& page, std::size_t count);

} // namespace korvane
