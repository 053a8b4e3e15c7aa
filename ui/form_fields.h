#pragma once

#include "settings/profile_fields.h"

#include <array>
#include <string_view>

class QCheckBox;
class QLineEdit;

namespace korvane {

/// The form's widget for each field of PROFILE_FIELDS. The panels that build the widgets
/// register them here; the form is read and filled by looping over the table, so no
/// field needs code of its own.
class FormFields final {
public:
    /// Registers the entry of a text field.
    void add_entry(const ProfileField& field, QLineEdit* entry);
    /// Registers the check box of a switch.
    void add_switch(const ProfileField& field, QCheckBox* box);

    /// A new profile record holding the form's texts, unchanged, and the switches' states.
    Profile values() const;
    /// Shows every field of `profile`: each entry's whole text replaced, each box set.
    void show(const Profile& profile) const;
    /// The entry of the text field stored under `key`; null for switches and other keys.
    QLineEdit* entry(std::string_view key) const;
    /// The check box of the switch stored under `key`; null for text fields and other keys.
    QCheckBox* switch_box(std::string_view key) const;

private:
    static std::size_t index_of(const ProfileField& field);

    std::array<QLineEdit*, PROFILE_FIELDS.size()> entries_{};
    std::array<QCheckBox*, PROFILE_FIELDS.size()> switches_{};
};

} // namespace korvane
