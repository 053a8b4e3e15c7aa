#pragma once

#include <QFrame>
#include <QList>
#include <QString>

#include <string>
#include <vector>

class QComboBox;

namespace korvane {

/// The profile bar (`prof_frame`): the drop-down of profile names (`prof_dropdown`) and
/// the buttons that save, create and delete a profile.
class ProfileBar final : public QFrame {
    Q_OBJECT

public:
    explicit ProfileBar(QWidget* parent);

    /// Lists `names` in order; filling the list is no choice of the user's.
    void fill(const std::vector<std::string>& names);
    /// Shows `name` as the chosen profile (`prof_var`); a name the list lacks is shown
    /// all the same, as the empty choice's text.
    void show_name(const QString& name);
    /// The widgets that Tab reaches, in order.
    QList<QWidget*> focus_order() const { return focus_order_; }

signals:
    /// The user chose a profile in the drop-down.
    void profile_chosen(const QString& name);
    void save_clicked();
    void new_clicked();
    void delete_clicked();

private:
    QComboBox* dropdown_ = nullptr;
    QList<QWidget*> focus_order_;
};

} // namespace korvane
