#pragma once

#include "engine/address_order.h"
#include "engine/comment_map.h"
#include "engine/page_names.h"
#include "engine/page_scan.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace korvane {

/// One row of the check sheet: what a run decided or could not read.
struct CheckRow {
    std::string kind;
    std::string address;
    std::string pages;
    std::string content;
    bool operator==(const CheckRow&) const = default;
};

/// The kinds of row, in the order the sheet lists them.
inline constexpr const char* CHECK_COMMENT_MISMATCH = "コメント不一致";
inline constexpr const char* CHECK_SKIPPED_PAGE = "対象外ページ";
inline constexpr const char* CHECK_UNREAD_PAGE = "読めないページ";
inline constexpr const char* CHECK_STRAY_ADDRESS = "領域外アドレス";
inline constexpr const char* CHECK_UNREADABLE = "読めない文字";
inline constexpr const char* CHECK_OCR_READ = "OCR読取";
inline constexpr const char* CHECK_OCR_DROPPED = "OCR未採用";

/// The check sheet's header.
inline constexpr const char* CHECK_HEADER[] = {"種別", "アドレス", "ページ", "内容"};

/// Gathers, page by page in page order (the run's pages, numbered on over its files), what the run decides on the way:
/// addresses seen on several pages with a comment that the kept one does not hold, pages with a few addresses that do
/// not qualify, pages that could not be read at all, addresses beside every column of a read page, comments holding
/// characters that could not be read, and every address read by OCR with its confidence, and every line of an address
/// column that OCR dropped as unsure, with what it read and its confidence. Fed on the merging thread, so any number of
/// readers gives the same.
class RunChecks final {
public:
    /// Takes a page's findings (1-based page) for its pages, stray addresses and OCR reads.
    void add_page(int page, const PageFindings& findings);
    /// Takes one entry of a page just before it is merged into `map`.
    void add_entry(int page, const CommentMap& map, const std::string& address, const std::string& comment);

    /// The rows, by kind, then in address order or by page, the pages named as `names`
    /// says. `kept` is the list as written.
    std::vector<CheckRow> rows(const std::vector<ResultRow>& kept, const PageNames& names = {}) const;

private:
    struct Variant {
        std::string comment;
        std::vector<int> pages;
    };
    // Every address is followed cheaply while it has one comment on one page; one seen
    // again, or with unreadable characters, keeps each of its comments with their pages.
    // Until an address is seen again, its one comment is the one the map holds.
    struct Track {
        int first_page;
        int seen_again = -1; // index into again_
    };
    struct SeenAgain {
        std::string address;
        std::vector<Variant> variants;
    };
    void add_variant(SeenAgain& again, const std::string& comment, int page);
    static bool loses_a_comment(const std::vector<Variant>& variants, const std::string& kept);

    std::vector<Track> tracks_; // in the map's order of addresses
    std::vector<SeenAgain> again_;
    std::vector<std::pair<int, std::vector<std::string>>> skipped_;
    std::vector<std::pair<int, std::string>> unread_;
    std::vector<std::pair<int, std::vector<std::string>>> stray_;
    std::vector<std::pair<int, OcrAddress>> ocr_;
};

/// The row as one line of the log, for a run that writes no check sheet:
/// "ページ {p}: {kind} {address}: {content}", the pages as `names` names them.
std::string check_row_line(const CheckRow& row, const PageNames& names = {});

/// "確認事項 {k}件: ブックの「確認」シートを見てください。"
std::string checks_message(std::size_t count);

/// Writes the rows, header first, as UTF-8 CSV with a byte-order mark, so that Excel
/// opens it with the right encoding. Replaces the file only once it is complete.
/// Throws std::runtime_error when it cannot be written.
void write_check_csv(const std::vector<CheckRow>& rows, const std::filesystem::path& path);

} // namespace korvane
