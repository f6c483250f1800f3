// Start-up of both programs and the exit code of a finished run.
#include "app/Startup.h"

#include "app/Skripta.h"
#include "app/main.h"
#include "base/Env.h"
#include "base/Path.h"

namespace app {

namespace {

// Gives the name that opens every error and warning line, the --version text and the application
// title, so each program reports under its own name.
const char* ime(Program program) { return program == Program::Cli ? "velaris-cli" : "velaris"; }

// One help block for the call parameters, shared by both programs' usage so that the two texts
// cannot drift apart.
constexpr const char* kKlicniParametri =
    "  @FILE [SRC DST INCLUDE [DIR [LOGDIR]]]   run the script FILE (at most 50 characters of name);\n"
    "                                           SRC/DST replace the aliases XXXXXS/XXXXX... of CONNECT\n"
    "                                           (\"NULL\" for none); INCLUDE lists the tags of tagged lines\n"
    "                                           (\"ALL\" runs every tagged line)\n"
    "  @MU_REST ...                             the same with the script MU_REST, once per installation\n"
    "  COMMAND [A1 A2 A3 [DIR [LOGDIR]]]        one command line (CONNECT, SQL, LARGERB, REPLIKACIJA,\n"
    "                                           REFRESH, PREPARE)\n"
    "  DIR overrides the transfer and the log directory, LOGDIR the log directory again.\n";

constexpr const char* kMoznosti =
    "Options:\n"
    "  --ini FILE        the settings file (default: VELARIS_INI, else VELARIS.INI beside the program)\n"
    "  --secrets FILE    the deployment secrets file (default: VELARIS_SECRETS, else\n"
    "                    velaris-secrets.ini beside the settings file)\n"
    "  --data-dir DIR    where the embedded engine keeps its databases (default: VELARIS_DATA_DIR, else\n"
    "                    $XDG_DATA_HOME/velaris/databases, else ~/.local/share/velaris/databases)\n"
    "  -h, --help        this text\n"
    "  --version         the program's version\n";

// The options of velaris-cli alone: scheduled jobs, monitoring and dry runs.
constexpr const char* kMoznostiCli =
    "  --report FILE     write a JSON report of the run to FILE (schema: run-report.schema.json in the\n"
    "                    documentation): version, times, installation and user, every task with its\n"
    "                    counters, error messages, result file and run-log mark, and the exit code\n"
    "  --check-only      a dry run: every REFRESH only checks (as with its check-only box ticked); a set\n"
    "                    without a check-only mode (GRUPE, PALETE) and every SQL command are skipped and\n"
    "                    reported as skipped; PREPARE runs as usual. Nothing is written to a target\n"
    "\n"
    "Directories: a directory of the settings file that is a Windows drive path (the defaults d:\\ardovit\\...)\n"
    "is used as an XDG location instead (said once on standard error; the settings file keeps its values):\n"
    "  CURR_SAVE_DIR       $XDG_DATA_HOME/velaris/kvt/    (default ~/.local/share/velaris/kvt/)\n"
    "  CURR_DIR_LOG        $XDG_STATE_HOME/velaris/       (default ~/.local/state/velaris/)\n"
    "  CURR_REPL_SAVE_DIR  $XDG_DATA_HOME/velaris/repl/\n"
    "  CURR_REPL_DIR_LOG   $XDG_STATE_HOME/velaris/repl/\n";

// The codes listed here are the values of kExitClean, kExitFailures, kExitNothingRan and
// kExitInterrupted that runOutcome returns.
constexpr const char* kIzhodneKode =
    "  0    every run was clean\n"
    "  1    the script ran, but failures were recorded (each is listed on standard error as\n"
    "       \"N failure(s):\" and one line per failure), or an error ended the script early\n"
    "  2    nothing could run: bad options or secrets file, no login, an unreadable script file\n"
    "  130  interrupted: the person stopped the run\n";

// An unset variable and an empty one both give "", so the caller's empty() test falls through to
// the next source in either case.
std::string variable(base::Env& env, const char* name) { return env.variable(name).value_or(std::string()); }

}  // namespace

// Both texts are built from the same parameter and option blocks; only velaris-cli adds its own
// options, the Ctrl+C note and the password warning, and only the desktop text adds the "Prekini"
// line.
std::string usage(Program program) {
  std::string u;
  if (program == Program::Cli) {
    u = "Usage: velaris-cli [options] [--] PARAMETERS...\n"
        "\n"
        "Runs Velaris unattended. The call parameters are the program's own:\n";
    u += kKlicniParametri;
    u += "\n";
    u += kMoznosti;
    u += kMoznostiCli;
    u += "\nExit codes:\n";
    u += kIzhodneKode;
    u += "\nMessages and progress go to standard error. Ctrl+C stops the running task and ends the run (exit\n"
         "code 130); a second Ctrl+C ends the program at once.\n";
    u += "\nA password given in the one-line form (CONNECT USER PASSWORD ALIAS) is overwritten in the process\n"
         "list as soon as it is read, but the shell's history and the first moment of the run still show it:\n"
         "prefer a script file only its owner can read (@FILE), a password stored in the settings file, or a\n"
         "password code of the secrets file.\n";
  } else {
    u = "Usage: velaris [options] [--] [PARAMETERS...]\n"
        "\n"
        "The desktop program. Without parameters it opens the login dialog and the main window; with the call\n"
        "parameters of a scheduled run it logs in, runs them and closes itself, as velaris-cli does without a\n"
        "window:\n";
    u += kKlicniParametri;
    u += "\n";
    u += kMoznosti;
    u += "\nExit codes of a scheduled run (an interactive run ends with 0):\n";
    u += kIzhodneKode;
    u += "  (\"Prekini\" while the script runs stops it with 130.)\n";
  }
  return u;
}

Startup parseStartup(const StartupRequest& request) {
  Startup s;
  // Without an Env in the request, the process's own environment is used for every variable and
  // file lookup below.
  base::Env& env = request.env ? *request.env : *base::Env::defaultEnv();
  const std::string program = ime(request.program);
  // Each failure returns the partly filled Startup with Action::Fail; the usage is appended only
  // where the options themselves were wrong, not for a secrets error.
  auto fail = [&](const std::string& why, bool withUsage) {
    s.action = Startup::Action::Fail;
    s.text = program + ": " + why + "\n" + (withUsage ? usage(request.program) : std::string());
    return s;
  };

  std::string ini, secretsPath, dataDir;
  const std::vector<std::string>& args = request.args;
  // The index outlives the loop: where option parsing stops is where the call parameters begin.
  std::size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    // "--" is consumed and ends the options, so a parameter that starts with "-" can still be
    // passed after it.
    if (a == "--") {
      ++i;
      break;
    }
    if (a == "--help" || a == "-h") {
      s.action = Startup::Action::Print;
      s.text = usage(request.program);
      return s;
    }
    if (a == "--version") {
      s.action = Startup::Action::Print;
      s.text = program + " " + request.version + "\n";
      return s;
    }
    // A repeated option overwrites the earlier one ("--ini a --ini b" gives b). An empty value
    // counts as not given, because the defaults below test for empty().
    if (a == "--ini" || a == "--secrets" || a == "--data-dir") {
      if (i + 1 >= args.size()) return fail(a + " needs a value", true);
      (a == "--ini" ? ini : a == "--secrets" ? secretsPath : dataDir) = args[++i];
      continue;
    }
    // The desktop program does not take --report or --check-only; for it they fall through to the
    // unknown-option check and fail.
    if (request.program == Program::Cli && a == "--report") {
      if (i + 1 >= args.size() || args[i + 1].empty()) return fail(a + " needs a value", true);
      s.reportPath = args[++i];
      continue;
    }
    if (request.program == Program::Cli && a == "--check-only") {
      s.checkOnly = true;
      continue;
    }
    // The first argument that is not an option ends the loop. For example, {"--ini", "x.ini",
    // "@JOB", "SRC"} stops at i = 2, giving params {"@JOB", "SRC"}. A lone "-" also counts as a
    // parameter.
    if (a.size() > 1 && a[0] == '-' && a != "-") return fail("unknown option " + a, true);
    break;
  }
  s.params.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
  // Only velaris-cli needs parameters; the desktop program with none opens its interactive login.
  if (s.params.empty() && request.program == Program::Cli)
    return fail("no call parameters; an unattended run needs a script or a command", true);

  if (ini.empty()) ini = variable(env, "VELARIS_INI");
  if (ini.empty()) {
    // With no known program file, VELARIS.INI is looked for in the current directory.
    std::string dir = base::dirPart(request.programFile);
    if (dir.empty()) dir = ".";
    const auto found = base::findFileNoCase(dir, "VELARIS.INI", &env);
    // If no file matches in any case, the path still ends in "VELARIS.INI", so the settings path
    // is never empty.
    ini = base::joinPath(dir, found ? *found : std::string("VELARIS.INI"));
  }
  if (secretsPath.empty()) secretsPath = variable(env, "VELARIS_SECRETS");
  // The default secrets path is taken from the settings path after that path is resolved, so --ini
  // or $VELARIS_INI also moves the default secrets file.
  if (secretsPath.empty()) secretsPath = base::joinPath(base::dirPart(ini), "velaris-secrets.ini");
  if (dataDir.empty()) dataDir = base::defaultDataDir(&env);

  std::string error;
  if (!connect::loadSecrets(secretsPath, &env, &s.secrets, &error)) return fail("deployment secrets: " + error, false);

  // A secrets warning does not stop the run: the action stays Run and the text goes to standard
  // error.
  if (!s.secrets.warning.empty()) s.text = program + ": warning: " + s.secrets.warning + "\n";

  s.options.env = &env;
  s.options.iniPath = ini;
  s.options.database.dataDir = dataDir;
  s.options.appTitle = program;
  s.options.version = request.version;
  s.options.programDate = request.programDate;
  return s;
}

// Only copies the runner's flags and error tally, so runOutcome can decide the exit code from a
// plain value.
RunState runState(const TfmKVT& kvt) {
  RunState r;
  r.scheduled = kvt.declRunParam;
  r.scriptUnreadable = kvt.skriptaNeberljiva();
  r.scriptStarted = kvt.skriptaZagnana();
  r.interrupted = kvt.prekinilUporabnik();
  r.endedByError = kvt.skriptaKoncana();
  r.failures = kvt.opisiNapak();
  return r;
}

RunOutcome runOutcome(const RunState& run) {
  RunOutcome o;
  // Adds one indented, shortened line per recorded failure, in the order they were recorded.
  auto napake = [&] {
    for (const std::string& opis : run.failures) o.summary.push_back("  " + skrajsajZaIzpis(opis));
  };
  // Checked before the scheduled flag, so an unreadable script gives 2 however the run was
  // started.
  if (run.scriptUnreadable) {
    o.exitCode = kExitNothingRan;
    o.summary.push_back("the script file could not be read; nothing was run");
    return o;
  }
  // An interactive run ends as the person chose; only a scheduled run reports how it went.
  if (!run.scheduled) return o;
  // A scheduled run whose first login failed never started the runner, and this counts as nothing
  // run rather than as a failure.
  if (!run.scriptStarted) {
    o.exitCode = kExitNothingRan;
    o.summary.push_back("no database session; nothing was run");
    return o;
  }
  const std::size_t n = run.failures.size();
  // A stop outranks failures: an interrupted run with two failures exits 130, with the line "...;
  // 2 failure(s) before that:" followed by the two failure lines.
  if (run.interrupted) {
    o.exitCode = kExitInterrupted;
    o.summary.push_back("interrupted: the run was stopped on request (Prekini); " + std::to_string(n) +
                        " failure(s) before that" + (n > 0 ? ":" : ""));
    napake();
    return o;
  }
  // An error that ended the script gives 1 even with no recorded failure, with the summary "0
  // failure(s); an error ended the script early:".
  if (n > 0 || run.endedByError) {
    o.exitCode = kExitFailures;
    o.summary.push_back(std::to_string(n) + " failure(s)" +
                        (run.endedByError ? "; an error ended the script early" : "") + ":");
    napake();
  }
  return o;
}

}  // namespace app
