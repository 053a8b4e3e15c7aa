#pragma once

#include <QFrame>
#include <QList>
#include <QString>

class QLineEdit;

namespace korvane {

/// The calibration panel of the left column (`calib_group`): the page row with the
/// calibration page entry (a 1-based page number that belongs to no profile) and the
/// automatic calibration button.
class CalibrationPanel final : public QFrame {
    Q_OBJECT

public:
    explicit CalibrationPanel(QWidget* parent);

    /// The calibration page entry's text, unchanged.
    QString page_text() const;
    /// The widgets that Tab reaches, in order.
    QList<QWidget*> focus_order() const;

signals:
    void calibrate_clicked();

private:
    QLineEdit* page_entry_ = nullptr;
    QWidget* calibrate_button_ = nullptr;
};

} // namespace korvane
