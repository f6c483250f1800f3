// Databases for tests, built from the scripts of schema/ once per test program and copied afresh for each
// test that asks, so a test may change its copy freely and building stays a one-time cost.
#pragma once

#include <string>
#include <vector>

namespace db {
class Session;
}

namespace testsupport {

// The administrator of the databases the helpers create, and the schema users' passwords of schema/.
inline constexpr const char* kAdmin = "SYSTEM";
inline constexpr const char* kAdminPassword = "MANAGER";
inline constexpr const char* kOmraPassword = "OMRA_SAMPLE";
inline constexpr const char* kOmra2Password = "OMRA2_SAMPLE";

// <repository>/schema/ (with the trailing separator).
std::string schemaDir();

// Runs a script file (with its @ includes) in a connected session; on the first failing statement puts
// "file:line: message" into *error and returns false.
bool runSchemaFile(db::Session& session, const std::string& file, std::string* error);

// One database: its alias, the files of schema/ run into it in order, then further SQL (may be empty).
struct DatabaseRecipe {
  std::string alias;
  std::vector<std::string> schemaFiles;
  std::string extraSql;
};

// A set of databases in one data directory. The first copyInto builds them in a directory of its own (kept
// until the program ends); every call copies them into <into>/data and returns that directory. When they
// cannot be built, each call fails the calling test (ADD_FAILURE with the reason) and returns "".
class SampleDatabases {
 public:
  explicit SampleDatabases(std::vector<DatabaseRecipe> recipes);
  ~SampleDatabases();
  SampleDatabases(const SampleDatabases&) = delete;
  SampleDatabases& operator=(const SampleDatabases&) = delete;

  std::string copyInto(const std::string& into);

 private:
  struct Master;
  std::vector<DatabaseRecipe> recipes_;
  Master* master_ = nullptr;
};

// The two sets the tests use, each built once per test program:
// servedDatabases: SOURCE (served.sql) and MULTI (served.sql + multi.sql: the installations OMRA and OMRA2),
//   each schema user with a table SCEN_T(KDO VARCHAR2(30));
// sampleDatabases: the sample installations SOURCE (served.sql + source.sql) and TARGET (served.sql +
//   target.sql).
// Both return the data directory of a fresh copy inside `into` (see SampleDatabases::copyInto).
std::string servedDatabases(const std::string& into);
std::string sampleDatabases(const std::string& into);

// Runs SQL as the administrator on an alias of a data directory; returns the first column of every row of a
// query joined by '|' (or "" for other statements, which are committed).
std::string sql(const std::string& dataDir, const std::string& alias, const std::string& statement);

}  // namespace testsupport
