// velaris-cli: the headless front end. Runs the call parameters (a script file "@file src dst include dir
// logdir", "@MU_file ..." once per installation, or one command line) without a person: logs in, runs the
// script, and ends with an exit code a scheduler can act on.
//
//   0  every run was clean
//   1  the script ran, but something failed on the way (an SQL command, a rollback-segment switch, an item
//      that is not available, a refresh with errors, a log that could not be written, an interrupt ...)
//   2  nothing could run: no login, an unreadable script, bad options or deployment secrets
//
// Contract: run() takes the arguments without the program name and writes only to the two streams (usage,
// --help and --version to `out`; messages and progress to `err`), so tests call it in-process.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace cli {

constexpr int kExitClean = 0;
constexpr int kExitErrors = 1;
constexpr int kExitNothingRan = 2;

struct CliEnvironment {
  std::string programDir;     // where VELARIS.INI is looked for by default
  std::string programDate;    // the program file's date for the caption, "DD.MM.YYYY"
  std::string iniOverride;    // VELARIS_INI
  std::string secretsOverride;  // VELARIS_SECRETS
};

// The environment of the running process (/proc/self/exe, VELARIS_INI, VELARIS_SECRETS).
CliEnvironment processEnvironment();

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const CliEnvironment& environment);

// Ctrl+C: the first asks the running task to stop, the second ends the process at once.
void installInterruptHandler();

}  // namespace cli
