// SQLite helpers of the embedded engine; see Sqlite.h.
#include "db/embedded/Sqlite.h"

#include <cstring>

namespace db::embedded {

namespace {
// "ORA-01722: invalid number" at the start of a message: its code.
int oraCodeOf(const char* msg) {
  // Needs "ORA-" and then five digits: "ORA-01722: invalid number" gives 1722. A shorter message
  // or any non-digit gives -1; a terminating NUL counts as a non-digit, so the loop stops there.
  if (!msg || std::strncmp(msg, "ORA-", 4) != 0) return -1;
  int code = 0;
  for (int i = 4; i < 9; ++i) {
    if (msg[i] < '0' || msg[i] > '9') return -1;
    code = code * 10 + (msg[i] - '0');
  }
  return code;
}
const char* const kCancelled = "ORA-01013: user requested cancel of current operation";
}  // namespace

void throwSqlite(sqlite3* db, int rc, const std::string& context) {
  // With a connection the message is its latest error text; without one, only the generic text for
  // rc is available.
  const char* msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  int ora = oraCodeOf(msg);
  if (ora >= 0) throw Error(ora, msg);
  // The low 8 bits of an extended result code are its primary code, so every busy or locked
  // variant maps to ORA-00054.
  int primary = rc & 0xff;
  if (primary == SQLITE_INTERRUPT) throw Error(1013, kCancelled);
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
    throw Error(54, "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired");
  std::string m = context.empty() ? std::string() : context + ": ";
  m += msg ? msg : "unknown SQLite error";
  // The extended code is kept so that callers can tell constraint failures apart; context prefixes
  // the message as "context: message".
  throw SqliteFailure(db ? sqlite3_extended_errcode(db) : rc, m);
}

Stmt::Stmt(sqlite3* db, const std::string& sql, bool persistent) {
  int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                              persistent ? SQLITE_PREPARE_PERSISTENT : 0, &s_, nullptr);
  if (rc != SQLITE_OK) {
    // A failed prepare can still leave a handle, so it is finalized; s_ is cleared so the
    // destructor does not finalize it again.
    sqlite3_finalize(s_);
    s_ = nullptr;
    throwSqlite(db, rc);
  }
}

bool Stmt::step() {
  int rc = sqlite3_step(s_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  sqlite3* db = sqlite3_db_handle(s_);
  // Keep the message before reset clears it.
  std::string msg = sqlite3_errmsg(db);
  // Both the message and the code are read before sqlite3_reset, because reset can replace them.
  int ext = sqlite3_extended_errcode(db);
  sqlite3_reset(s_);
  int ora = oraCodeOf(msg.c_str());
  if (ora >= 0) throw Error(ora, msg);
  if ((ext & 0xff) == SQLITE_INTERRUPT) throw Error(1013, kCancelled);
  if ((ext & 0xff) == SQLITE_BUSY || (ext & 0xff) == SQLITE_LOCKED)
    throw Error(54, "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired");
  // The same mapping as throwSqlite, but the statement is left reset and ready to run again.
  throw SqliteFailure(ext, msg);
}

void execSql(sqlite3* db, const std::string& sql) {
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    std::string msg = err ? err : sqlite3_errstr(rc);
    // sqlite3_exec allocates the error text with SQLite's allocator, so it is released with
    // sqlite3_free after it is copied into msg.
    sqlite3_free(err);
    int ora = oraCodeOf(msg.c_str());
    if (ora >= 0) throw Error(ora, msg);
    if ((rc & 0xff) == SQLITE_INTERRUPT) throw Error(1013, kCancelled);
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
      throw Error(54, "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired");
    throw SqliteFailure(sqlite3_extended_errcode(db), msg);
  }
}

std::string quoteId(const std::string& name) {
  std::string s = "\"";
  for (char c : name) {
    // Quotes are doubled, not escaped: a"b becomes "a""b".
    if (c == '"') s += '"';
    s += c;
  }
  return s + "\"";
}

std::string quoteText(const std::string& text) {
  std::string s = "'";
  for (char c : text) {
    // O'Brien becomes 'O''Brien'.
    if (c == '\'') s += '\'';
    s += c;
  }
  return s + "'";
}

}  // namespace db::embedded
