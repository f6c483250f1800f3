// Builds the sample installations once per test program (see SampleDatabases.h).
#include "SampleDatabases.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "tools/DbConsole.h"

namespace velaris::testing {

namespace {

// Prepends the data directory to the arguments, so {"create", "SOURCE"} runs as {"--data-dir",
// dir, "create", "SOURCE"}, with the admin password in the console's environment. Only the error
// stream is appended to log, and standard output is dropped. The step succeeds when the console
// returns 0.
bool console(const std::vector<std::string>& args, const std::string& dir, std::string& log) {
  std::ostringstream out, err;
  tools::ConsoleEnvironment env;
  env.password = kAdminPassword;
  std::vector<std::string> all = {"--data-dir", dir};
  all.insert(all.end(), args.begin(), args.end());
  const int rc = tools::runDbConsole(all, out, err, env);
  log += err.str();
  return rc == 0;
}

std::string build() {
  const std::string schema = std::string(VELARIS_SOURCE_DIR) + "/schema/";
  // The process id in the name keeps test programs that run at the same time apart, and remove_all
  // clears anything left earlier under the same name.
  auto dir = std::filesystem::temp_directory_path() /
             ("velaris-samples-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string d = dir.string();
  std::string log;
  // The && chain stops at the first failing step, so log ends with that step's messages. Each
  // database is created before its scripts run. The last step loads a second installation into
  // MULTI under the names that the two --map options give.
  const bool ok =
      console({"create", "SOURCE"}, d, log) &&
      console({"run", "SOURCE", schema + "served.sql", schema + "source.sql"}, d, log) &&
      console({"create", "TARGET"}, d, log) &&
      console({"run", "TARGET", schema + "served.sql", schema + "target.sql"}, d, log) &&
      console({"create", "SCRATCH"}, d, log) &&
      console({"run", "SCRATCH", schema + "served.sql", schema + "target.sql"}, d, log) &&
      console({"create", "MULTI"}, d, log) &&
      console({"run", "MULTI", schema + "served.sql", schema + "source.sql", schema + "multi.sql"}, d, log) &&
      console({"--map", "OMRA=OMRA2", "--map", "RAVIDO=RAVIDO2", "run", "MULTI", schema + "installation.sql",
               schema + "target.sql"},
              d, log);
  if (!ok) {
    ADD_FAILURE() << "building the sample databases failed:\n" << log;
    // The empty path is the "not built" signal that sampleDataDir and the fixtures test for.
    return {};
  }
  return d;
}

// Removes the temporary data directory when the test program ends.
struct Cleanup {
  std::string dir;
  ~Cleanup() {
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }
};

}  // namespace

const std::string& sampleDataDir() {
  // These are function-local statics, so build runs only on the first call. cleanup is constructed
  // after dir, is destroyed at program exit, and removes the directory. After a failed build,
  // every later call adds a failure again.
  static const std::string dir = build();
  static const Cleanup cleanup{dir};
  if (dir.empty()) ADD_FAILURE() << "the sample databases are not available";
  return dir;
}

std::unique_ptr<db::Session> sampleSession(const std::string& alias, const std::string& user,
                                           const std::string& password) {
  db::EmbeddedOptions o;
  // Each call makes a new session on the shared directory, and the first call anywhere in the
  // program also builds the samples.
  o.dataDir = sampleDataDir();
  o.syncEveryCommit = false;
  auto s = std::make_unique<db::Session>(o);
  s->logonUsername = user;
  s->logonPassword = password;
  s->logonDatabase = alias;
  s->setConnected(true);
  return s;
}

}  // namespace velaris::testing
