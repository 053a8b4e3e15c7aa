#pragma once

// The readers that every damaged or foreign document goes through, each run in a child
// process by the tests. Each gives JSON: {"error": message} for a clear failure of the
// PDF reader, or what it read. Any other exception, a crash or a hang is a fault.

#include "calibration/calibrate_page.h"
#include "calibration/selector_page.h"
#include "engine/extraction.h"
#include "engine/page_render.h"
#include "engine/pdf_document.h"
#include "preview/spotlight.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace korvane::test {

using nlohmann::json;

/// The rows of a whole extraction run, with the workbook written to `output` when
/// there are any: {"rows": [[address, comment], ...]}. Reads on two threads, so the
/// reader threads meet the damage too.
inline json read_with_engine(const Profile& profile, const std::filesystem::path& pdf,
                             const std::filesystem::path& output)
{
    try {
        const std::vector<ResultRow> rows = ordered_rows(scan_document(profile, pdf, {}, 2));
        if (!rows.empty())
            write_workbook(rows, output);
        json list = json::array();
        for (const auto& row : rows)
            list.push_back({row.Address, row.Comment});
        return {{"rows", list}};
    } catch (const PdfError& e) {
        return {{"error", e.what()}};
    }
}

/// The page count, the producer named in the metadata and the words of the first
/// pages: {"page_count": n, "producer": text, "words": [text, ...]}.
inline json read_document_words(const std::filesystem::path& pdf, int max_pages = 3)
{
    try {
        const PdfDocument document(pdf);
        json words = json::array();
        for (int i = 0; i < std::min(document.page_count(), max_pages); ++i)
            for (const Word& word : document.page_words(i))
                words.push_back(word.text);
        return {
            {"page_count", document.page_count()}, {"producer", document.metadata("info:Producer")}, {"words", words}};
    } catch (const PdfError& e) {
        return {{"error", e.what()}};
    }
}

/// The first pages rendered at a low resolution: {"sizes": [[width, height], ...]}.
inline json render_first_pages(const std::filesystem::path& pdf, int max_pages = 3)
{
    try {
        const PdfDocument document(pdf);
        json sizes = json::array();
        for (int i = 0; i < std::min(document.page_count(), max_pages); ++i) {
            const PageImage image = render_page(document, i, 9);
            if (image.rgb.size() != static_cast<std::size_t>(image.width) * image.height * 3)
                return {{"fault", "pixel buffer does not match the image size"}};
            sizes.push_back({image.width, image.height});
        }
        return {{"sizes", sizes}};
    } catch (const PdfError& e) {
        return {{"error", e.what()}};
    }
}

/// Automatic calibration from the first page with the default prefixes:
/// {"areas": [[six coordinates], ...]}, or {"outcome": text} when the page holds no
/// address column. A failure shown as an error box is the clear error.
inline json calibrate_first_page(const std::filesystem::path& pdf)
{
    const CalibrationOutcome outcome = calibrate_page(pdf, "1", Profile{}.prefixes);
    if (const auto* failure = std::get_if<CalibrationFailure>(&outcome)) {
        if (failure->message.kind == MessageKind::error)
            return {{"error", failure->message.text}};
        return {{"outcome", failure->message.text}};
    }
    const auto& found = std::get<CalibratedAreas>(outcome).areas;
    json areas = json::array();
    for (const auto& area : {std::optional<ScanArea>(found.area1), found.area2})
        if (area)
            areas.push_back({area->addr_min, area->addr_max, area->comm_min, area->comm_max, area->y_min, area->y_max});
    return {{"areas", areas}};
}

/// The spotlight preview of the first page with the default form:
/// {"size": [width, height], "page_count": n}.
inline json spotlight_first_page(const std::filesystem::path& pdf)
{
    try {
        const SpotlightPage page = render_spotlight_page(pdf, 0, Profile{});
        if (page.image.isNull())
            return {{"fault", "no image"}};
        return {{"size", {page.image.width(), page.image.height()}}, {"page_count", page.page_count}};
    } catch (const PdfError& e) {
        return {{"error", e.what()}};
    }
}

/// The mouse selector's display of the first page, in two bands:
/// {"size": [width, height]}.
inline json selector_first_page(const std::filesystem::path& pdf)
{
    try {
        const PdfDocument document(pdf);
        const SelectorPage page = show_selector_page(document, pdf, 0, 2);
        if (page.image.height() != CANVAS_HEIGHT)
            return {{"fault", "the page is not shown at the canvas height"}};
        return {{"size", {page.image.width(), page.image.height()}}};
    } catch (const PdfError& e) {
        return {{"error", e.what()}};
    }
}

struct NamedReader {
    std::string name;
    std::function<json(const std::filesystem::path&)> read;
};

/// Readers beside the extraction run whose only duty on hostile input is to end with a
/// result or a clear error.
inline std::vector<NamedReader> other_readers()
{
    return {
        {"page rendering", [](const std::filesystem::path& pdf) { return render_first_pages(pdf); }},
        {"automatic calibration", calibrate_first_page},
        {"spotlight preview", spotlight_first_page},
        {"mouse selector display", selector_first_page},
    };
}

} // namespace korvane::test
