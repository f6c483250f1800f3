// Test support (see Vzorci.h).
#include "Vzorci.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/CodePage.h"
#include "tools/DbConsole.h"

namespace velaris::general_test {

namespace fs = std::filesystem;

namespace {

// Collects every directory novDirektorij makes; the destructor runs at program exit and removes
// each one, and passing error_code keeps a failed removal from throwing.
struct Pospravi {
  std::vector<std::string> dirs;
  ~Pospravi() {
    std::error_code ec;
    for (const auto& d : dirs) fs::remove_all(d, ec);
  }
};
// A function-local static, so the list exists before the first novDirektorij call, whatever the
// order of static initialisation.
Pospravi& pospravi() {
  static Pospravi p;
  return p;
}

// Prepends "--data-dir dir" to the console arguments and discards its stdout; stderr is appended
// to log. Returns true only on exit code 0.
bool konzola(const std::vector<std::string>& args, const std::string& dir, std::string& log) {
  std::ostringstream out, err;
  tools::ConsoleEnvironment env;
  env.password = "SYSTEM_SAMPLE";
  std::vector<std::string> all = {"--data-dir", dir};
  all.insert(all.end(), args.begin(), args.end());
  const int rc = tools::runDbConsole(all, out, err, env);
  log += err.str();
  return rc == 0;
}

std::string zgradi() {
  const std::string d = novDirektorij("vzorci");
  const std::string schema = schemaDir();
  std::string log;
  // The && chain stops at the first failing step, so later steps never run against a half-built
  // installation; log then holds the stderr of every step up to that failure.
  const bool ok = konzola({"create", "SOURCE"}, d, log) &&
                  konzola({"run", "SOURCE", schema + "served.sql", schema + "source.sql"}, d, log) &&
                  konzola({"create", "TARGET"}, d, log) &&
                  konzola({"run", "TARGET", schema + "served.sql", schema + "target.sql"}, d, log);
  if (!ok) {
    ADD_FAILURE() << "building the sample databases failed:\n" << log;
    return {};
  }
  return d;
}

}  // namespace

std::string schemaDir() { return std::string(VELARIS_SOURCE_DIR) + "/schema/"; }

// The pid and the counter keep names unique across concurrent test programs, e.g. the second call
// with "data" in pid 4242 gives velaris-general-data-4242-2.
std::string novDirektorij(const std::string& prefix) {
  static int n = 0;
  const fs::path dir =
      fs::temp_directory_path() / ("velaris-general-" + prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
  // Clears anything left under the same name by an earlier run with the same pid.
  fs::remove_all(dir);
  fs::create_directories(dir);
  pospravi().dirs.push_back(dir.string());
  return dir.string();
}

const std::string& vzorciDir() {
  // Built once per program; a failed build is not retried, and every later call gets "".
  static const std::string dir = zgradi();
  return dir;
}

std::string kopijaVzorcev() {
  const std::string& src = vzorciDir();
  const std::string dst = novDirektorij("data");
  // With no samples, the test receives an empty data directory.
  if (!src.empty()) fs::copy(src, dst, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  return dst;
}

std::vector<std::string> beriVrstice(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = base::cp1250ToUtf8(ss.str());
  std::vector<std::string> out;
  std::size_t start = 0;
  // Splits on LF and drops one CR before it: "a\r\nb" gives {"a","b"}, "a\n" gives {"a"}, and
  // "\n\n" gives two empty lines.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') continue;
    std::size_t end = i;
    if (end > start && text[end - 1] == '\r') --end;
    out.push_back(text.substr(start, end - start));
    start = i + 1;
  }
  if (start < text.size()) out.push_back(text.substr(start));
  return out;
}

Stran::Stran(const std::string& dataDir, const std::string& alias, const std::string& prenosDir, base::Env* env) {
  core::KvtOptions o;
  o.env = env;
  o.database.dataDir = dataDir;
  o.database.syncEveryCommit = false;
  o.iniPath = prenosDir + "/VELARIS.INI";
  // ui is declared before kvt, so it is already constructed when kvt takes it.
  kvt = std::make_unique<core::KvtState>(ui, o);
  sp = std::make_unique<general::Splosno>(*kvt);
  kvt->osOracle.logonUsername = "OMRA";
  kvt->osOracle.logonPassword = "OMRA_SAMPLE";
  kvt->osOracle.logonDatabase = alias;
  kvt->osOracle.setConnected(true);
  kvt->currUser = "OMRA";
  kvt->currServer = alias;
  kvt->currSaveDir = prenosDir + "/";
  kvt->currDirLog = prenosDir + "/log-" + alias + "/";
  kvt->p_kvtShrani = true;
}

std::vector<std::string> Stran::vrstice(const std::string& sql) {
  db::Query q(kvt->osOracle);
  q.sqlAdd(sql);
  q.open();
  std::vector<std::string> out;
  for (; !q.eof(); q.next()) {
    std::string row;
    // Fields are joined with "|" and no escaping, e.g. 3101 and LAB give "3101|LAB".
    for (int i = 0; i < q.fieldCount(); ++i) row += (i ? "|" : "") + q.fieldAsString(q.fieldName(i));
    out.push_back(row);
  }
  q.close();
  return out;
}

std::string Stran::logDatoteka() const { return kvt->imeLogDatoteke(); }

}  // namespace velaris::general_test
