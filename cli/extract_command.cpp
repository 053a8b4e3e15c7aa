#include "cli/extract_command.h"

#include "cli/settings_warnings.h"
#include "cli/shared_outputs.h"
#include "engine/drawing_files.h"
#include "engine/extraction.h"
#include "engine/page_pipeline.h"
#include "engine/run_report.h"
#include "platform/atomic_file.h"
#include "platform/device_name.h"
#include "platform/file_kind.h"
#include "platform/path_utf8.h"
#include "settings/settings_store.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace korvane {

namespace {

constexpr const char* SETTINGS_FILE_NAME = "korvane_settings.json";

std::string joined_names(const std::vector<std::string>& names)
{
    std::string out;
    for (const auto& name : names)
        out += (out.empty() ? "" : ", ") + ("\"" + name + "\"");
    return out;
}

std::filesystem::path settings_file_of(const ExtractOptions& options, const std::filesystem::path& program_dir)
{
    return options.settings_file.value_or(program_dir / SETTINGS_FILE_NAME);
}

// The named profile, else the settings' current one; from the given file, else the
// file beside the program, else the built-in defaults. Values read other than as
// written are warned of on `err`.
Profile resolve_profile(const ExtractOptions& options, const std::filesystem::path& program_dir, std::ostream& err)
{
    const auto file = settings_file_of(options, program_dir);
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec && status.type() != std::filesystem::file_type::not_found)
        throw std::runtime_error("設定ファイルを調べられません: " + path_utf8(file) + " (" + ec.message() + ")");
    if (options.settings_file && status.type() == std::filesystem::file_type::not_found)
        throw std::runtime_error("設定ファイルが見つかりません: " + path_utf8(file));
    SettingsStore store(file);
    store.load_settings();
    if (store.file_unusable())
        throw std::runtime_error("設定ファイルを読み込めません: " + path_utf8(file) + " (" + store.load_problem()
                                 + ")");
    const std::string name = options.profile_name.value_or(store.current_profile_name());
    if (options.profile_name && !store.has_profile(name))
        throw std::runtime_error("プロファイルが見つかりません: \"" + name
                                 + "\" (使えるもの: " + joined_names(store.profile_names()) + ")");
    for (const auto& warning : settings_warnings(store, name, options.profile_name.has_value()))
        err << warning << std::endl;
    return store.profile(name);
}

// The workbooks the run writes: one for all the files when merging, else one each,
// `-o` or beside its (first) input.
std::vector<WorkbookJob> workbook_jobs(const ExtractOptions& options, const std::vector<std::filesystem::path>& files)
{
    const auto job = [&](std::vector<std::filesystem::path> inputs) {
        const auto output = options.output.value_or(inputs.front().parent_path() / proposed_workbook_name(inputs));
        return WorkbookJob{std::move(inputs), output};
    };
    if (options.merge)
        return {job(files)};
    std::vector<WorkbookJob> jobs;
    for (const auto& file : files)
        jobs.push_back(job({file}));
    return jobs;
}

int extract_one(const Profile& profile, const WorkbookJob& job, const ExtractOptions& options,
                const ExtractEnvironment& env)
{
#ifdef _WIN32
    // Windows reads such a name from the device in any folder, which may wait for ever
    // (COM1); no file status tells it.
    for (const auto& input : job.inputs)
        if (is_windows_device_name(input))
            throw std::runtime_error(std::string("PDFファイルではなく")
                                     + file_kind_name(std::filesystem::file_type::character)
                                     + "です: " + path_utf8(input));
#endif
    bool progress_shown = false;
    const auto clear_progress = [&] {
        if (progress_shown)
            env.err << "\r\033[K";
        progress_shown = false;
    };
    RunReport report([&](const std::string& line) {
        clear_progress();
        env.err << line + "\n" << std::flush;
    });
    ScanObserver progress;
    progress.page_started = [&](int page, int count) {
        if (!env.show_progress)
            return;
        // Each message goes out in one piece: the error stream is unbuffered, and a
        // long drawing set would otherwise cost several writes a page.
        std::ostringstream line;
        line << "\r" << page << "/" << count << " ページ";
        env.err << line.str() << std::flush;
        progress_shown = true;
    };

    std::size_t rows = 0;
    try {
        // Learn of a check file that cannot be written before reading a long document.
        if (options.check_csv)
            AtomicFile{*options.check_csv};
        rows = extract_to_workbook(profile, job.inputs, job.output, report.observer(std::move(progress)), options.jobs,
                                   options.ocr);
    } catch (...) {
        clear_progress();
        throw;
    }
    clear_progress();
    // Written on every run, so that the file never goes on showing an earlier run's rows.
    if (options.check_csv)
        write_check_csv(report.checks(), *options.check_csv);
    const RunClosing closing = report.close(rows);
    env.out << closing.message << std::endl;
    return closing.saved ? EXIT_SAVED : EXIT_NOTHING_FOUND;
}

} // namespace

int run_extract(const ExtractOptions& options, const ExtractEnvironment& env)
{
    Profile profile;
    std::vector<WorkbookJob> jobs;
    try {
        const std::vector<std::filesystem::path> inputs = drawing_files(options.inputs);
        refuse_outputs_of_several(options, inputs.size());
        jobs = workbook_jobs(options, inputs);
        RunFiles files{jobs, options.check_csv, {}};
        if (options.settings_file || !env.program_dir.empty())
            files.settings = settings_file_of(options, env.program_dir);
        refuse_shared_outputs(files);
        profile = resolve_profile(options, env.program_dir, env.err);
    } catch (const std::exception& e) {
        env.err << error_line(e.what()) << std::endl;
        return EXIT_FAILED;
    }

    if (options.jobs > max_jobs())
        env.err << "-j " << options.jobs << " は多すぎるため、" << max_jobs() << " スレッドで読みます (CPUコア数の"
                << JOBS_PER_CORE << "倍まで)" << std::endl;

    int worst = EXIT_SAVED;
    for (const WorkbookJob& job : jobs) {
        if (jobs.size() > 1)
            env.err << "== " << path_utf8(job.inputs.front()) << " ==" << std::endl;
        int status = EXIT_FAILED;
        try {
            status = extract_one(profile, job, options, env);
        } catch (const std::exception& e) {
            env.err << error_line(e.what()) << std::endl;
        }
        worst = std::max(worst, status);
    }
    return worst;
}

} // namespace korvane
