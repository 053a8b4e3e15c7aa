#pragma once

#include "widgets/tool_host.h"

namespace korvane::test {

/// A host for the preview, which never writes into the form: the form's writes do
/// nothing, and the rest is the deriving fake's.
class PreviewOnlyHost : public ToolHost {
public:
    QString calibration_page_text() const override { return QStringLiteral("1"); }
    void write_field(std::string_view, const QString&) override { }
    void set_use_area2(bool) override { }
    void show_tab(int) override { }
    QWidget* main_window() override { return nullptr; }
};

} // namespace korvane::test
