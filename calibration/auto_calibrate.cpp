/*
 * Runs one calibration between the form and calibrate_page: the chosen PDF, page text and prefixes
 * go in, and the outcome goes back to the host as log lines, field texts and a message box. The
 * host is changed only once the whole outcome is known. A warning does not hold back the areas; it
 * only replaces the closing success message.
 */
#include "calibration/auto_calibrate.h"

#include "calibration/calibrate_page.h"
#include "calibration/field_write.h"

namespace korvane {

namespace {

QString qt(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void write_fields(ToolHost& host, const FieldWrites& writes)
{
    for (const FieldWrite& w : writes)
        host.write_field(w.key, qt(w.text));
}

} // namespace

void auto_calibrate(ToolHost& host)
{
    const CalibrationOutcome outcome =
        calibrate_page(host.selected_pdf(), host.calibration_page_text().toStdString(), host.form_values().prefixes);

    if (const auto* failure = std::get_if<CalibrationFailure>(&outcome)) {
        for (const std::string& line : failure->log_lines)
            host.log(qt(line));
        host.message(host.main_window(), failure->message);
        return;
    }
    const auto& [areas, warning] = std::get<CalibratedAreas>(outcome);
    host.log(qt(CALIBRATION_START_LOG));
    write_fields(host, area_field_writes(1, areas.area1));
    // With a single column the box is switched off and area 2's fields keep their old texts.
    host.set_use_area2(areas.area2.has_value());
    if (areas.area2)
        write_fields(host, area_field_writes(2, *areas.area2));
    host.show_tab(MAIN_AREA_TAB);
    host.log(QStringLiteral("AI推測成功"));
    host.message(host.main_window(),
                 warning.value_or(Message{MessageKind::information, "完了", "座標を自動入力しました！"}));
}

} // namespace korvane
