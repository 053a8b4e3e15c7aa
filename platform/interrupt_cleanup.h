#pragma once

#include <filesystem>

namespace korvane {

/// Installs a handler for SIGINT, SIGTERM, SIGHUP and SIGQUIT (Ctrl-C and console close
/// on Windows) that removes every file registered below and ends the program with `exit_status`.
/// A signal that was ignored when the program started stays ignored. For command-line
/// programs; call once at start. Without it nothing is removed.
void remove_temp_files_on_interrupt(int exit_status);

/// Registers a file for removal by that handler. Returns a slot for unregistering, or
/// -1 when all slots are taken or the path is too long to keep (then the file is only
/// left behind by an interrupt, as without the handler). Thread-safe.
int remove_on_interrupt(const std::filesystem::path& file);

/// Forgets the file of a slot from remove_on_interrupt(); -1 is ignored.
void keep_on_interrupt(int slot);

} // namespace korvane
