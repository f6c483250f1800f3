// The embedded engine behind db::Session: one SQLite connection to the alias's database file, the
// catalog, the translation cache and the session's transaction.
//
// Transactions: a statement that writes (DML, a block, a query calling a sequence or a routine, a row
// deletion) first takes the write lock with BEGIN IMMEDIATE, waiting up to the busy timeout for another
// process and failing with ORA-00054 after it; the transaction lasts until commit() or rollback(). Queries
// outside a transaction read the last committed state, as Oracle's read-committed statements do. Data
// definition commits first and runs in a transaction of its own, as in Oracle.
// Translation: each distinct statement text is translated and prepared once (cached, bounded); running
// it again only rebinds. Statement-level atomicity: one SQLite statement is atomic by itself, and a block
// runs inside a savepoint that a failure rolls back.
// Reading: a query that does not write hands out its rows in batches (db::RowCursor); its SQLite statement
// keeps its read snapshot between batches. Any other statement of the session, a commit or rollback, data
// definition or a disconnect first fetches the rest of every pending query: each query reads one snapshot,
// and each statement after it the latest committed state, exactly as when every row was fetched at once. A
// long export read with nothing else in between is what stays in batches.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "db/Backend.h"
#include "db/embedded/EngineCatalog.h"
#include "db/embedded/Functions.h"

namespace db::embedded {

class EmbeddedStatement;
class EmbeddedLob;

// A query's rows still to be fetched (a RowCursor of this engine). Its SQLite statement keeps running, so
// before the session runs anything else the backend has every pending cursor fetch the rest: the query
// keeps the snapshot it opened on.
class PendingRows : public RowCursor {
 public:
  // Never throws: a failure is kept and thrown by the query's next fetchNext().
  virtual void fetchRest() = 0;
};

class EmbeddedBackend : public Backend {
 public:
  explicit EmbeddedBackend(const EmbeddedOptions& options);
  ~EmbeddedBackend() override;

  void connect(const std::string& user, const std::string& password, const std::string& alias) override;
  void disconnect() override;
  bool connected() const override { return db_ != nullptr; }
  void commit() override;
  void rollback() override;
  bool inTransaction() const override { return inTransaction_; }
  void interrupt() override;
  std::vector<std::string> aliases() const override;
  std::shared_ptr<Lob> createTemporaryLob() override;
  std::shared_ptr<PreparedStatement> prepare(const std::string& text) override;
  void deleteRow(const std::string& table, std::int64_t rowid) override;
  std::uint64_t generation() const override { return generation_; }
  char decimalSeparator() const override { return options_.decimalSeparator; }

  // For the engine's statements and locators.
  sqlite3* db() const { return db_; }
  EngineCatalog& catalog() { return *catalog_; }
  Runtime& runtime() { return runtime_; }
  const std::string& user() const { return runtime_.user; }
  void beginIfNeeded();
  // Cursors pending on this connection (held weakly: dropping one ends its query).
  void registerCursor(const std::shared_ptr<PendingRows>& cursor);
  void settleCursors();
  // Called before each statement a task runs.
  void statementStart() { runtime_.triggerDepth = 0; }
  // Turns a failure of SQLite into the Oracle error the task sees; notices a transaction that SQLite
  // rolled back by itself.
  [[noreturn]] void rethrow(const Error& e, bool isUpdate);
  // Runs data definition: commit, own transaction, catalog, commit.
  void runDdl(const sql::Ddl& ddl);
  // Reloads the catalog when another connection changed it since this one last looked (a GRANT, a REVOKE,
  // data definition): cheap while the database file is unchanged (SQLite's data version), one catalog-version
  // read otherwise. Cached translations are dropped and generation() moves on after a reload.
  void noticeCatalogChanges();
  std::uint64_t lobGeneration() const { return lobGeneration_; }
  void writeLob(const std::string& table, const std::string& column, std::int64_t rowid, const std::string& text);
  std::string readLob(const std::string& table, const std::string& column, std::int64_t rowid);
  // Statements of the engine itself, prepared once.
  Stmt& internal(const std::string& sql) { return runtime_.stmt(sql); }

 private:
  void endTransaction(const char* sql);

  EmbeddedOptions options_;
  std::string dataDir_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<EngineCatalog> catalog_;
  Runtime runtime_;
  bool inTransaction_ = false;
  unsigned dataVersion_ = 0;  // SQLite's data version when the catalog version was last compared
  std::uint64_t generation_ = 1;
  std::uint64_t lobGeneration_ = 1;
  std::unordered_map<std::string, std::shared_ptr<PreparedStatement>> cache_;
  std::vector<std::weak_ptr<PendingRows>> pending_;
  // Locators hold a weak reference to this; it expires with the backend.
  std::shared_ptr<EmbeddedBackend*> anchor_;
};

}  // namespace db::embedded
