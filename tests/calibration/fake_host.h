/*
 * Stands in for the program's window so that calibration tools can run in tests without a user
 * interface. A test fills the public members, hands the object to a tool, then inspects the form
 * and the journal. Reads and writes share one form record, so a value the tool writes is what a
 * later read returns. The journal's wording is part of the contract, because tests compare its
 * entries as whole strings.
 */
#pragma once

#include "settings/profile_json.h"
#include "widgets/tool_host.h"

#include <QString>
#include <QStringList>

namespace korvane::test {

/// A main window that keeps its form as a profile record and writes down, in order,
/// everything the tools ask of it, reads included.
class FakeHost final : public ToolHost {
public:
    std::optional<std::filesystem::path> pdf;
    Json form = profile_to_record(Profile{});
    QString page_text = QStringLiteral("1");
    int page_idx = 0;
    QWidget* window = nullptr;
    // Mutable because the const read overrides append to it too.
    mutable QStringList journal;

    std::optional<std::filesystem::path> selected_pdf() const override
    {
        journal << QStringLiteral("read pdf");
        return pdf;
    }
    Profile form_values() const override
    {
        journal << QStringLiteral("read form");
        return profile_from_record(form);
    }
    QString calibration_page_text() const override
    {
        journal << QStringLiteral("read page text");
        return page_text;
    }
    int current_page_idx() const override
    {
        journal << QStringLiteral("read page index");
        return page_idx;
    }
    void set_current_page_idx(int index) override
    {
        journal << QStringLiteral("page index %1").arg(index);
        page_idx = index;
    }
    void write_field(std::string_view key, const QString& text) override
    {
        const std::string k(key);
        journal << QStringLiteral("write %1=%2").arg(QString::fromStdString(k), text);
        form[k] = text.toStdString();
    }
    void set_use_area2(bool on) override
    {
        journal << QStringLiteral("use_area2=%1").arg(on ? "on" : "off");
        form["use_area2"] = on;
    }
    void show_tab(int index) override { journal << QStringLiteral("tab %1").arg(index); }
    void log(const QString& message) override { journal << QStringLiteral("log ") + message; }
    void message(QWidget* parent, const Message& message) override
    {
        // Indexed by the numeric value of the message kind, so the order here must follow the
        // order of MessageKind.
        static const char* const kinds[] = {"information", "warning", "error"};
        journal << QStringLiteral("%1 %2 / %3")
                       .arg(kinds[static_cast<int>(message.kind)], QString::fromStdString(message.title),
                            QString::fromStdString(message.text));
        message_parents.push_back(parent);
    }
    QWidget* main_window() override { return window; }

    std::vector<QWidget*> message_parents;

    /// The journal without the reads.
    QStringList effects() const
    {
        // Reads are recognised by the "read " prefix alone, so an entry for a new read must start
        // with it and an entry for an effect must not.
        QStringList out;
        for (const QString& entry : journal) {
            if (!entry.startsWith(QStringLiteral("read ")))
                out << entry;
        }
        return out;
    }

    // For text members only: use_area2 is held as a boolean, not a string.
    QString field(const char* key) const { return QString::fromStdString(form[key].get<std::string>()); }
};

} // namespace korvane::test
