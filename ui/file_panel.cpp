/*
 * Builds the panel where PDFs are picked and shows the current choice. It keeps no paths: the
 * button and the list only emit signals, and the window answers by calling show_files with what
 * was chosen. That call sets the label and the list together, so they agree. show_page_total
 * rewrites the label alone and therefore belongs after a show_files call with the same several
 * PDFs.
 */
#include "ui/file_panel.h"

#include "ui/form_widgets.h"
#include "widgets/look.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace korvane {

using form::pack;

namespace {

// "{k}件のPDFを選択中": the label for several chosen PDFs.
QString files_label(qsizetype count)
{
    return QStringLiteral("%1件のPDFを選択中").arg(count);
}

} // namespace

QString file_name_of(const QString& path)
{
    return QFileInfo(path).fileName();
}

FilePanel::FilePanel(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("file_frame"));
    highlight(false);
    auto* column = form::column_layout(this);
    auto* icon = form::make_label(this, "file_icon_label", QStringLiteral("📂"), form::text_font(30));
    pack(column, icon, {.top = 15});
    label_ = form::make_label(this, "file_label", QStringLiteral("PDFを選択、またはここにドロップ"),
                              form::text_font(13), COLOR_TEXT_SUB);
    pack(column, label_, {.top = 5, .bottom = 10});
    // Several chosen PDFs are listed by name; the one chosen here is what the tools show.
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("file_list"));
    list_->setFont(form::text_font(11));
    // A longer list scrolls inside this height instead of pushing the button down.
    list_->setMaximumHeight(110);
    list_->setStyleSheet(
        QStringLiteral("QListWidget { background: %1; color: %2; border: 1px solid %3; }")
            .arg(QLatin1String(COLOR_BG), QLatin1String(COLOR_TEXT_MAIN), QLatin1String(COLOR_BORDER)));
    list_->hide();
    // Qt reports row -1 when no row is current; that is held back, so receivers get only rows that
    // exist.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            emit row_chosen(row);
    });
    pack(column, list_, {.x = 20, .bottom = 10, .fill = true});
    browse_ = form::make_button(this, "browse_btn", QStringLiteral("参照"), look::BROWSE_BUTTON);
    browse_->setFixedSize(120, 35);
    connect(browse_, &QPushButton::clicked, this, &FilePanel::browse_clicked);
    pack(column, browse_, {.bottom = 15});
}

// `paths` must not be empty. Three paths give the label "3件のPDFを選択中" and the prefix goes unused;
// one path gives the prefix and its name, and the list stays empty and hidden.
void FilePanel::show_files(const QStringList& paths, const QString& label_prefix)
{
    const bool several = paths.size() > 1;
    label_->setText(several ? files_label(paths.size()) : label_prefix + file_name_of(paths.constFirst()));
    // The hint starts in the dimmer colour; a real choice is shown in the main text colour.
    label_->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(QLatin1String(COLOR_TEXT_MAIN)));
    {
        // The first is chosen by whoever shows them, not by the user.
        const QSignalBlocker quiet(list_);
        list_->clear();
        if (several) {
            for (const QString& path : paths)
                list_->addItem(file_name_of(path));
            list_->setCurrentRow(0);
        }
    }
    list_->setVisible(several);
}

void FilePanel::show_page_total(qsizetype file_count, int page_count)
{
    // Builds the whole text anew rather than appending, so a repeated call does not add a second
    // total: 3 files with 12 pages read "3件のPDFを選択中 (計12ページ)".
    label_->setText(files_label(file_count) + QStringLiteral(" (計%1ページ)").arg(page_count));
}

void FilePanel::highlight(bool on)
{
    form::highlight_panel(this, on);
}

QList<QWidget*> FilePanel::focus_order() const
{
    return {browse_};
}

} // namespace korvane
