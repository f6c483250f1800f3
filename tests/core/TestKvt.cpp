// Test support: temporary directories, files and served databases.
#include "core/TestKvt.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "base/CodePage.h"
#include "db/Query.h"
#include "db/embedded/Database.h"
#include "db/embedded/Script.h"

namespace kvttest {

namespace fs = std::filesystem;

namespace {

// These administrator credentials both build the databases and run every sql() call.
constexpr const char* kAdmin = "SYSTEM";
constexpr const char* kAdminPassword = "MANAGER";

// Reads the whole file in binary mode; a file that cannot be opened gives an empty string.
std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Builds SOURCE and MULTI in turn, each created, loaded with served.sql and given a SCEN_T table
// per schema user. MULTI also loads multi.sql and gets OMRA2's table. It stops at the first
// failure, and errors or exceptions end up in *error.
bool build(const std::string& dataDir, std::string* error) {
  const fs::path schema = fs::path(VELARIS_SOURCE_DIR) / "schema";
  try {
    for (const char* alias : {"SOURCE", "MULTI"}) {
      db::embedded::createDatabase(dataDir, alias, kAdmin, kAdminPassword, true);
      db::EmbeddedOptions o;
      o.dataDir = dataDir;
      o.syncEveryCommit = false;
      db::Session s(o);
      s.logonUsername = kAdmin;
      s.logonPassword = kAdminPassword;
      s.logonDatabase = alias;
      s.setConnected(true);
      if (!runSchemaFile(s, schema / "served.sql", error)) return false;
      if (std::string(alias) == "MULTI" && !runSchemaFile(s, schema / "multi.sql", error)) return false;
      std::string extra = "CREATE TABLE omra.scen_t (kdo VARCHAR2(30));\n";
      if (std::string(alias) == "MULTI") extra += "CREATE TABLE omra2.scen_t (kdo VARCHAR2(30));\n";
      for (const auto& step : db::embedded::runScript(s, extra))
        if (step.failed()) {
          *error = step.error;
          return false;
        }
      // The commit makes the tables part of the master data that is later copied.
      s.commit();
    }
  } catch (const std::exception& e) {
    *error = e.what();
    return false;
  }
  return true;
}

}  // namespace

// Setting the script's directory lets its @ includes resolve beside the file. The error is built
// as "file:line: message".
bool runSchemaFile(db::Session& s, const std::string& file, std::string* error) {
  const fs::path path(file);
  db::embedded::ScriptOptions o;
  o.baseDir = path.parent_path().string();
  o.fileName = path.filename().string();
  for (const auto& step : db::embedded::runScript(s, readText(path), o))
    if (step.failed()) {
      *error = file + ":" + std::to_string(step.line) + ": " + step.error;
      return false;
    }
  return true;
}

// The process id and a per-process counter keep directories apart across test programs and within
// one. Anything left under that name is removed first.
TempDir::TempDir() {
  static std::atomic<int> counter{0};
  path_ = (fs::temp_directory_path() /
           ("velaris_kvt_" + std::to_string(getpid()) + "_" + std::to_string(counter++)))
              .string();
  fs::remove_all(path_);
  fs::create_directories(path_);
}

// The error_code overload keeps a failed removal from throwing out of the destructor.
TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

// The master copy is built only on the first call. A failed build is remembered, so every later
// call also fails its test and returns "".
std::string servedDatabases(const std::string& into) {
  static TempDir master;
  static std::string masterError;
  static bool built = false;
  static bool ok = false;
  const std::string masterData = master.file("data");
  if (!built) {
    built = true;
    ok = build(masterData, &masterError);
  }
  if (!ok) {
    ADD_FAILURE() << "served databases could not be built: " << masterError;
    return "";
  }
  const std::string dataDir = into + "/data";
  // Each caller gets its own recursive copy under into/data, overwriting any earlier copy there.
  fs::copy(masterData, dataDir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  return dataDir;
}

void writeFile(const std::string& path, const std::string& utf8Text) {
  std::ofstream(path, std::ios::binary) << base::utf8ToCp1250(utf8Text);
}

std::string readBytes(const std::string& path) { return readText(path); }

// Each call opens its own administrator session. Only statements starting with "select" or
// "SELECT" are read as queries; anything else is executed and committed, and returns "".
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

}  // namespace kvttest
