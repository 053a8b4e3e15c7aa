#pragma once

#include "widgets/tool_host.h"

namespace korvane {

/// The calibration command: reads the page named by the calibration page entry, computes
/// areas 1 and 2 from its address columns and only then writes them into the form,
/// switches the area-2 check box and shows the area-1 tab. Failures end in a message box
/// with the form untouched. Runs on the user-interface thread; the PDF is open only
/// while its page is read.
void auto_calibrate(ToolHost& host);

} // namespace korvane
