/*
 * Collects findings while a run merges its pages, then turns them into rows for the check sheet,
 * the log or a CSV file. add_page files what concerns a whole page, while add_entry follows each
 * address against the comment map and must run before the entry is merged. Only addresses that
 * need it get a full record of comments and pages. Once merging is done, rows compares those
 * records with the list as written and builds the rows one kind after another.
 */
#include "engine/run_checks.h"

#include "engine/utf8.h"
#include "platform/atomic_file.h"

#include <algorithm>
#include <unordered_map>

namespace korvane {

namespace {

// Stray addresses listed by name on a row; the count says how many there are.
constexpr std::size_t STRAY_SHOWN = 5;

// Joins with commas and marks a cut list with an ellipsis: seven items with at_most 5 give the
// first five, then ", …".
std::string joined(const std::vector<std::string>& items, std::size_t at_most = SIZE_MAX)
{
    std::string out;
    for (std::size_t i = 0; i < items.size() && i < at_most; ++i)
        out += (i == 0 ? "" : ", ") + items[i];
    if (items.size() > at_most)
        out += ", …";
    return out;
}

void append_quoted(std::string& out, const std::string& comment)
{
    out += "「";
    out += comment;
    out += "」";
}

// Quotes a field only when it holds a comma, a quote or a line break, and doubles the quotes
// inside, so that 5" becomes "5""" with its outer quotes.
std::string csv_field(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string out = "\"";
    for (const char c : text)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

} // namespace

void RunChecks::add_page(int page, const PageFindings& findings)
{
    if (!findings.unqualified_devices.empty())
        skipped_.emplace_back(page, findings.unqualified_devices);
    if (!findings.unread.empty())
        unread_.emplace_back(page, findings.unread);
    if (!findings.stray_addresses.empty())
        stray_.emplace_back(page, findings.stray_addresses);
    for (const OcrAddress& read : findings.ocr.addresses)
        ocr_.emplace_back(page, read);
}

void RunChecks::add_entry(int page, const CommentMap& map, const std::string& address, const std::string& comment)
{
    const std::optional<std::size_t> at = map.position(address);
    if (!at) {
        // The address is new to the map, and the merge that follows is expected to append it, so
        // the track's index equals its later position there.
        tracks_.push_back({page});
        // An unreadable comment is recorded at first sight, because rows needs its pages even when
        // the address never comes back.
        if (count_unreadable(comment) > 0) {
            tracks_.back().seen_again = static_cast<int>(again_.size());
            again_.push_back({address, {{comment, {page}}}});
        }
        return;
    }
    Track& track = tracks_[*at];
    if (track.seen_again < 0) {
        const std::string& first = map.entries()[*at].second;
        // The same comment repeated on its first page adds nothing, so the address stays on the
        // cheap path.
        if (page == track.first_page && comment == first)
            return;
        track.seen_again = static_cast<int>(again_.size());
        // The first comment is copied from the map now, since the coming merge may change what the
        // map holds. With A on page 3 and then B on page 5, the record becomes A on 3 and B on 5.
        again_.push_back({address, {{first, {track.first_page}}}});
    }
    add_variant(again_[track.seen_again], comment, page);
}

void RunChecks::add_variant(SeenAgain& again, const std::string& comment, int page)
{
    auto variant = std::find_if(again.variants.begin(), again.variants.end(),
                                [&](const Variant& v) { return v.comment == comment; });
    if (variant == again.variants.end())
        variant = again.variants.insert(again.variants.end(), Variant{comment, {}});
    // Pages arrive in ascending order, so comparing with the last one is enough to avoid
    // duplicates, and the list stays sorted for the binary search in loses_a_comment.
    if (variant->pages.empty() || variant->pages.back() != page)
        variant->pages.push_back(page);
}

bool RunChecks::loses_a_comment(const std::vector<Variant>& variants, const std::string& kept)
{
    // A comment that the kept one holds whole says nothing the list does not, and one
    // that only stands beside the kept one on its own page is no difference between pages.
    const auto kept_variant =
        std::find_if(variants.begin(), variants.end(), [&](const Variant& v) { return v.comment == kept; });
    return std::any_of(variants.begin(), variants.end(), [&](const Variant& v) {
        // An empty comment is found in any text, so it never counts as lost.
        if (kept.find(v.comment) != std::string::npos)
            return false;
        // When the kept text matches no single variant, any comment it does not contain is lost.
        // Otherwise one page without the kept comment is enough: if that one is on pages 2 and 4,
        // another on page 4 alone is no loss, but one on 4 and 6 is.
        return kept_variant == variants.end() || std::any_of(v.pages.begin(), v.pages.end(), [&](int page) {
                   return !std::binary_search(kept_variant->pages.begin(), kept_variant->pages.end(), page);
               });
    });
}

std::vector<CheckRow> RunChecks::rows(const std::vector<ResultRow>& kept, const PageNames& names) const
{
    // The keys are views into the addresses in again_, which this const method leaves untouched
    // while the map lives.
    std::unordered_map<std::string_view, const SeenAgain*> seen_again;
    for (const SeenAgain& again : again_)
        seen_again.emplace(again.address, &again);
    // Null means the address was seen with a single readable comment on one page, or not at all.
    const auto variants_of = [&](const std::string& address) -> const std::vector<Variant>* {
        const auto found = seen_again.find(address);
        return found == seen_again.end() ? nullptr : &found->second->variants;
    };
    const auto pages_of = [&names](const std::vector<Variant>& variants) {
        std::vector<int> pages;
        for (const Variant& v : variants)
            pages.insert(pages.end(), v.pages.begin(), v.pages.end());
        // Variants can share pages or interleave: pages 3 and 7 with 5 and 7 become 3, 5, 7.
        std::sort(pages.begin(), pages.end());
        pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
        return names.list(pages);
    };

    std::vector<CheckRow> rows;
    for (const ResultRow& row : kept) {
        const auto* variants = variants_of(row.Address);
        // A single variant means that every page agreed, so there is nothing to compare.
        if (!variants || variants->size() < 2 || !loses_a_comment(*variants, row.Comment))
            continue;
        std::string content;
        for (const Variant& v : *variants) {
            if (!content.empty())
                content += " / ";
            append_quoted(content, v.comment);
            content += " (";
            content += names.phrase(v.pages);
            content += ')';
        }
        content += " → 採用: ";
        append_quoted(content, row.Comment);
        rows.push_back({CHECK_COMMENT_MISMATCH, row.Address, pages_of(*variants), std::move(content)});
    }
    for (const auto& [page, addresses] : skipped_)
        rows.push_back({CHECK_SKIPPED_PAGE, joined(addresses), names.list({page}),
                        "アドレス" + std::to_string(addresses.size()) + "件: " + std::to_string(QUALIFYING_DEVICE_COUNT)
                            + "件未満のため読み取っていません"});
    for (const auto& [page, reason] : unread_)
        rows.push_back({CHECK_UNREAD_PAGE, "", names.list({page}), reason});
    for (const auto& [page, addresses] : stray_)
        rows.push_back({CHECK_STRAY_ADDRESS, joined(addresses, STRAY_SHOWN), names.list({page}),
                        "アドレス列の外にアドレス" + std::to_string(addresses.size()) + "件"});
    // A second pass over the kept list, so these rows follow the page rows instead of mixing with
    // the mismatches. An address can appear under both kinds.
    for (const ResultRow& row : kept)
        if (count_unreadable(row.Comment) > 0)
            if (const auto* variants = variants_of(row.Address))
                rows.push_back({CHECK_UNREADABLE, row.Address, pages_of(*variants), row.Comment});
    // Two passes put all kept OCR reads before the dropped ones, each group in the order the pages
    // were added.
    for (const bool kept : {true, false})
        for (const auto& [page, read] : ocr_)
            if (read.kept == kept)
                rows.push_back({kept ? CHECK_OCR_READ : CHECK_OCR_DROPPED, read.text, names.list({page}),
                                std::string(read.comment ? "コメントは図形のためOCRで読み取りました: " : "") + "信頼度 "
                                    + std::to_string(read.confidence) + "%"
                                    + (kept ? "" : ": 確かでないため書き出していません")});
    return rows;
}

std::string check_row_line(const CheckRow& row, const PageNames& names)
{
    // The address brings its own leading space, so a row without one, such as an unread page,
    // leaves no gap before the colon.
    return names.heading_of_list(row.pages) + ": " + row.kind + (row.address.empty() ? "" : " " + row.address) + ": "
           + row.content;
}

std::string checks_message(std::size_t count)
{
    return "確認事項 " + std::to_string(count) + "件: ブックの「確認」シートを見てください。";
}

void write_check_csv(const std::vector<CheckRow>& rows, const std::filesystem::path& path)
{
    std::string csv = "\xEF\xBB\xBF";
    // The header texts hold no comma, quote or line break, so they can skip csv_field; the row
    // fields cannot.
    csv +=
        std::string(CHECK_HEADER[0]) + ',' + CHECK_HEADER[1] + ',' + CHECK_HEADER[2] + ',' + CHECK_HEADER[3] + "\r\n";
    for (const CheckRow& row : rows)
        csv += csv_field(row.kind) + ',' + csv_field(row.address) + ',' + csv_field(row.pages) + ','
               + csv_field(row.content) + "\r\n";
    write_file_atomically(path, csv);
}

} // namespace korvane
