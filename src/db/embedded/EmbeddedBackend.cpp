// The embedded engine's session, statements and CLOB locators; see EmbeddedBackend.h.
#include "db/embedded/EmbeddedBackend.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <optional>

#include "base/Text.h"
#include "db/Conversions.h"
#include "db/embedded/Database.h"
#include "db/embedded/Storage.h"
#include "db/embedded/sql/Token.h"
#include "db/embedded/sql/Translator.h"

namespace db::embedded {

namespace {

[[noreturn]] void ora(int code, const std::string& text) {
  char head[16];
  std::snprintf(head, sizeof head, "ORA-%05d: ", code);
  throw Error(code, head + text);
}

// SELECT ... FOR UPDATE at the top level of a query: the translation drops the clause, so the engine
// takes the write lock before running it (ORACLE.md 12: the rows stay locked until commit or rollback).
bool isForUpdate(std::string_view oracleSql) {
  int depth = 0;
  std::vector<sql::Token> tokens = sql::tokenize(oracleSql);
  for (size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (tokens[i].isSymbol("(")) ++depth;
    else if (tokens[i].isSymbol(")")) --depth;
    else if (depth == 0 && tokens[i].isWord("FOR") && tokens[i + 1].isWord("UPDATE")) return true;
  }
  return false;
}

// Cached translations beyond this many distinct texts are dropped (tasks build some texts with keys
// written into them, so the set of texts is open).
constexpr size_t kCacheLimit = 512;

// "OMRA.KA000HED.SIFRA000" -> ("OMRA.KA000HED", "SIFRA000")
std::pair<std::string, std::string> splitColumnRef(const std::string& ref) {
  size_t dot = ref.rfind('.');
  if (dot == std::string::npos) return {"", ref};
  return {ref.substr(0, dot), ref.substr(dot + 1)};
}

std::string quotedColumnRef(const std::string& table, const std::string& column) {
  size_t dot = table.find('.');
  std::string owner = dot == std::string::npos ? "" : table.substr(0, dot);
  std::string name = dot == std::string::npos ? table : table.substr(dot + 1);
  return "\"" + owner + "\".\"" + name + "\".\"" + column + "\"";
}

}  // namespace

// ------------------------------------------------------------------------------------------------ LOBs

class EmbeddedLob : public Lob {
 public:
  explicit EmbeddedLob(std::weak_ptr<EmbeddedBackend*> anchor) : anchor_(std::move(anchor)) {}

  void bindTo(const std::string& table, const std::string& column, std::int64_t rowid, std::uint64_t generation) {
    bound_ = true;
    table_ = table;
    column_ = column;
    rowid_ = rowid;
    generation_ = generation;
  }

  void write(const std::string& text) override {
    if (!bound_) {
      buffer_ = text;  // a temporary locator not yet filled by RETURNING ... INTO
      return;
    }
    backend()->writeLob(table_, column_, rowid_, text);
  }
  std::string read() const override {
    if (!bound_) return buffer_;
    return backend()->readLob(table_, column_, rowid_);
  }
  bool valid() const override {
    auto a = anchor_.lock();
    if (!a || !(*a)->connected()) return false;
    return !bound_ || (*a)->lobGeneration() == generation_;
  }

 private:
  EmbeddedBackend* backend() const {
    if (!valid()) ora(22990, "LOB locators cannot span transactions");
    return *anchor_.lock();
  }
  std::weak_ptr<EmbeddedBackend*> anchor_;
  bool bound_ = false;
  std::string table_, column_, buffer_;
  std::int64_t rowid_ = 0;
  std::uint64_t generation_ = 0;
};

// ------------------------------------------------------------------------------------------ statements

namespace {

// A SQLite statement of a translation with the positions of its bind names.
struct Compiled {
  Stmt stmt;
  std::vector<std::pair<int, std::string>> binds;  // SQLite index, upper-case name
  bool isUpdate = false;                            // for ORA-01407 instead of ORA-01400
};

Compiled compile(EmbeddedBackend& b, const sql::SqliteStatement& s) {
  Compiled c;
  try {
    c.stmt = Stmt(b.db(), s.text, true);
  } catch (const Error& e) {
    b.rethrow(e, false);
  }
  for (const std::string& name : s.binds) {
    int idx = sqlite3_bind_parameter_index(c.stmt.get(), (":" + name).c_str());
    if (idx > 0) c.binds.emplace_back(idx, name);
  }
  size_t i = s.text.find_first_not_of(" \t\r\n");
  c.isUpdate = i != std::string::npos && s.text.compare(i, 6, "UPDATE") == 0;
  return c;
}

const Variable& variableFor(Variables& vars, const std::string& name) {
  auto it = vars.find(name);
  if (it == vars.end()) ora(1008, "not all variables bound");
  return it->second;
}

void bindAll(Compiled& c, Variables& vars) {
  sqlite3_stmt* s = c.stmt.get();
  sqlite3_reset(s);
  for (const auto& [idx, name] : c.binds) {
    const Variable& v = variableFor(vars, name);
    Value lobText;
    if (v.type == VarType::Clob && v.lob && v.value.isNull() && v.lob->valid()) {
      std::string t = v.lob->read();
      if (!t.empty()) lobText = Value(std::move(t));
    }
    const auto& raw = lobText.isNull() ? v.value.raw() : lobText.raw();
    if (std::holds_alternative<std::int64_t>(raw)) sqlite3_bind_int64(s, idx, std::get<std::int64_t>(raw));
    else if (std::holds_alternative<double>(raw)) sqlite3_bind_double(s, idx, std::get<double>(raw));
    else if (std::holds_alternative<std::string>(raw) && !std::get<std::string>(raw).empty()) {
      const std::string& t = std::get<std::string>(raw);
      sqlite3_bind_text(s, idx, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    } else {
      sqlite3_bind_null(s, idx);  // a bound '' is NULL, as in Oracle
    }
  }
}

// A column value of the current row as the engine holds it (dates stay in storage form).
Value columnValue(sqlite3_stmt* s, int col) {
  switch (sqlite3_column_type(s, col)) {
    case SQLITE_INTEGER: return Value(static_cast<std::int64_t>(sqlite3_column_int64(s, col)));
    case SQLITE_FLOAT: return Value(sqlite3_column_double(s, col));
    case SQLITE_NULL: return Value();
    default: {
      const unsigned char* t = sqlite3_column_text(s, col);
      int n = sqlite3_column_bytes(s, col);
      if (!t || n == 0) return Value();
      return Value(std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(n)));
    }
  }
}

// A value assigned to a variable (an out variable of a block, RETURNING ... INTO) in the variable's kind.
Value assignValue(VarType type, const Value& v) {
  if (v.isNull()) return v;
  switch (type) {
    case VarType::Integer:
      if (v.isFloat()) return Value(static_cast<std::int64_t>(std::llround(std::get<double>(v.raw()))));
      break;
    case VarType::Float:
      if (v.isInteger()) return Value(static_cast<double>(std::get<std::int64_t>(v.raw())));
      break;
    case VarType::String:
    case VarType::Clob:
      if (!v.isString()) return Value(taskText(v, false, '.'));
      return v;
    case VarType::Date:
      break;
  }
  return normalizeVariable(type, v);
}

}  // namespace

class EmbeddedStatement : public PreparedStatement {
 public:
  EmbeddedStatement(EmbeddedBackend& b, sql::Translation t, bool forUpdate)
      : b_(b), t_(std::move(t)), authorizedVersion_(b.catalog().loadedVersion()) {
    if (auto* q = std::get_if<sql::Query>(&t_.body)) {
      main_.push_back(compile(b, q->statement));
      // A query that locks rows, or calls a sequence or a routine (which write), runs in the transaction.
      const std::string& text = q->statement.text;
      writes_ = forUpdate || text.find("ora_nextval(") != std::string::npos ||
                text.find("ora_call(") != std::string::npos;
    } else if (auto* d = std::get_if<sql::Dml>(&t_.body)) {
      main_.push_back(compile(b, d->statement));
      if (d->returning && d->returning->rowidQuery) rowidQuery_.push_back(compile(b, *d->returning->rowidQuery));
    } else if (auto* bl = std::get_if<sql::Block>(&t_.body)) {
      for (const auto& step : bl->steps) {
        main_.push_back(compile(b, step.statement));
        if (step.returning && step.returning->rowidQuery) rowidQuery_.push_back(compile(b, *step.returning->rowidQuery));
        else rowidQuery_.emplace_back();
      }
    }
  }

  bool returnsRows() const override { return std::holds_alternative<sql::Query>(t_.body); }

  void open(Variables& vars, ResultSet& out, int batchRows) override {
    auto* q = std::get_if<sql::Query>(&t_.body);
    if (!q) {
      execute(vars);
      return;
    }
    // A query still being read (this text's or another's) gets the rest of its rows first: this statement
    // then reads the latest committed state, not the snapshot that query holds.
    b_.settleCursors();
    b_.statementStart();
    if (writes_) beginAuthorized();
    else authorized();
    Compiled& c = main_[0];
    bindAll(c, vars);
    sqlite3_stmt* s = c.stmt.get();
    if (!shape_) shape_ = describe(s, *q);
    out.names = shape_->names;
    if (shape_->rowidCol >= 0) out.rowidTable = q->rowidTable;
    // A query that writes keeps nothing pending: its transaction may end before the rows are read.
    const size_t limit = batchRows > 0 && !writes_ ? static_cast<size_t>(batchRows) : 0;
    bool more = false;
    try {
      more = fetch(out, limit);
    } catch (...) {
      out.clear();
      throw;
    }
    if (more) {
      auto cursor = std::make_shared<Cursor>(*this, out, limit);
      b_.registerCursor(cursor);
      out.cursor = cursor;
    }
    if (!b_.inTransaction()) {
      // Outside a transaction another connection may have revoked a privilege before this read began.
      try {
        b_.noticeCatalogChanges();
        authorized();
      } catch (...) {
        out.clear();
        throw;
      }
    }
  }

  std::int64_t execute(Variables& vars) override {
    b_.settleCursors();
    b_.statementStart();
    if (auto* d = std::get_if<sql::Ddl>(&t_.body)) {
      b_.runDdl(*d);
      return 0;
    }
    if (std::holds_alternative<sql::Query>(t_.body)) {
      ResultSet rs;
      open(vars, rs, 0);
      return static_cast<std::int64_t>(rs.rowCount());
    }
    beginAuthorized();
    if (auto* d = std::get_if<sql::Dml>(&t_.body)) {
      return runDml(main_[0], rowidQuery_.empty() ? nullptr : &rowidQuery_[0], d->returning, vars);
    }
    const auto& block = std::get<sql::Block>(t_.body);
    execSql(b_.db(), "SAVEPOINT velaris_block");
    try {
      for (size_t i = 0; i < block.steps.size(); ++i) {
        const sql::BlockStep& step = block.steps[i];
        Compiled& c = main_[i];
        if (step.kind == sql::BlockStep::Kind::Assign) {
          auto it = vars.find(step.target);
          if (it == vars.end()) ora(1008, "not all variables bound");
          bindAll(c, vars);
          Value v;
          try {
            if (c.stmt.step()) v = columnValue(c.stmt.get(), 0);
          } catch (const Error& e) {
            b_.rethrow(e, c.isUpdate);
          }
          sqlite3_reset(c.stmt.get());
          it->second.value = assignValue(it->second.type, v);
        } else {
          runDml(c, rowidQuery_[i].stmt ? &rowidQuery_[i] : nullptr, step.returning, vars);
        }
      }
      execSql(b_.db(), "RELEASE velaris_block");
    } catch (...) {
      if (!sqlite3_get_autocommit(b_.db())) {
        try {
          execSql(b_.db(), "ROLLBACK TO velaris_block; RELEASE velaris_block");
        } catch (const Error&) {
        }
      }
      throw;
    }
    return 1;
  }

 private:
  // Checks the privileges again when the catalog changed since they were checked (a REVOKE).
  void authorized() {
    const std::int64_t now = b_.catalog().loadedVersion();
    if (authorizedVersion_ == now) return;
    b_.catalog().authorize(b_.user(), t_);
    authorizedVersion_ = now;
  }

  // Starts the transaction of a statement that writes. A statement refused there (a REVOKE since it was
  // prepared) leaves no transaction behind that it began: the write lock would keep other sessions waiting.
  void beginAuthorized() {
    const bool began = !b_.inTransaction();
    if (began) {
      b_.noticeCatalogChanges();
      authorized();
    }
    b_.beginIfNeeded();
    try {
      authorized();
    } catch (...) {
      if (began) b_.rollback();
      throw;
    }
  }

  std::int64_t runDml(Compiled& c, Compiled* rowidQuery, const std::optional<sql::Returning>& returning,
                      Variables& vars) {
    std::vector<std::int64_t> rowids;
    if (rowidQuery && rowidQuery->stmt) {
      bindAll(*rowidQuery, vars);
      try {
        while (rowidQuery->stmt.step()) rowids.push_back(sqlite3_column_int64(rowidQuery->stmt.get(), 0));
      } catch (const Error& e) {
        b_.rethrow(e, false);
      }
    }
    bindAll(c, vars);
    try {
      c.stmt.run();
    } catch (const Error& e) {
      b_.rethrow(e, c.isUpdate);
    }
    std::int64_t changes = sqlite3_changes64(b_.db());
    if (returning && changes > 0) {
      if (!returning->rowidQuery) rowids = {sqlite3_last_insert_rowid(b_.db())};
      if (rowids.size() > 1) ora(1422, "exact fetch returns more than requested number of rows");
      if (!rowids.empty()) fillReturning(*returning, rowids[0], vars);
    }
    return changes;
  }

  void fillReturning(const sql::Returning& r, std::int64_t rowid, Variables& vars) {
    for (size_t i = 0; i < r.columns.size() && i < r.intoBinds.size(); ++i) {
      auto it = vars.find(r.intoBinds[i]);
      if (it == vars.end()) ora(1008, "not all variables bound");
      Variable& v = it->second;
      if (v.type == VarType::Clob && v.lob) {
        auto lob = std::dynamic_pointer_cast<EmbeddedLob>(v.lob);
        if (!lob) throw Error(0, "variable " + v.name + " holds a locator of another session");
        lob->bindTo(r.table, r.columns[i], rowid, b_.lobGeneration());
        continue;
      }
      Stmt& s = b_.internal("SELECT " + quoteId(r.columns[i]) + " FROM " + quoteId(r.table) + " WHERE rowid = ?");
      s.bind(1, rowid);
      v.value = s.step() ? assignValue(v.type, columnValue(s.get(), 0)) : Value();
      s.reset();
    }
  }

  // Appends rows of the running query to `out`, at most `limit` (0: all). Returns true when it stopped at
  // the limit with the statement still running; otherwise the statement is reset.
  bool fetch(ResultSet& out, size_t limit) {
    Compiled& c = main_[0];
    sqlite3_stmt* s = c.stmt.get();
    const Shape& shape = *shape_;
    const std::vector<int>& visible = shape.visible;
    const int rowidCol = shape.rowidCol;
    size_t fetched = 0;
    try {
      while ((limit == 0 || fetched < limit) && c.stmt.step()) {
        std::vector<Value>& cells = out.cells;
        for (int i : visible) {
          // A DATE column, or an expression whose value is a date (SYSDATE, TO_DATE): the task's text,
          // read straight from the column's text.
          if (shape.mayBeDate[static_cast<size_t>(i)] && sqlite3_column_type(s, i) == SQLITE_TEXT) {
            const unsigned char* t = sqlite3_column_text(s, i);
            const int n = sqlite3_column_bytes(s, i);
            if (t && n > 0)
              if (auto d = parseStorageDate(std::string_view(reinterpret_cast<const char*>(t), static_cast<size_t>(n)))) {
                cells.emplace_back(taskDateText(*d));
                continue;
              }
          }
          cells.push_back(columnValue(s, i));
        }
        if (rowidCol >= 0) out.rowids.push_back(sqlite3_column_int64(s, rowidCol));
        ++fetched;
      }
    } catch (const Error& e) {
      sqlite3_reset(s);
      b_.rethrow(e, false);
    }
    if (limit != 0 && fetched == limit) return true;
    sqlite3_reset(s);
    return false;
  }

  // The rest of a query that stopped after its first batch. The statement stays running (and holds its read
  // snapshot) until the last row is fetched, the cursor is dropped, or the backend asks for everything.
  class Cursor : public PendingRows {
   public:
    Cursor(EmbeddedStatement& st, ResultSet& target, size_t batch) : st_(&st), target_(&target), batch_(batch) {}
    ~Cursor() override { release(); }

    bool fetchNext(ResultSet& out) override {
      if (failed_) {
        const Error e = *failed_;
        failed_.reset();
        throw e;
      }
      if (!st_) return false;
      std::vector<Value> cells;
      std::vector<std::int64_t> rowids;
      cells.swap(out.cells);
      rowids.swap(out.rowids);
      bool more = false;
      try {
        more = st_->fetch(out, batch_);
      } catch (const Error& e) {
        st_ = nullptr;  // fetch reset the statement
        // The rows before the failing one are read first; the failure comes after them.
        if (out.cells.empty()) throw;
        failed_ = e;
        return true;
      }
      if (!more) st_ = nullptr;
      if (out.cells.empty()) {  // nothing came: the batch before stays the current one
        cells.swap(out.cells);
        rowids.swap(out.rowids);
        return false;
      }
      return true;
    }

    // Appends every row left to the result set the cursor belongs to and ends the query. A failure is kept
    // for the query, which meets it after the rows that did come, as it would have met it reading on.
    void fetchRest() override {
      if (!st_) return;
      EmbeddedStatement* st = st_;
      st_ = nullptr;
      try {
        st->fetch(*target_, 0);
      } catch (const Error& e) {
        failed_ = e;
      }
    }

   private:
    void release() {
      if (st_) sqlite3_reset(st_->main_[0].stmt.get());
      st_ = nullptr;
    }
    EmbeddedStatement* st_;  // null once the statement is done with
    ResultSet* target_;
    std::optional<Error> failed_;  // what stopped fetchRest()
    size_t batch_;
  };

  // The result columns of a query, read once from the prepared statement.
  struct Shape {
    std::vector<std::string> names;  // upper case, without the hidden rowid column
    std::vector<int> visible;        // their indexes in the SQLite result
    std::vector<bool> mayBeDate;     // a DATE column, or an expression whose value may be a date
    int rowidCol = -1;
  };
  static Shape describe(sqlite3_stmt* s, const sql::Query& q) {
    Shape shape;
    int n = sqlite3_column_count(s);
    shape.mayBeDate.assign(static_cast<size_t>(n), false);
    for (int i = 0; i < n; ++i) {
      std::string name = sqlite3_column_name(s, i);
      if (!q.rowidColumn.empty() && name == q.rowidColumn) {
        shape.rowidCol = i;
        continue;
      }
      shape.visible.push_back(i);
      shape.names.push_back(base::upperAscii(name));
      // A DATE column, or an expression (SYSDATE, TO_DATE): date texts become the task's text.
      const char* decl = sqlite3_column_decltype(s, i);
      shape.mayBeDate[static_cast<size_t>(i)] = !decl || std::string(decl) == "DATE";
    }
    return shape;
  }

  EmbeddedBackend& b_;
  sql::Translation t_;
  std::optional<Shape> shape_;
  std::vector<Compiled> main_;
  std::vector<Compiled> rowidQuery_;  // per block step (empty Stmt where none)
  bool writes_ = false;
  std::int64_t authorizedVersion_;  // the catalog version the privileges were checked against
};

// COMMIT or ROLLBACK given as a statement text (the scripts end with "COMMIT;").
class TransactionStatement : public PreparedStatement {
 public:
  TransactionStatement(EmbeddedBackend& b, sql::TransactionControl c) : b_(b), c_(c) {}
  bool returnsRows() const override { return false; }
  void open(Variables& vars, ResultSet&, int) override { execute(vars); }
  std::int64_t execute(Variables&) override {
    if (c_ == sql::TransactionControl::Commit) b_.commit();
    else b_.rollback();
    return 0;
  }

 private:
  EmbeddedBackend& b_;
  sql::TransactionControl c_;
};

// --------------------------------------------------------------------------------------------- backend

EmbeddedBackend::EmbeddedBackend(const EmbeddedOptions& options)
    : options_(options), dataDir_(options.dataDir), anchor_(std::make_shared<EmbeddedBackend*>(this)) {}

EmbeddedBackend::~EmbeddedBackend() {
  anchor_.reset();
  try {
    disconnect();
  } catch (...) {
  }
}

std::vector<std::string> EmbeddedBackend::aliases() const { return listAliases(dataDir_); }

void EmbeddedBackend::connect(const std::string& user, const std::string& password, const std::string& alias) {
  disconnect();
  std::string wanted = base::upperAscii(alias);
  bool known = false;
  for (const std::string& a : listAliases(dataDir_)) known = known || base::upperAscii(a) == wanted;
  if (wanted.empty() || !known) ora(12154, "TNS:could not resolve the connect identifier specified");
  std::string file = (std::filesystem::path(aliasFolder(dataDir_, alias)) / kDatabaseFileName).string();
  sqlite3* db = openConnection(file, options_, false);
  try {
    checkDatabase(db, file);
    runtime_ = Runtime();
    runtime_.db = db;
    if (options_.env) runtime_.env = options_.env;
    registerFunctions(db, &runtime_);
    auto catalog = std::make_unique<EngineCatalog>(db);
    if (!catalog->hasPrivilegeTable()) {
      // A database made before object privileges gets their table (the administrator grants what the
      // other users need).
      execSql(db, "BEGIN IMMEDIATE");
      try {
        catalog->upgrade();
        execSql(db, "COMMIT");
      } catch (...) {
        execSql(db, "ROLLBACK");
        throw;
      }
    }
    catalog->load();
    std::string u = base::upperAscii(user);
    catalog->checkLogon(u, password);
    catalog->setCurrentSchema(u);
    runtime_.user = u;
    runtime_.catalog = catalog.get();
    catalog_ = std::move(catalog);
  } catch (...) {
    runtime_ = Runtime();
    sqlite3_close_v2(db);
    throw;
  }
  db_ = db;
  inTransaction_ = false;
  sqlite3_file_control(db_, "main", SQLITE_FCNTL_DATA_VERSION, &dataVersion_);
  ++generation_;
  ++lobGeneration_;
}

void EmbeddedBackend::disconnect() {
  if (!db_) return;
  settleCursors();
  cache_.clear();
  if (inTransaction_) {
    try {
      execSql(db_, "ROLLBACK");
    } catch (const Error&) {
    }
  }
  inTransaction_ = false;
  runtime_ = Runtime();
  catalog_.reset();
  sqlite3_close_v2(db_);
  db_ = nullptr;
  ++generation_;
  ++lobGeneration_;
}

void EmbeddedBackend::registerCursor(const std::shared_ptr<PendingRows>& cursor) {
  std::erase_if(pending_, [](const std::weak_ptr<PendingRows>& p) { return p.expired(); });
  pending_.push_back(cursor);
}

void EmbeddedBackend::settleCursors() {
  if (pending_.empty()) return;
  std::vector<std::weak_ptr<PendingRows>> pending;
  pending.swap(pending_);
  for (const auto& p : pending)
    if (auto cursor = p.lock()) cursor->fetchRest();
}

void EmbeddedBackend::beginIfNeeded() {
  // A write of this session must not show in a query it opened before: those get their rows first.
  settleCursors();
  if (inTransaction_) return;
  execSql(db_, "BEGIN IMMEDIATE");
  inTransaction_ = true;
  // Holding the write lock, nobody else changes the catalog until the transaction ends.
  noticeCatalogChanges();
}

void EmbeddedBackend::noticeCatalogChanges() {
  unsigned v = 0;
  sqlite3_file_control(db_, "main", SQLITE_FCNTL_DATA_VERSION, &v);
  if (v == dataVersion_) return;
  dataVersion_ = v;
  Stmt& s = internal("SELECT value FROM velaris_meta WHERE key = 'catalog_version'");
  const std::int64_t stored = s.step() ? s.int64(0) : 0;
  s.reset();
  if (stored == catalog_->loadedVersion()) return;
  catalog_->load();
  cache_.clear();
  ++generation_;
}

void EmbeddedBackend::endTransaction(const char* sql) {
  if (!db_) ora(3114, "not connected to ORACLE");
  settleCursors();
  ++lobGeneration_;
  if (!inTransaction_) return;
  try {
    execSql(db_, sql);
  } catch (const Error& e) {
    if (sqlite3_get_autocommit(db_)) inTransaction_ = false;
    throw;
  }
  inTransaction_ = false;
}

void EmbeddedBackend::commit() { endTransaction("COMMIT"); }
void EmbeddedBackend::rollback() { endTransaction("ROLLBACK"); }

std::shared_ptr<Lob> EmbeddedBackend::createTemporaryLob() {
  if (!db_) ora(3114, "not connected to ORACLE");
  return std::make_shared<EmbeddedLob>(anchor_);
}

std::shared_ptr<PreparedStatement> EmbeddedBackend::prepare(const std::string& text) {
  if (!db_) ora(3114, "not connected to ORACLE");
  auto it = cache_.find(text);
  if (it != cache_.end()) return it->second;
  // Another process may have changed the catalog since it was read.
  if (catalog_->storedVersion() != catalog_->loadedVersion()) {
    catalog_->load();
    cache_.clear();
    ++generation_;
  }
  std::shared_ptr<PreparedStatement> st;
  if (auto control = sql::transactionControl(text)) {
    st = std::make_shared<TransactionStatement>(*this, *control);
  } else {
    sql::Translation t = sql::translate(text, *catalog_);
    catalog_->authorize(runtime_.user, t);  // once here; again only after the catalog changes
    st = std::make_shared<EmbeddedStatement>(*this, std::move(t), isForUpdate(text));
  }
  if (cache_.size() >= kCacheLimit) cache_.clear();
  cache_.emplace(text, st);
  return st;
}

void EmbeddedBackend::deleteRow(const std::string& table, std::int64_t rowid) {
  if (!db_) ora(3114, "not connected to ORACLE");
  statementStart();
  const bool began = !inTransaction_;
  if (began) {
    noticeCatalogChanges();
    catalog_->authorizeDelete(runtime_.user, table);
  }
  beginIfNeeded();
  try {
    catalog_->authorizeDelete(runtime_.user, table);  // the catalog may have changed until the lock was taken
  } catch (...) {
    if (began) rollback();
    throw;
  }
  Stmt& s = internal("DELETE FROM " + quoteId(table) + " WHERE rowid = ?");
  s.bind(1, rowid);
  try {
    s.run();
  } catch (const Error& e) {
    rethrow(e, false);
  }
}

void EmbeddedBackend::runDdl(const sql::Ddl& ddl) {
  settleCursors();
  if (inTransaction_) commit();
  ++lobGeneration_;
  execSql(db_, "BEGIN IMMEDIATE");
  try {
    catalog_->apply(ddl);
    execSql(db_, "COMMIT");
  } catch (...) {
    try {
      execSql(db_, "ROLLBACK");
    } catch (const Error&) {
    }
    catalog_->load();
    throw;
  }
  cache_.clear();
  ++generation_;
}

void EmbeddedBackend::writeLob(const std::string& table, const std::string& column, std::int64_t rowid,
                               const std::string& text) {
  // Writing through a locator is not an UPDATE statement in Oracle: no trigger fires.
  settleCursors();
  ++runtime_.triggerDepth;
  try {
    Stmt& s = internal("UPDATE " + quoteId(table) + " SET " + quoteId(column) + " = ? WHERE rowid = ?");
    s.bind(1, text).bind(2, rowid).run();
  } catch (const Error& e) {
    runtime_.triggerDepth = 0;
    rethrow(e, true);
  }
  runtime_.triggerDepth = 0;
}

std::string EmbeddedBackend::readLob(const std::string& table, const std::string& column, std::int64_t rowid) {
  Stmt& s = internal("SELECT " + quoteId(column) + " FROM " + quoteId(table) + " WHERE rowid = ?");
  s.bind(1, rowid);
  std::string text = s.step() ? s.text(0) : std::string();
  s.reset();
  return text;
}

void EmbeddedBackend::interrupt() {
  if (sqlite3* db = db_) sqlite3_interrupt(db);
}

void EmbeddedBackend::rethrow(const Error& e, bool isUpdate) {
  if (db_ && inTransaction_ && sqlite3_get_autocommit(db_)) {
    // SQLite rolled the whole transaction back (disk full, I/O error): the task's earlier work is gone.
    inTransaction_ = false;
    ++lobGeneration_;
  }
  auto* f = dynamic_cast<const SqliteFailure*>(&e);
  if (!f) throw e;
  std::string msg = e.what();
  int ext = f->extendedCode();
  auto after = [&](const char* prefix) -> std::string {
    size_t p = msg.find(prefix);
    return p == std::string::npos ? std::string() : msg.substr(p + std::string(prefix).size());
  };
  if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY) {
    std::string list = after("constraint failed: ");
    // A unique index with an expression key is named by SQLite itself: "index 'index:OWNER.NAME'".
    if (list.rfind("index 'index:", 0) == 0 && list.size() > 14 && list.back() == '\'')
      ora(1, "unique constraint (" + list.substr(13, list.size() - 14) + ") violated");
    std::string table;
    std::vector<std::string> columns;
    size_t b = 0;
    while (b < list.size()) {
      size_t e2 = list.find(", ", b);
      if (e2 == std::string::npos) e2 = list.size();
      auto [t, c] = splitColumnRef(list.substr(b, e2 - b));
      table = t;
      columns.push_back(c);
      b = e2 + 2;
    }
    std::string name = catalog_ ? catalog_->uniqueConstraintName(table, columns) : std::string();
    if (name.empty()) name = table;
    ora(1, "unique constraint (" + name + ") violated");
  }
  if (ext == SQLITE_CONSTRAINT_NOTNULL) {
    auto [table, column] = splitColumnRef(after("constraint failed: "));
    if (isUpdate) ora(1407, "cannot update (" + quotedColumnRef(table, column) + ") to NULL");
    ora(1400, "cannot insert NULL into (" + quotedColumnRef(table, column) + ")");
  }
  if (msg.rfind("no such table: ", 0) == 0) ora(942, "table or view does not exist");
  if (msg.rfind("no such column: ", 0) == 0)
    ora(904, "\"" + base::upperAscii(after("no such column: ")) + "\": invalid identifier");
  if ((ext & 0xff) == SQLITE_READONLY) throw Error(0, "the database is read-only: " + msg);
  throw e;
}

std::string queryPlan(Session& session, const std::string& text) {
  auto* b = dynamic_cast<EmbeddedBackend*>(&session.backend());
  if (!b || !b->connected()) ora(3114, "not connected to ORACLE");
  sql::Translation t = sql::translate(text, b->catalog());
  std::string translated;
  if (auto* q = std::get_if<sql::Query>(&t.body)) translated = q->statement.text;
  else if (auto* d = std::get_if<sql::Dml>(&t.body)) translated = d->statement.text;
  else throw Error(0, "a query plan is shown for a query or DML statement only");
  Stmt s(b->db(), "EXPLAIN QUERY PLAN " + translated);
  std::string plan;
  while (s.step()) plan += s.text(3) + "\n";
  return plan;
}

void applyDdl(Session& session, const sql::Ddl& ddl) {
  auto* b = dynamic_cast<EmbeddedBackend*>(&session.backend());
  if (!b || !b->connected()) ora(3114, "not connected to ORACLE");
  b->statementStart();
  b->runDdl(ddl);
}

}  // namespace db::embedded
