// velaris-cli: options, settings and secrets, and one unattended run of TfmKVT.
#include "cli/Cli.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "app/main.h"
#include "base/DateText.h"
#include "base/Env.h"
#include "base/Path.h"
#include "cli/HeadlessUi.h"
#include "connect/Secrets.h"

#ifndef VELARIS_VERSION
#define VELARIS_VERSION "0.0.0"
#endif

namespace cli {

namespace {

constexpr const char* kUsage =
    "Usage: velaris-cli [options] [--] PARAMETERS...\n"
    "\n"
    "Runs Velaris unattended. The call parameters are the program's own:\n"
    "  @FILE [SRC DST INCLUDE [DIR [LOGDIR]]]   run the script FILE (at most 50 characters of name);\n"
    "                                           SRC/DST replace the aliases XXXXXS/XXXXX... of CONNECT\n"
    "                                           (\"NULL\" for none); INCLUDE lists the tags of tagged lines\n"
    "  @MU_REST ...                             the same with the script MU_REST, once per installation\n"
    "  COMMAND [A1 A2 A3 [DIR [LOGDIR]]]        one command line (CONNECT, SQL, LARGERB, REPLIKACIJA,\n"
    "                                           REFRESH, PREPARE)\n"
    "  DIR overrides the transfer and the log directory, LOGDIR the log directory again.\n"
    "\n"
    "Options:\n"
    "  --ini FILE        the settings file (default: VELARIS_INI, else VELARIS.INI beside the program)\n"
    "  --secrets FILE    the deployment secrets file (default: VELARIS_SECRETS, else\n"
    "                    velaris-secrets.ini beside the settings file)\n"
    "  --data-dir DIR    where the embedded engine keeps its databases (default: VELARIS_DATA_DIR, else\n"
    "                    ~/.local/share/velaris/databases)\n"
    "  --help            this text\n"
    "  --version         the program's version\n"
    "\n"
    "Exit codes: 0 all runs clean; 1 the script ran but something failed; 2 nothing could run.\n"
    "Messages and progress go to standard error. Ctrl+C stops the running task; a second one ends the program.\n";

void onSigint(int) {
  HeadlessUi::interrupt();
  if (HeadlessUi::interrupts() >= 2) _exit(130);
}

}  // namespace

CliEnvironment processEnvironment() {
  CliEnvironment e;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    e.programDir = exe.parent_path().string();
    const auto time = std::filesystem::last_write_time(exe, ec);
    if (!ec) {
      const auto sys = std::chrono::file_clock::to_sys(time);
      const std::time_t t = std::chrono::system_clock::to_time_t(sys);
      std::tm tm{};
      localtime_r(&t, &tm);
      e.programDate = base::formatDate({tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, 0, 0, 0});
    }
  }
  if (const char* v = std::getenv("VELARIS_INI")) e.iniOverride = v;
  if (const char* v = std::getenv("VELARIS_SECRETS")) e.secretsOverride = v;
  return e;
}

void installInterruptHandler() {
  struct sigaction sa {};
  sa.sa_handler = onSigint;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const CliEnvironment& environment) {
  std::string ini = environment.iniOverride;
  std::string secretsPath = environment.secretsOverride;
  std::string dataDir;
  std::vector<std::string> params;
  std::size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--") {
      ++i;
      break;
    }
    if (a == "--help" || a == "-h") {
      out << kUsage;
      return kExitClean;
    }
    if (a == "--version") {
      out << "velaris-cli " << VELARIS_VERSION << "\n";
      return kExitClean;
    }
    if (a == "--ini" || a == "--secrets" || a == "--data-dir") {
      if (i + 1 >= args.size()) {
        err << "velaris-cli: " << a << " needs a value\n" << kUsage;
        return kExitNothingRan;
      }
      (a == "--ini" ? ini : a == "--secrets" ? secretsPath : dataDir) = args[++i];
      continue;
    }
    if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
      err << "velaris-cli: unknown option " << a << "\n" << kUsage;
      return kExitNothingRan;
    }
    break;
  }
  for (; i < args.size(); ++i) params.push_back(args[i]);
  if (params.empty()) {
    err << "velaris-cli: no call parameters; an unattended run needs a script or a command\n" << kUsage;
    return kExitNothingRan;
  }

  base::Env* env = base::Env::defaultEnv();
  if (ini.empty()) {
    const std::string dir = environment.programDir.empty() ? std::string(".") : environment.programDir;
    const auto found = base::findFileNoCase(dir, "VELARIS.INI", env);
    ini = base::joinPath(dir, found ? *found : std::string("VELARIS.INI"));
  }
  if (secretsPath.empty()) secretsPath = base::joinPath(base::dirPart(ini), "velaris-secrets.ini");
  connect::DeploymentSecrets secrets;
  std::string error;
  if (!connect::loadSecrets(secretsPath, env, &secrets, &error)) {
    err << "velaris-cli: deployment secrets: " << error << "\n";
    return kExitNothingRan;
  }

  core::KvtOptions options;
  options.env = env;
  options.iniPath = ini;
  options.database.dataDir = dataDir;
  options.appTitle = "velaris-cli";
  options.version = VELARIS_VERSION;
  options.programDate = environment.programDate;

  HeadlessUi ui(err);
  app::TfmKVT kvt(ui, options, std::move(secrets));
  ui.setInterruptHandler([&kvt] { kvt.prekini(); });
  try {
    kvt.FormCreate(params);
    kvt.FormActivate();
  } catch (const std::exception& e) {
    err << e.what() << "\n";
    return kExitNothingRan;
  }
  if (kvt.skriptaNeberljiva()) return kExitNothingRan;
  if (!kvt.osOracle.connected()) {
    err << "velaris-cli: no database session; nothing was run\n";
    return kExitNothingRan;
  }
  if (kvt.tiAutoStartEnabled()) kvt.tiAutoStartTimer();
  if (kvt.napakeTeka() > 0 || kvt.tekPrekinjen()) {
    err << "velaris-cli: finished with " << kvt.napakeTeka() << " error(s)\n";
    return kExitErrors;
  }
  return kExitClean;
}

}  // namespace cli
