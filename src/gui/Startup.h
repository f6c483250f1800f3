// What the desktop program needs before its window exists: its options, the settings file, the deployment
// secrets, the embedded engine's data directory, and the version and file date of the program file.
//
//   velaris [--ini FILE] [--secrets FILE] [--data-dir DIR] [--] [CALL PARAMETERS...]
//
// The call parameters are the system's own (a script "@file ...", "@MU_file ...", or one command line), so a
// scheduled call works with this program as with velaris-cli.
//
// Contract: parseStartup never throws; a bad option yields ok == false and a message for the person.
#pragma once

#include <string>
#include <vector>

#include "connect/Secrets.h"
#include "core/KvtState.h"

namespace gui {

struct Startup {
  bool ok = true;
  bool helpOrVersion = false;  // the text is all the program has to show
  std::string message;         // usage, version or the error
  core::KvtOptions options;
  connect::DeploymentSecrets secrets;
  std::vector<std::string> params;
};

// `args` without the program name; `programFile` is the program's own file (its version and date, and where
// VELARIS.INI lives by default). The environment variables VELARIS_INI and VELARIS_SECRETS name the files
// when the options do not.
Startup parseStartup(const std::vector<std::string>& args, const std::string& programFile);

// The running program's own file ("" when the system does not say).
std::string programFile();

// Exit code of the program after its window closed: 0 all clean, 1 a run recorded errors or was cut short,
// 2 nothing could run (call parameters given but no session, or an unreadable script).
int exitCodeOf(bool declRunParam, bool connected, bool scriptUnreadable, int errors, bool interrupted);

}  // namespace gui
