#pragma once

#include <string>

// --export-save FILE and --import-save FILE: the player's progress carried between data
// folders (and devices) from the command line, for scripts. Each takes the data folder's lock
// (a game running on it is not written under), prints one line on standard output on success
// and the reason on standard error otherwise; the exit code is 0 when it was done, 1 when it
// was refused or failed (nothing changed then).
int ExportProgressCommand(const std::string& folder, const std::string& file);
int ImportProgressCommand(const std::string& folder, const std::string& file);
