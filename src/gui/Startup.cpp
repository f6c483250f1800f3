// Options, settings file, secrets and version of the desktop program.
#include "gui/Startup.h"

#include <cstdlib>
#include <filesystem>

#include "base/Env.h"
#include "base/Path.h"
#include "view/AFileInfo.h"

namespace gui {

namespace {

constexpr const char* kUsage =
    "Usage: velaris [options] [--] [PARAMETERS...]\n"
    "\n"
    "The desktop program. Without parameters it opens the login dialog and the main window; with the call\n"
    "parameters of a scheduled run (@FILE ..., @MU_FILE ..., or one command line) it logs in, runs them and\n"
    "closes itself, as velaris-cli does without a window.\n"
    "\n"
    "Options:\n"
    "  --ini FILE        the settings file (default: VELARIS_INI, else VELARIS.INI beside the program)\n"
    "  --secrets FILE    the deployment secrets file (default: VELARIS_SECRETS, else\n"
    "                    velaris-secrets.ini beside the settings file)\n"
    "  --data-dir DIR    where the embedded engine keeps its databases (default: VELARIS_DATA_DIR, else\n"
    "                    ~/.local/share/velaris/databases)\n"
    "  --help            this text\n"
    "  --version         the program's version\n";

std::string envOr(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

}  // namespace

Startup parseStartup(const std::vector<std::string>& args, const std::string& programFile) {
  Startup s;
  const view::TAFileInfo info(programFile);
  std::string ini = envOr("VELARIS_INI");
  std::string secretsPath = envOr("VELARIS_SECRETS");
  std::string dataDir;
  std::size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--") {
      ++i;
      break;
    }
    if (a == "--help" || a == "-h") {
      s.helpOrVersion = true;
      s.message = kUsage;
      return s;
    }
    if (a == "--version") {
      s.helpOrVersion = true;
      s.message = "velaris " + info.aiFileVersion() + "\n";
      return s;
    }
    if (a == "--ini" || a == "--secrets" || a == "--data-dir") {
      if (i + 1 >= args.size()) {
        s.ok = false;
        s.message = "velaris: " + a + " needs a value\n" + kUsage;
        return s;
      }
      (a == "--ini" ? ini : a == "--secrets" ? secretsPath : dataDir) = args[++i];
      continue;
    }
    if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
      s.ok = false;
      s.message = "velaris: unknown option " + a + "\n" + kUsage;
      return s;
    }
    break;
  }
  for (; i < args.size(); ++i) s.params.push_back(args[i]);

  base::Env* env = base::Env::defaultEnv();
  if (ini.empty()) {
    std::string dir = base::dirPart(programFile);
    if (dir.empty()) dir = ".";
    const auto found = base::findFileNoCase(dir, "VELARIS.INI", env);
    ini = base::joinPath(dir, found ? *found : std::string("VELARIS.INI"));
  }
  if (secretsPath.empty()) secretsPath = base::joinPath(base::dirPart(ini), "velaris-secrets.ini");
  std::string error;
  if (!connect::loadSecrets(secretsPath, env, &s.secrets, &error)) {
    s.ok = false;
    s.message = "velaris: deployment secrets: " + error + "\n";
    return s;
  }
  s.options.env = env;
  s.options.iniPath = ini;
  s.options.database.dataDir = dataDir;
  s.options.appTitle = "velaris";
  s.options.version = info.aiFileVersion();
  s.options.programDate = info.aiFileDateString();
  return s;
}

std::string programFile() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.string();
}

int exitCodeOf(bool declRunParam, bool connected, bool scriptUnreadable, int errors, bool interrupted) {
  if (scriptUnreadable) return 2;
  // An interactive run ends as the person chose; only a scheduled run reports how it went.
  if (!declRunParam) return 0;
  if (!connected) return 2;
  if (errors > 0 || interrupted) return 1;
  return 0;
}

}  // namespace gui
