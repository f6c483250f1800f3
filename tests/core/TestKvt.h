// Test support for the core, the app and the headless front end: temporary directories, files in
// windows-1250, and served databases (schema/served.sql, optionally schema/multi.sql) built once per test
// program and copied afresh for each test that asks.
#pragma once

#include <string>

namespace db {
class Session;
}

namespace kvttest {

inline constexpr const char* kOmraPassword = "OMRA_SAMPLE";
inline constexpr const char* kOmra2Password = "OMRA2_SAMPLE";

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// A data directory inside `into` holding the aliases SOURCE (served.sql) and MULTI (served.sql + multi.sql:
// the installations OMRA and OMRA2, each schema user with a table SCEN_T(KDO VARCHAR2(30))). Returns the data
// directory; fails the calling test when the databases cannot be built.
std::string servedDatabases(const std::string& into);

// Runs a script file of schema/ (with its @ includes) in a connected session; on the first failing statement
// puts "file:line: message" into *error and returns false.
bool runSchemaFile(db::Session& session, const std::string& file, std::string* error);

void writeFile(const std::string& path, const std::string& utf8Text);  // stored as windows-1250
std::string readBytes(const std::string& path);                         // the raw bytes

// Runs SQL as the database administrator on an alias of a data directory; returns the first column of
// every row of a query joined by '|' (or "" for other statements).
std::string sql(const std::string& dataDir, const std::string& alias, const std::string& statement);

}  // namespace kvttest
