// The two operations that build and fill one entry of the form, and the entries that
// stand for each field of a profile.

#include "ui/area_tab.h"
#include "ui/form_widgets.h"
#include "ui/main_window.h"

#include <QLineEdit>

#include <array>

namespace korvane {

namespace {

// The window's members for the entries of each area input, in area 1 and in area 2.
constexpr std::array<std::array<QLineEdit * Korvane::*, 2>, AREA_INPUT_COUNT> AREA_ENTRY_MEMBERS = {{
    {&Korvane::addr_min, &Korvane::a2_addr_min},
    {&Korvane::addr_max, &Korvane::a2_addr_max},
    {&Korvane::comm_min, &Korvane::a2_comm_min},
    {&Korvane::comm_max, &Korvane::a2_comm_max},
    {&Korvane::y_min, &Korvane::a2_y_min},
    {&Korvane::y_max, &Korvane::a2_y_max},
    {&Korvane::y_tol_up, &Korvane::a2_y_tol_up},
    {&Korvane::y_tol, &Korvane::a2_y_tol},
}};

} // namespace

void Korvane::take_area_entries(const AreaTab& tab, int area)
{
    for (std::size_t i = 0; i < AREA_INPUT_COUNT; ++i)
        this->*AREA_ENTRY_MEMBERS[i][static_cast<std::size_t>(area - 1)] = tab.entry(static_cast<AreaInput>(i));
    if (tab.area_switch() != nullptr)
        chk_area2 = tab.area_switch();
}

QLineEdit* Korvane::entry_for(const ProfileField& field) const
{
    if (field.area != 0)
        return this
                   ->*AREA_ENTRY_MEMBERS[static_cast<std::size_t>(field.input)]
                                        [static_cast<std::size_t>(field.area - 1)];
    if (field.text == &Profile::prefixes)
        return prefix_entry;
    if (field.text == &Profile::noise_threshold)
        return noise_entry;
    return nullptr;
}

QLineEdit* Korvane::entry_for_key(std::string_view profile_key) const
{
    const ProfileField* field = field_for_key(profile_key);
    return field != nullptr ? entry_for(*field) : nullptr;
}

QLineEdit* Korvane::create_input(QWidget* grid_frame, const QString& label_text, const QString& initial_text, int row,
                                 int column)
{
    return form::make_labelled_entry(grid_frame, label_text, initial_text, row, column);
}

void Korvane::update_entry(QLineEdit* entry, const QString& value)
{
    entry->setText(value);
}

void Korvane::update_entry(QLineEdit* entry, long long value)
{
    entry->setText(QString::number(value));
}

} // namespace korvane
