// What the desktop program needs before its window exists. The options, the settings and secrets files and the
// data directory are found by app::parseStartup, the exit code of a run by app::runOutcome (app/Startup.h), the
// same as for velaris-cli; this file only adds what belongs to the desktop program: its own file, whose
// version resource (view::TAFileInfo) gives the version and the file date of the caption.
//
//   velaris [--ini FILE] [--secrets FILE] [--data-dir DIR] [--] [CALL PARAMETERS...]
#pragma once

#include <string>
#include <vector>

#include "app/Startup.h"

namespace gui {

// The running program's own file ("" when the system does not say).
std::string programFile();

// The start-up request of the desktop program: `args` without the program name, the version and date read
// from `programFile`, the process environment.
app::StartupRequest startupRequest(const std::vector<std::string>& args, const std::string& programFile);

}  // namespace gui
