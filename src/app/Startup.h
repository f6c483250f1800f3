// Start-up of both programs (velaris-cli and the desktop program velaris) in one place: the options, the
// settings file, the deployment secrets and the embedded engine's data directory are found from the arguments,
// the environment and the program's own path; and a finished run of TfmKVT is mapped to its exit code and the
// summary a scheduler reads. The front ends only print and show what these return.
//
//   velaris-cli [--ini FILE] [--secrets FILE] [--data-dir DIR] [--] CALL PARAMETERS...
//   velaris     [--ini FILE] [--secrets FILE] [--data-dir DIR] [--] [CALL PARAMETERS...]
//
// Where a value comes from, first match wins:
//   settings file   --ini, $VELARIS_INI, VELARIS.INI beside the program (name found without regard to case)
//   secrets file    --secrets, $VELARIS_SECRETS, velaris-secrets.ini beside the settings file
//   data directory  --data-dir, then base::defaultDataDir ($VELARIS_DATA_DIR, $XDG_DATA_HOME/velaris/databases,
//                   ~/.local/share/velaris/databases)
// An empty variable counts as not set.
//
// Contract: parseStartup never throws and never prints; every variable and file is read through the Env of
// the request.
#pragma once

#include <string>
#include <vector>

#include "connect/Secrets.h"
#include "core/KvtState.h"

namespace base {
class Env;
}

namespace app {

class TfmKVT;

// Exit codes of a run, the same for velaris-cli and for a scheduled run of the desktop program.
inline constexpr int kExitClean = 0;        // every run was clean
inline constexpr int kExitFailures = 1;     // the script ran, and at least one failure was recorded
inline constexpr int kExitNothingRan = 2;   // nothing could run: options, secrets, login, script file
inline constexpr int kExitInterrupted = 130;  // the person stopped the run (Ctrl+C, "Prekini"), as after SIGINT

enum class Program { Cli, Desktop };

struct StartupRequest {
  Program program = Program::Cli;
  std::vector<std::string> args;  // without the program name
  std::string programFile;        // the program's own file ("" when unknown: VELARIS.INI is then looked for in ".")
  std::string version;            // the program's version text, for --version and the caption
  std::string programDate;        // the program file's date, "DD.MM.YYYY", for the caption
  base::Env* env = nullptr;       // files and environment variables (nullptr: the process's own)
};

struct Startup {
  enum class Action {
    Run,    // create TfmKVT with options and secrets and run params; text: warnings for standard error or ""
    Print,  // text (usage or version) goes to standard output; exit code 0
    Fail,   // text (the error, then the usage where it helps) goes to standard error; exit code 2
  };
  Action action = Action::Run;
  std::string text;
  std::vector<std::string> params;  // the call parameters (empty: an interactive run of the desktop program)
  core::KvtOptions options;         // env, iniPath, database.dataDir, appTitle, version, programDate
  connect::DeploymentSecrets secrets;
  // velaris-cli only: --report FILE (the JSON run report, app/RunReport.h) and --check-only (a dry run:
  // every REFRESH only checks, see TfmKVT::samoPreverjanjeTeka).
  std::string reportPath;
  bool checkOnly = false;
};

Startup parseStartup(const StartupRequest& request);

// The text of --help.
std::string usage(Program program);

// What decides the exit code of a run.
struct RunState {
  bool scheduled = false;         // call parameters were given (declRunParam)
  bool scriptUnreadable = false;  // the script file could not be read at the first activation
  bool scriptStarted = false;     // the first login succeeded and the runner ran
  bool interrupted = false;       // the person stopped the run
  bool endedByError = false;      // an error that escaped a task ended the script
  std::vector<std::string> failures;  // the run's error tally, one text per failure
};

// The state of a TfmKVT after FormCreate, FormActivate and, when it was enabled, the auto-start timer.
RunState runState(const TfmKVT& kvt);

struct RunOutcome {
  int exitCode = kExitClean;
  // Lines for standard error: what went wrong, each recorded failure on a line of its own (cut to a readable
  // length). Empty for a clean run and for an interactive run.
  std::vector<std::string> summary;
};

// In this order: an unreadable script 2; an interactive run 0; a run whose login failed 2; a stop the person
// asked for 130; recorded failures 1; otherwise 0.
RunOutcome runOutcome(const RunState& run);
inline RunOutcome runOutcome(const TfmKVT& kvt) { return runOutcome(runState(kvt)); }

}  // namespace app
