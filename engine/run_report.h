#pragma once

// The run's voice: which line each event of an extraction run makes for its user, in
// what order, and how the run closes. The window's log and korvane-extract's streams
// both say it through RunReport, so they say the same.

#include "engine/extraction.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace korvane {

/// "解析開始...": the line a run of the window begins with.
inline constexpr const char* RUN_STARTED_LINE = "解析開始...";

/// "{page}: 解析中 ({c}件)": the line for a page that qualified, `page` as
/// PageNames::heading gives it.
std::string qualified_page_message(const std::string& page, std::size_t device_count);

/// "{file}: アドレス一覧のページがありません": a file of a run of several that gave nothing.
std::string file_without_list_message(const std::string& file_name);

/// "エラー: {error}": the line for a run, or a command, that failed.
std::string error_line(const std::string& error);

/// How a run ended, the last thing its user is told.
struct RunClosing {
    /// A workbook was written; else nothing was found and nothing written.
    bool saved = false;
    /// "{n}件保存しました。" or "データが見つかりませんでした。"
    std::string message;
};

/// Turns the events of one extraction run into its lines, handed one by one to `log`:
/// during the scan on the scan's calling thread, in page order, then by close().
class RunReport final {
public:
    using Log = std::function<void(const std::string& line)>;

    explicit RunReport(Log log);
    RunReport(const RunReport&) = delete;
    RunReport& operator=(const RunReport&) = delete;

    /// The observer for the run's scan, which refers to this report: it keeps
    /// `progress`'s files_counted (called once the report has the page names),
    /// page_started and page_progress, and makes the lines of every other event.
    ScanObserver observer(ScanObserver progress = {});

    /// After the scan wrote `rows` rows (0: nothing found): logs what the check sheet
    /// says — its count when a workbook holds it, else each of its rows, since no
    /// workbook does — and returns the closing.
    RunClosing close(std::size_t rows) const;

    /// The rows of the check sheet "確認", once the scan has ended.
    const std::vector<CheckRow>& checks() const { return checks_; }

private:
    Log log_;
    PageNames names_;
    std::vector<CheckRow> checks_;
};

} // namespace korvane
