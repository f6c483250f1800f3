// Databases for tests built once and copied per test (see SampleDatabases.h).
#include "support/SampleDatabases.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "db/Query.h"
#include "db/Session.h"
#include "db/embedded/Database.h"
#include "db/embedded/Script.h"
#include "support/TempDir.h"

namespace testsupport {

namespace fs = std::filesystem;

namespace {

// Creates each recipe's database in turn, logs on as the administrator, runs its schema files,
// then its extra SQL, and commits; the first failure stops the build and leaves its message in
// `error`.
bool build(const std::string& dataDir, const std::vector<DatabaseRecipe>& recipes, std::string* error) {
  try {
    for (const auto& r : recipes) {
      db::embedded::createDatabase(dataDir, r.alias, kAdmin, kAdminPassword, true);
      db::EmbeddedOptions o;
      o.dataDir = dataDir;
      o.syncEveryCommit = false;
      db::Session s(o);
      s.logonUsername = kAdmin;
      s.logonPassword = kAdminPassword;
      s.logonDatabase = r.alias;
      s.setConnected(true);
      // Schema files run in the order listed, so a later file can use what an earlier one created.
      for (const auto& f : r.schemaFiles)
        if (!runSchemaFile(s, schemaDir() + f, error)) return false;
      if (!r.extraSql.empty())
        for (const auto& step : db::embedded::runScript(s, r.extraSql))
          if (step.failed()) {
            *error = r.alias + ": " + step.error;
            return false;
          }
      s.commit();
    }
  } catch (const std::exception& e) {
    *error = e.what();
    return false;
  }
  return true;
}

}  // namespace

std::string schemaDir() {
  return std::string(VELARIS_SOURCE_DIR) + "/schema/";
}

// The script's base directory and name come from the file's own path; a failed step is reported as
// "file:line: error" and stops the remaining steps.
bool runSchemaFile(db::Session& s, const std::string& file, std::string* error) {
  const fs::path path(file);
  db::embedded::ScriptOptions o;
  o.baseDir = path.parent_path().string();
  o.fileName = path.filename().string();
  for (const auto& step : db::embedded::runScript(s, readAll(file), o))
    if (step.failed()) {
      *error = file + ":" + std::to_string(step.line) + ": " + step.error;
      return false;
    }
  return true;
}

struct SampleDatabases::Master {
  TempDir dir;
  bool ok = false;
  std::string error;
};

SampleDatabases::SampleDatabases(std::vector<DatabaseRecipe> recipes) : recipes_(std::move(recipes)) {}

SampleDatabases::~SampleDatabases() {
  delete master_;
}

// The master copy is built on the first call only; a failed build is remembered, so every later
// call adds a test failure and returns "".
std::string SampleDatabases::copyInto(const std::string& into) {
  if (master_ == nullptr) {
    master_ = new Master;
    master_->ok = build(master_->dir.file("data"), recipes_, &master_->error);
  }
  if (!master_->ok) {
    ADD_FAILURE() << "the test databases could not be built: " << master_->error;
    return "";
  }
  const std::string dataDir = into + "/data";
  // Copies the whole master data tree to `into`/data, overwriting any files already there.
  fs::copy(master_->dir.file("data"), dataDir,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  return dataDir;
}

std::string servedDatabases(const std::string& into) {
  // A function-local static, so these databases are built at most once per process and copied for
  // each test.
  static SampleDatabases served({
      {"SOURCE", {"served.sql"}, "CREATE TABLE omra.scen_t (kdo VARCHAR2(30));\n"},
      {"MULTI",
       {"served.sql", "multi.sql"},
       "CREATE TABLE omra.scen_t (kdo VARCHAR2(30));\nCREATE TABLE omra2.scen_t (kdo VARCHAR2(30));\n"},
  });
  return served.copyInto(into);
}

std::string sampleDatabases(const std::string& into) {
  static SampleDatabases samples({
      {"SOURCE", {"served.sql", "source.sql"}, ""},
      {"TARGET", {"served.sql", "target.sql"}, ""},
  });
  return samples.copyInto(into);
}

// Opens a session as the administrator on the given copy and runs a single statement.
std::string sql(const std::string& dataDir, const std::string& alias, const std::string& statement) {
  db::EmbeddedOptions o;
  o.dataDir = dataDir;
  db::Session s(o);
  s.logonUsername = kAdmin;
  s.logonPassword = kAdminPassword;
  s.logonDatabase = alias;
  s.setConnected(true);
  db::Query q(s);
  q.sqlAdd(statement);
  std::string out;
  // Statements starting with "select" or "SELECT" return the first column of each row joined by
  // '|' (rows "a" and "b" give "a|b"); any other statement is executed and committed, and "" is
  // returned.
  if (statement.rfind("select", 0) == 0 || statement.rfind("SELECT", 0) == 0) {
    q.open();
    for (; !q.eof(); q.next()) {
      if (!out.empty()) out += "|";
      out += q.fieldAsString(q.fieldName(0));
    }
    q.close();
  } else {
    q.execute();
    s.commit();
  }
  return out;
}

}  // namespace testsupport
