/*
 * Turns the events of a scan into log lines and a closing message. observer() wraps the caller's
 * callbacks so that the scan leaves its page names and check rows in this object, and close()
 * reads both, so it belongs after the scan. The returned observer captures this object by pointer,
 * so the report must outlive it.
 */
#include "engine/run_report.h"

#include <utility>

namespace korvane {

std::string qualified_page_message(const std::string& page, std::size_t device_count)
{
    return page + ": 解析中 (" + std::to_string(device_count) + "件)";
}

std::string file_without_list_message(const std::string& file_name)
{
    return file_name + ": アドレス一覧のページがありません";
}

std::string error_line(const std::string& error)
{
    return "エラー: " + error;
}

RunReport::RunReport(Log log)
    : log_(std::move(log))
{
}

ScanObserver RunReport::observer(ScanObserver progress)
{
    ScanObserver scan = std::move(progress);
    // The capture moves the caller's callback out before the assignment replaces it, so it still
    // runs, after names_ is set; an empty one is skipped.
    scan.files_counted = [this, counted = std::move(scan.files_counted)](const PageNames& names) {
        names_ = names;
        if (counted)
            counted(names);
    };
    scan.page_qualified = [this](const std::string& page, std::size_t devices) {
        log_(qualified_page_message(page, devices));
    };
    scan.page_unreadable = [this](const std::string& page, std::size_t chars) {
        log_(unreadable_message(page, chars));
    };
    scan.page_read_by_ocr = [this](const std::string& page, std::size_t addresses) {
        log_(ocr_page_message(page, addresses));
    };
    scan.page_ocr_dropped = [this](const std::string& page, std::size_t lines) {
        log_(ocr_dropped_message(page, lines));
    };
    scan.page_unread = [this](const std::string&, const std::string& message) { log_(message); };
    scan.file_without_list = [this](const std::string& file_name) { log_(file_without_list_message(file_name)); };
    // Replaces the rows instead of adding to them, so after several calls the last one counts.
    scan.checked = [this](const std::vector<CheckRow>& rows) { checks_ = rows; };
    return scan;
}

RunClosing RunReport::close(std::size_t rows) const
{
    if (rows == 0) {
        for (const CheckRow& row : checks_)
            log_(check_row_line(row, names_));
        return {false, "データが見つかりませんでした。"};
    }
    if (!checks_.empty())
        log_(checks_message(checks_.size()));
    return {true, std::to_string(rows) + "件保存しました。"};
}

} // namespace korvane
