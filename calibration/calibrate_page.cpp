/*
 * Turns one page of a PDF into scan areas. Its words are filtered by the device pattern, clustered
 * into columns, reduced to the qualifying ones and converted into truncated areas. Errors met
 * while reading travel as exceptions to calibrate_page, which turns them into a failure; a page
 * without usable words returns one directly. The form is never touched here, so the caller decides
 * what to write.
 */
#include "calibration/calibrate_page.h"

#include "calibration/address_columns.h"
#include "engine/device_pattern.h"
#include "engine/numbers.h"
#include "engine/page_chars.h"
#include "engine/page_scan.h"
#include "engine/pdf_document.h"
#include "engine/word_grouping.h"

#include <exception>
#include <set>
#include <stdexcept>

namespace korvane {

namespace {

struct PageRead {
    Words address_words;
    double page_width = 0;
    // No word at all, but drawn paths: the page's text is lines.
    bool text_is_lines = false;
};

// Opens the PDF only for as long as this takes. A thrown exception's text is the reason
// shown after "推測失敗: ".
PageRead read_address_words(const std::filesystem::path& pdf, long long index, const DevicePattern& pattern)
{
    const PdfDocument doc(pdf);
    if (!doc.metadata("info:Encryption").empty())
        throw std::runtime_error("Encrypted PDF");
    // Tested while still a long long, so that a huge page number cannot turn into a valid index in
    // the cast below.
    if (index < 0 || index >= doc.page_count())
        throw std::runtime_error("ページ範囲外");
    const int page = static_cast<int>(index);
    PageRead read;
    read.page_width = doc.page_size(page).width;
    std::vector<PageRect> drawn;
    Words words = group_words(read_page_chars(doc.context(), doc.document(), page, &drawn));
    // Decided before the pattern filter: a page that has words but no address among them is not a
    // page of lines.
    read.text_is_lines = words.empty() && !drawn.empty();
    for (Word& word : words) {
        if (pattern.matches(word.text))
            read.address_words.push_back(std::move(word));
    }
    return read;
}

CalibrationFailure failure(MessageKind kind, std::string title, std::string text)
{
    return {{std::string(CALIBRATION_START_LOG)}, {kind, std::move(title), std::move(text)}};
}

std::size_t distinct_texts(const Words& words)
{
    // An address printed twice on the page counts once.
    std::set<std::string> texts;
    for (const Word& word : words)
        texts.insert(word.text);
    return texts.size();
}

} // namespace

std::string too_few_addresses_message(std::size_t count)
{
    return "このページのアドレスは" + std::to_string(count) + "件です。アドレスが"
           + std::to_string(QUALIFYING_DEVICE_COUNT)
           + "件に満たないページは読み取られません。座標は入力しましたが、アドレス一覧のページで推測し直してください。";
}

CalibrationOutcome calibrate_page(const std::optional<std::filesystem::path>& pdf, std::string_view page_text,
                                  std::string_view prefix_text)
{
    if (!pdf)
        return CalibrationFailure{{}, {MessageKind::warning, "警告", "先にPDFを選択してください。"}};
    // The text "3" gives index 2; unreadable text gives index 0, the first page.
    const long long index = parse_page_number(page_text).value_or(1) - 1;
    PageRead read;
    try {
        // Built inside the try block, so a prefix text it rejects ends as a failure message,
        // before the PDF is opened.
        const DevicePattern pattern(prefix_text);
        read = read_address_words(*pdf, index, pattern);
    } catch (const std::exception& e) {
        return failure(MessageKind::error, "エラー", std::string("推測失敗: ") + e.what());
    }
    if (read.text_is_lines)
        return failure(MessageKind::information, "結果", std::string(LINES_ONLY_MESSAGE));
    if (read.address_words.empty())
        return failure(MessageKind::information, "結果",
                       "デバイスが見つかりませんでした。ページ番号を確認してください。");
    CalibratedAreas calibrated;
    // Counted here because the words are moved away when the columns are built.
    const std::size_t count = distinct_texts(read.address_words);
    if (count < QUALIFYING_DEVICE_COUNT)
        calibrated.warning = Message{MessageKind::warning, "警告", too_few_addresses_message(count)};
    // At least one address is left at this point, and qualifying_columns never drops every column,
    // so compute_areas gets the non-empty list it requires.
    const auto columns = qualifying_columns(cluster_columns(std::move(read.address_words)));
    ScanAreas& areas = calibrated.areas;
    areas = compute_areas(columns, read.page_width);
    areas.area1 = truncated(areas.area1);
    if (areas.area2)
        areas.area2 = truncated(*areas.area2);
    return calibrated;
}

} // namespace korvane
