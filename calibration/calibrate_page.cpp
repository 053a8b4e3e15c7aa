#include "calibration/calibrate_page.h"

#include "calibration/address_columns.h"
#include "engine/device_pattern.h"
#include "engine/numbers.h"
#include "engine/pdf_document.h"

#include <exception>
#include <stdexcept>

namespace korvane {

namespace {

struct PageRead {
    Words address_words;
    double page_width = 0;
};

// Opens the PDF only for as long as this takes. A thrown exception's text is the reason
// shown after "推測失敗: ".
PageRead read_address_words(const std::filesystem::path& pdf, long long index, const DevicePattern& pattern)
{
    const PdfDocument doc(pdf);
    if (!doc.metadata("info:Encryption").empty())
        throw std::runtime_error("Encrypted PDF");
    if (index < 0 || index >= doc.page_count())
        throw std::runtime_error("ページ範囲外");
    const int page = static_cast<int>(index);
    PageRead read;
    read.page_width = doc.page_size(page).width;
    for (Word& word : doc.page_words(page)) {
        if (pattern.matches(word.text))
            read.address_words.push_back(std::move(word));
    }
    return read;
}

CalibrationFailure failure(MessageKind kind, std::string title, std::string text)
{
    return {{std::string(CALIBRATION_START_LOG)}, {kind, std::move(title), std::move(text)}};
}

} // namespace

CalibrationOutcome calibrate_page(const std::optional<std::filesystem::path>& pdf, std::string_view page_text,
                                  std::string_view prefix_text)
{
    if (!pdf)
        return CalibrationFailure{{}, {MessageKind::warning, "警告", "先にPDFを選択してください。"}};
    const long long index = parse_page_number(page_text).value_or(1) - 1;
    PageRead read;
    try {
        const DevicePattern pattern(prefix_text);
        read = read_address_words(*pdf, index, pattern);
    } catch (const std::exception& e) {
        return failure(MessageKind::error, "エラー", std::string("推測失敗: ") + e.what());
    }
    if (read.address_words.empty())
        return failure(MessageKind::information, "結果",
                       "デバイスが見つかりませんでした。ページ番号を確認してください。");
    const auto columns = qualifying_columns(cluster_columns(std::move(read.address_words)));
    ScanAreas areas = compute_areas(columns, read.page_width);
    areas.area1 = truncated(areas.area1);
    if (areas.area2)
        areas.area2 = truncated(*areas.area2);
    return areas;
}

} // namespace korvane
