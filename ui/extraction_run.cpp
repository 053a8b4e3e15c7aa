// The extraction run: start_thread on the user-interface thread, process_pdf on the worker.

#include "ui/main_window.h"

#include "engine/extraction.h"
#include "engine/run_report.h"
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
    log(QString::fromUtf8(RUN_STARTED_LINE));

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

    const auto post_log = [&](const std::string& line) {
        post([this, line = QString::fromStdString(line)] { log(line); });
    };
    RunReport report(post_log);
    ScanObserver progress;
    progress.page_started = [&](int page, int page_count) {
        if (closing_)
            throw RunAbandoned{};
        post([this, page, page_count] { set_progress(static_cast<double>(page) / page_count); });
    };
    // An OCR page takes seconds: the bar moves with its lines and comment windows, and a
    // closed window ends the run there, not only at the next page.
    progress.page_progress = [&](int page, int page_count, double fraction) {
        if (closing_)
            throw RunAbandoned{};
        post([this, done = (page - 1 + fraction) / page_count] { set_progress(done); });
    };
    progress.files_counted = [&](const PageNames& counted) {
        QStringList files;
        for (const auto& pdf : pdfs)
            files.append(QString::fromStdU16String(pdf.u16string()));
        post([this, files, pages = counted.page_count()] { show_page_total(files, pages); });
    };

    try {
        const std::size_t rows = extract_to_workbook(profile, pdfs, target_save_path, report.observer(progress));
        // The check sheet's lines go to the log before the box.
        const RunClosing closing = report.close(rows);
        const Message box = closing.saved ? Message{MessageKind::information, "完了", closing.message}
                                          : Message{MessageKind::warning, "結果", closing.message};
        post([this, box] { dialogs().show_message(this, box); });
    } catch (const RunAbandoned&) {
        return;
    } catch (const std::exception& e) {
        post([this, line = QString::fromStdString(error_line(e.what()))] { log(line); });
    }
    post([this] { set_run_under_way(false); });
}

void Korvane::set_progress(double fraction)
{
    run_bar_->advance_progress(fraction);
}

} // namespace korvane
