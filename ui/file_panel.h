#pragma once

#include <QFrame>
#include <QList>
#include <QString>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

namespace korvane {

/// The last path component, as the file panel and the log show a chosen PDF.
QString file_name_of(const QString& path);

/// The file panel of the left column (`file_frame`): the hint or the chosen PDFs'
/// label, the list of their names when there are several, and the "参照" button.
class FilePanel final : public QFrame {
    Q_OBJECT

public:
    explicit FilePanel(QWidget* parent);

    /// Shows the chosen PDFs: one as `label_prefix` + its name, several by their number
    /// and by name in the list, the first of them chosen there.
    void show_files(const QStringList& paths, const QString& label_prefix);
    /// Adds the page total of several chosen PDFs to the label.
    void show_page_total(qsizetype file_count, int page_count);
    /// Shows the panel as the place where a dragged file would go, or as usual.
    void highlight(bool on);
    /// The widgets that Tab reaches, in order.
    QList<QWidget*> focus_order() const;

signals:
    void browse_clicked();
    /// The user chose the PDF in this row of the list.
    void row_chosen(int row);

private:
    QLabel* label_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* browse_ = nullptr;
};

} // namespace korvane
