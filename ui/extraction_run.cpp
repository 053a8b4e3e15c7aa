// The extraction run: start_thread on the user-interface thread, process_pdf on the worker.

#include "ui/main_window.h"

#include "engine/extraction.h"
#include "ui/run_bar.h"
#include "ui/save_folder.h"

#include <QMetaObject>

#include <exception>
#include <utility>

namespace korvane {

namespace {

// Ends a run quietly when the window closes under it.
struct RunAbandoned { };

std::filesystem::path to_path(const QString& text)
{
    return std::filesystem::path(text.toStdU16String());
}

} // namespace

void Korvane::start_thread()
{
    if (selected_paths_.isEmpty())
        return;
    const auto target_save_path = dialogs().save_file_name(this, proposed_save_path(selected_paths_, save_folder_),
                                                           QStringLiteral("xlsx"), QStringLiteral("Excel (*.xlsx)"));
    if (!target_save_path)
        return;
    save_folder_ = save_folder_after(selected_paths_.constFirst(), *target_save_path);

    const Profile record = get_current_ui_values();
    settings_.store_profile(settings_.current_profile_name(), record);
    save_settings();

    run_bar_->reset_progress();
    set_run_under_way(true);
    log(QStringLiteral("解析開始..."));

    // One run at a time: the last one's thread has posted its final step, so it is done.
    if (worker_.joinable())
        worker_.join();
    std::vector<std::filesystem::path> pdfs;
    for (const QString& path : selected_paths_)
        pdfs.push_back(to_path(path));
    worker_ = std::thread(&Korvane::process_pdf, this, record, std::move(pdfs), to_path(*target_save_path));
}

void Korvane::process_pdf(Profile profile, std::vector<std::filesystem::path> pdfs,
                          std::filesystem::path target_save_path)
{
    // Every effect on the window is posted; Qt runs posted calls in order on its thread
    // and drops them if the window is gone.
    const auto post = [this](auto&& effect) {
        if (!closing_)
            QMetaObject::invokeMethod(this, std::forward<decltype(effect)>(effect), Qt::QueuedConnection);
    };

    ScanObserver observer;
    observer.page_started = [&](int page, int page_count) {
        if (closing_)
            throw RunAbandoned{};
        post([this, page, page_count] { set_progress(static_cast<double>(page) / page_count); });
    };
    // An OCR page takes seconds: the bar moves with its lines and comment windows, and a
    // closed window ends the run there, not only at the next page.
    observer.page_progress = [&](int page, int page_count, double fraction) {
        if (closing_)
            throw RunAbandoned{};
        post([this, done = (page - 1 + fraction) / page_count] { set_progress(done); });
    };
    const auto post_log = [&](const std::string& line) {
        post([this, line = QString::fromStdString(line)] { log(line); });
    };
    observer.page_qualified = [&](const std::string& page, std::size_t devices) {
        post_log(qualified_page_message(page, devices));
    };
    observer.page_unreadable = [&](const std::string& page, std::size_t chars) {
        post_log(unreadable_message(page, chars));
    };
    observer.page_unread = [&](const std::string&, const std::string& message) { post_log(message); };
    observer.page_read_by_ocr = [&](const std::string& page, std::size_t addresses) {
        post_log(ocr_page_message(page, addresses));
    };
    observer.page_ocr_dropped = [&](const std::string& page, std::size_t lines) {
        post_log(ocr_dropped_message(page, lines));
    };
    observer.file_without_list = [&](const std::string& file_name) { post_log(file_without_list_message(file_name)); };
    PageNames names;
    observer.files_counted = [&](const PageNames& counted) {
        names = counted;
        QStringList files;
        for (const auto& pdf : pdfs)
            files.append(QString::fromStdU16String(pdf.u16string()));
        post([this, files, pages = counted.page_count()] { show_page_total(files, pages); });
    };
    std::vector<CheckRow> checks;
    observer.checked = [&](const std::vector<CheckRow>& rows) { checks = rows; };

    try {
        const std::size_t rows = extract_to_workbook(profile, pdfs, target_save_path, observer);
        if (rows > 0) {
            if (!checks.empty())
                post_log(checks_message(checks.size()));
            post([this, rows] {
                dialogs().show_message(this,
                                       {MessageKind::information, "完了", std::to_string(rows) + "件保存しました。"});
            });
        } else {
            // No workbook holds the check rows: the log says what was dropped or skipped.
            for (const CheckRow& row : checks)
                post_log(check_row_line(row, names));
            post([this] {
                dialogs().show_message(this, {MessageKind::warning, "結果", "データが見つかりませんでした。"});
            });
        }
    } catch (const RunAbandoned&) {
        return;
    } catch (const std::exception& e) {
        post([this, error = QString::fromUtf8(e.what())] { log(QStringLiteral("エラー: ") + error); });
    }
    post([this] { set_run_under_way(false); });
}

void Korvane::set_progress(double fraction)
{
    run_bar_->advance_progress(fraction);
}

} // namespace korvane
