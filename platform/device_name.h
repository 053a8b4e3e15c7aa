#pragma once

#include <filesystem>

namespace korvane {

/// Whether Windows takes the path's file name for a device in any folder: CON, PRN, AUX,
/// NUL, COM0 to COM9 and LPT0 to LPT9 (also with a superscript digit), in any case, with
/// any suffix and blanks or dots after them ("CON.xlsx", "nul", "Com1 .pdf"), and the
/// console's CONIN$ and CONOUT$. Opening one there writes to or waits on the device.
bool is_windows_device_name(const std::filesystem::path& path);

} // namespace korvane
