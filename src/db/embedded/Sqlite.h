// Small helpers over SQLite's C interface for the embedded engine: an owning statement handle, running a
// text, and turning SQLite's failures into db::Error. Only code under db/embedded includes this.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <utility>

#include "db/Error.h"

namespace db::embedded {

// A failure SQLite reported itself (not an Oracle text of our functions), with its extended result code,
// so that the engine can turn constraint failures into Oracle's messages.
class SqliteFailure : public Error {
 public:
  SqliteFailure(int extendedCode, const std::string& message) : Error(0, message), extended_(extendedCode) {}
  int extendedCode() const { return extended_; }

 private:
  int extended_;
};

// Throws db::Error for a failed SQLite call: Oracle texts when the message already carries one (raised by
// our own functions), the busy timeout as ORA-00054, anything else as code 0 with SQLite's message.
[[noreturn]] void throwSqlite(sqlite3* db, int rc, const std::string& context = {});

class Stmt {
 public:
  Stmt() = default;
  Stmt(sqlite3* db, const std::string& sql, bool persistent = false);
  ~Stmt() { sqlite3_finalize(s_); }
  Stmt(Stmt&& o) noexcept : s_(std::exchange(o.s_, nullptr)) {}
  Stmt& operator=(Stmt&& o) noexcept {
    if (this != &o) {
      sqlite3_finalize(s_);
      s_ = std::exchange(o.s_, nullptr);
    }
    return *this;
  }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;

  sqlite3_stmt* get() const { return s_; }
  explicit operator bool() const { return s_ != nullptr; }

  // Binding by 1-based index.
  Stmt& bind(int i, std::int64_t v) { sqlite3_bind_int64(s_, i, v); return *this; }
  Stmt& bind(int i, int v) { sqlite3_bind_int64(s_, i, v); return *this; }
  Stmt& bind(int i, double v) { sqlite3_bind_double(s_, i, v); return *this; }
  Stmt& bind(int i, const std::string& v) {
    sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Stmt& bindNull(int i) { sqlite3_bind_null(s_, i); return *this; }

  // One step: true when a row is there, false when done. Throws on failure (resetting the statement).
  bool step();
  // Steps to the end.
  void run() {
    while (step()) {
    }
  }
  void reset() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }

  std::int64_t int64(int col) const { return sqlite3_column_int64(s_, col); }
  bool isNull(int col) const { return sqlite3_column_type(s_, col) == SQLITE_NULL; }
  std::string text(int col) const {
    const unsigned char* t = sqlite3_column_text(s_, col);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(s_, col)))
             : std::string();
  }

 private:
  sqlite3_stmt* s_ = nullptr;
};

// Runs one or more statements without results.
void execSql(sqlite3* db, const std::string& sql);

// "name" with embedded quotes doubled: a SQLite identifier.
std::string quoteId(const std::string& name);
// 'text' with embedded quotes doubled: a SQLite literal.
std::string quoteText(const std::string& text);

}  // namespace db::embedded
