// db::Backend — the engine behind a db::Session, and the prepared statements it hands to db::Query.
//
// db::Session and db::Query hold the task-facing state (logon data, SQL lines, declared variables, the
// fetched rows); the backend connects, translates and runs statements and owns the transaction. The
// embedded engine (db/embedded/EmbeddedBackend) is the one implementation. Every failure throws db::Error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "db/Error.h"
#include "db/Session.h"
#include "db/Value.h"

namespace db {

// A declared bind variable. The value is normalised (Conversions.h): dates in storage form
// ("YYYY-MM-DD HH:MM:SS"), numbers as numbers, "" as Null.
struct Variable {
  std::string name;  // as declared
  VarType type = VarType::String;
  Value value;
  std::shared_ptr<Lob> lob;  // Clob variables given a locator with setComplexVariable
};
// Keyed by the upper-case name (bind names are matched without regard to case).
using Variables = std::map<std::string, Variable>;

struct ResultSet;

// The rows of an opened query not fetched yet. A long result is handed out in batches so that it never sits
// in memory at once; dropping the cursor ends the query.
class RowCursor {
 public:
  virtual ~RowCursor() = default;
  // Replaces the rows (and rowids) of the result set with the next batch and returns true; returns false,
  // leaving them as they are, when no row is left.
  virtual bool fetchNext(ResultSet& out) = 0;
};

// The rows of an opened query, as tasks see them: dates already as task text, numbers as numbers.
struct ResultSet {
  std::vector<std::string> names;           // upper case, hidden columns left out
  // The batch fetched last (every row when there is no cursor), row after row, names.size() values a row:
  // one allocation for a batch, not one per row.
  std::vector<Value> cells;
  std::string rowidTable;                   // physical table whose rows deleteRow removes; empty: none
  std::vector<std::int64_t> rowids;         // one per row when rowidTable is set
  std::shared_ptr<RowCursor> cursor;        // the rows after these; null when there are none
  std::size_t rowCount() const { return names.empty() ? 0 : cells.size() / names.size(); }
  const Value& value(std::size_t row, std::size_t column) const { return cells[row * names.size() + column]; }
  void eraseRow(std::size_t row) {
    const auto first = cells.begin() + static_cast<std::ptrdiff_t>(row * names.size());
    cells.erase(first, first + static_cast<std::ptrdiff_t>(names.size()));
  }
  void clear() {
    cursor.reset();
    names.clear();
    cells.clear();
    rowidTable.clear();
    rowids.clear();
  }
};

// One translated and prepared statement text. Owned by the backend's cache; a Query keeps a shared
// reference while the backend's generation() is unchanged.
class PreparedStatement {
 public:
  virtual ~PreparedStatement() = default;
  virtual bool returnsRows() const = 0;
  // Runs a query and fetches its first `batchRows` rows (all of them when 0), the rest through out.cursor.
  // The rows are one consistent snapshot, like Oracle's read consistency: before the session runs another
  // statement, ends its transaction or disconnects, the backend fetches what a pending cursor has left.
  // Any other statement is executed and leaves `out` empty.
  virtual void open(Variables& vars, ResultSet& out, int batchRows) = 0;
  // Runs the statement; out variables of blocks and RETURNING ... INTO are written into `vars`. Returns
  // the rows a DML statement affected (1 for a block).
  virtual std::int64_t execute(Variables& vars) = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual void connect(const std::string& user, const std::string& password, const std::string& alias) = 0;
  virtual void disconnect() = 0;
  virtual bool connected() const = 0;
  virtual void commit() = 0;
  virtual void rollback() = 0;
  // true while a transaction is open: changes (or locks) that the next commit() or rollback() ends.
  virtual bool inTransaction() const = 0;
  // Stops the statement running now (Session::cancel); must be safe to call from a signal handler.
  virtual void interrupt() {}
  virtual std::vector<std::string> aliases() const = 0;
  virtual std::shared_ptr<Lob> createTemporaryLob() = 0;
  // The prepared form of a statement text (translated and prepared once per distinct text).
  virtual std::shared_ptr<PreparedStatement> prepare(const std::string& text) = 0;
  // Deletes one row of a physical table by its rowid, inside the transaction.
  virtual void deleteRow(const std::string& table, std::int64_t rowid) = 0;
  // Changes whenever prepared statements handed out before may be stale (data definition, reconnect).
  virtual std::uint64_t generation() const = 0;
  // The decimal separator of the number texts tasks read.
  virtual char decimalSeparator() const { return '.'; }
};

}  // namespace db
