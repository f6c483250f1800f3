// Databases on disk: alias list, creating and opening a database file; see Database.h
// and Storage.h.
#include "db/embedded/Database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>

#include "base/Text.h"
#include "db/Error.h"
#include "db/embedded/EngineCatalog.h"
#include "db/embedded/Functions.h"
#include "db/embedded/Sqlite.h"
#include "db/embedded/Storage.h"

namespace fs = std::filesystem;

namespace db::embedded {

namespace {

// The folders of `folder` that are missing, created readable by their owner only (0700, whatever the umask):
// a database holds its users' password hashes and the installations' stored passwords.
void createPrivateFolders(const fs::path& folder) {
  std::vector<fs::path> missing;
  std::error_code ec;
  for (fs::path p = folder; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST)
      throw Error(0, "cannot create the folder " + it->string() + ": " + std::strerror(errno));
    ::chmod(it->c_str(), 0700);
  }
}

// An empty database file readable and writable by its owner only (0600, whatever the umask); SQLite gives
// its write-ahead log and shared-memory files the mode of the database file.
void createPrivateFile(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) throw Error(0, "cannot create the database " + file.string() + ": " + std::strerror(errno));
  ::fchmod(fd, 0600);
  ::close(fd);
}

}  // namespace

std::vector<std::string> listAliases(const std::string& dataDir) {
  std::set<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(dataDir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e2;
    if (it->is_directory(e2) && fs::is_regular_file(it->path() / kDatabaseFileName, e2))
      names.insert(it->path().filename().string());
  }
  return {names.begin(), names.end()};
}

std::string aliasFolder(const std::string& dataDir, const std::string& alias) {
  std::error_code ec;
  for (fs::directory_iterator it(dataDir, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string() == alias) return it->path().string();
  for (fs::directory_iterator it(dataDir, ec), end; !ec && it != end; it.increment(ec))
    if (base::iequalsAscii(it->path().filename().string(), alias)) return it->path().string();
  return (fs::path(dataDir) / base::upperAscii(alias)).string();
}

sqlite3* openConnection(const std::string& file, const EmbeddedOptions& options, bool create) {
  sqlite3* db = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
  int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    throw Error(0, "cannot open the database " + file + ": " + msg);
  }
  try {
    if (sqlite3_db_readonly(db, "main") == 1)
      throw Error(0, "the database " + file + " is read-only: it cannot be opened for writing");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, options.busyTimeoutMs);
    // WAL: readers do not block the writer; a commit is one append to the log (synced when FULL).
    {
      // Finished before the pragmas below: case_sensitive_like re-registers LIKE, which SQLite silently
      // refuses while a statement is active.
      Stmt mode(db, "PRAGMA journal_mode = WAL");
      bool wal = mode.step() && mode.text(0) == "wal";
      mode.reset();
      if (!wal) throw Error(0, "the database " + file + " cannot use write-ahead logging (is its folder writable?)");
    }
    execSql(db, std::string("PRAGMA synchronous = ") + (options.syncEveryCommit ? "FULL" : "NORMAL") +
                    "; PRAGMA foreign_keys = OFF; PRAGMA recursive_triggers = OFF; PRAGMA trusted_schema = ON;"
                    "PRAGMA case_sensitive_like = ON;");
  } catch (const Error& e) {
    sqlite3_close_v2(db);
    // A file that is not a database, or a damaged one, fails on the first read.
    std::string what = e.what();
    if (what.find(file) != std::string::npos) throw;
    throw Error(0, "the database " + file + " cannot be used: " + what);
  }
  return db;
}

void checkDatabase(sqlite3* db, const std::string& file) {
  try {
    Stmt s(db, "SELECT value FROM velaris_meta WHERE key = 'format'");
    if (!s.step() || s.int64(0) != 1) throw Error(0, "unknown format");
  } catch (const Error& e) {
    throw Error(0, "the database " + file + " is damaged or not a Velaris database (" + e.what() + ")");
  }
}

void createDatabase(const std::string& dataDir, const std::string& alias, const std::string& adminUser,
                    const std::string& adminPassword, bool replace) {
  if (alias.empty() || alias.find_first_of("/\\") != std::string::npos || alias == "." || alias == "..")
    throw Error(0, "invalid database alias '" + alias + "'");
  if (adminUser.empty() || adminPassword.empty())
    throw Error(0, "a new database needs an administrator name and password");
  fs::path folder = fs::path(dataDir) / base::upperAscii(alias);
  fs::path file = folder / kDatabaseFileName;
  std::error_code ec;
  if (fs::exists(file, ec)) {
    if (!replace) throw Error(0, "the database " + base::upperAscii(alias) + " already exists");
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(folder / (std::string(kDatabaseFileName) + suffix), ec);
  }
  createPrivateFolders(folder);
  createPrivateFile(file);
  EmbeddedOptions options;
  sqlite3* db = openConnection(file.string(), options, true);
  Runtime runtime;
  runtime.db = db;
  try {
    registerFunctions(db, &runtime);
    EngineCatalog catalog(db);
    runtime.catalog = &catalog;
    execSql(db, "BEGIN IMMEDIATE");
    createCatalogSchema(db);
    catalog.load();
    createSysObjects(catalog, db);
    catalog.createUser(base::upperAscii(adminUser), adminPassword);
    execSql(db, "COMMIT");
  } catch (...) {
    runtime = Runtime();
    sqlite3_close_v2(db);
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(folder / (std::string(kDatabaseFileName) + suffix), ec);
    throw;
  }
  runtime = Runtime();
  sqlite3_close_v2(db);
}

}  // namespace db::embedded
