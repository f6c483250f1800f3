// velaris-cli: the headless front end. Runs the call parameters (a script file "@file src dst include dir
// logdir", "@MU_file ..." once per installation, or one command line) without a person: logs in, runs the
// script, and ends with an exit code a scheduler can act on (app/Startup.h):
//
//   0    every run was clean
//   1    the script ran, but failures were recorded (an SQL command, a rollback-segment switch, an item that
//        is not available, a refresh with errors, a task that stopped itself, a log that could not be
//        written ...), or an error that escaped a task ended the script; each failure is listed
//   2    nothing could run: no login, an unreadable script, bad options or deployment secrets
//   130  interrupted: Ctrl+C stopped the run
//
// Start-up (options, settings file, secrets, data directory) and the exit code are app's (app/Startup.h);
// this front end only prints.
//
// Contract: run() takes the arguments without the program name and writes only to the two streams (usage,
// --help and --version to `out`; messages and progress to `err`), so tests call it in-process.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/Startup.h"

namespace base {
class Env;
}

namespace cli {

constexpr int kExitClean = app::kExitClean;
constexpr int kExitErrors = app::kExitFailures;
constexpr int kExitNothingRan = app::kExitNothingRan;
constexpr int kExitInterrupted = app::kExitInterrupted;

struct CliEnvironment {
  std::string programFile;   // the program's own file: VELARIS.INI is looked for beside it
  std::string programDate;   // the program file's date for the caption, "DD.MM.YYYY"
  base::Env* env = nullptr;  // files and environment variables (nullptr: the process's own)
  bool errIsTerminal = false;  // the error stream is a terminal: progress as one line rewritten in place
};

// The environment of the running process (/proc/self/exe and its date).
CliEnvironment processEnvironment();

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const CliEnvironment& environment);

// Ctrl+C: the first asks the running task to stop and ends the run, the second ends the process at once.
void installInterruptHandler();

// The password of the one-line form "CONNECT user password alias" (after the options) overwritten in the
// process's own argument strings (argv[1..argc-1]), so that the process list (/proc/<pid>/cmdline, ps) no
// longer shows it. Call it once the arguments have been copied. Nothing else is changed.
void scrubPassword(int argc, char** argv);

}  // namespace cli
