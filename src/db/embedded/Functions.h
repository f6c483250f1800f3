// The SQL functions the translated statements call (the ora_* functions of sql/Translator.h) and the
// built-in routines reached through ora_call, registered on each connection of the embedded engine.
//
// A function that fails reports an Oracle text ("ORA-01722: invalid number"); the statement then fails
// with that message and the engine throws it as db::Error with that code.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "base/Env.h"
#include "db/embedded/EngineCatalog.h"
#include "db/embedded/Sqlite.h"

namespace db::embedded {

// Per-connection state the functions read and write.
struct Runtime {
  sqlite3* db = nullptr;
  EngineCatalog* catalog = nullptr;  // may be null (a connection that only creates a database)
  std::string user;                  // the logged-on user (ora_user)
  base::Env* env = base::Env::defaultEnv();  // the clock of SYSDATE and of TO_DATE's default year and month
  std::string logTag;                // recorded by LOG_PARAM_INIT for this session
  std::map<std::string, std::int64_t> currval;  // sequence values fetched in this session
  int triggerDepth = 0;              // > 0 while a trigger body runs (or a LOB is written)

  // Internal statements, prepared once.
  Stmt& stmt(const std::string& sql);

 private:
  std::unordered_map<std::string, std::unique_ptr<Stmt>> stmts_;
};

void registerFunctions(sqlite3* db, Runtime* runtime);

// Calls a built-in routine by its catalog path with SQLite values; used by ora_call.
void callRoutine(Runtime& rt, const std::string& path, int argc, sqlite3_value** argv, sqlite3_context* ctx);

}  // namespace db::embedded
