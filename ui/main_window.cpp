// Start-up of the main window and the run button's states.

#include "ui/main_window.h"

#include "korvane_version.h"
#include "preview/preview_controller.h"
#include "ui/run_bar.h"
#include "ui/window_host.h"
#include "widgets/look.h"
#include "widgets/window_fit.h"

// Q_INIT_RESOURCE must be used outside any namespace.
static void init_ui_resources()
{
    // The static library's resources are linked in only when something refers to them.
    Q_INIT_RESOURCE(ui);
}

namespace korvane {

namespace {

constexpr auto WINDOW_TITLE = "Korvane zuv" KORVANE_VERSION;
constexpr int WINDOW_WIDTH = 1000;
constexpr int WINDOW_HEIGHT = 950;

} // namespace

Korvane::Korvane(const std::filesystem::path& program_dir, std::unique_ptr<Dialogs> dialogs, QWidget* parent)
    : QMainWindow(parent)
    , base_dir_(program_dir)
    , config_file_(program_dir / "korvane_settings.json")
    , log_file_(program_dir / "korvane_log.txt")
    , settings_(config_file_)
    , dialogs_(std::move(dialogs))
{
    init_ui_resources();
    setObjectName(QStringLiteral("korvane"));
    settings_.load_settings();
    setWindowTitle(QString::fromLatin1(WINDOW_TITLE));
    load_icon();
    // The card scrolls, so a screen smaller than the window still reaches the whole form.
    fit_to_screen(*this, QSize(WINDOW_WIDTH, WINDOW_HEIGHT));
    setStyleSheet(QStringLiteral("QMainWindow#korvane { background: %1; }").arg(QLatin1String(COLOR_BG)));
    initialize_app();
}

Korvane::~Korvane()
{
    // Closing the window ends a run under way at its next page; what it would still
    // post dies with the window.
    closing_ = true;
    if (worker_.joinable())
        worker_.join();
}

void Korvane::initialize_app()
{
    // settings already holds the profile map and current_profile_name from last_used.
    setup_ui();
    connect_tool_buttons();
    load_profile_to_ui(settings_.current_profile_name());
    // Qt's own drag and drop delivers the dropped files to dropEvent, which calls handle_drop.
    setAcceptDrops(true);
    selected_path_.reset();
    current_page_idx_ = 0;
}

void Korvane::set_run_under_way(bool under_way)
{
    run_under_way_ = under_way;
    run_bar_->set_run_enabled(!under_way);
}

} // namespace korvane
