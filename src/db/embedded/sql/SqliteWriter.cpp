// Writes SQLite text from the parsed structures, resolving names through the catalog (see SqliteWriter.h).
//
// Name resolution follows Oracle's order: a column of a FROM item (innermost query first, then the
// enclosing ones for correlated subqueries), then a sequence's NEXTVAL/CURRVAL, then a routine of the
// catalog. Column names are checked only while every FROM item in reach has known columns; a subquery in
// FROM makes the unqualified names of its query unchecked (SQLite still reports them).
#include "db/embedded/sql/SqliteWriter.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>

#include "db/Error.h"
#include "db/embedded/sql/Parser.h"

namespace db::embedded::sql {

// One FROM item as name lookup sees it. writeSelect, writeUpdate, writeDelete, writeIndexKey and
// columnOfSubquery build these. name(), star(), columnOf() and itemOfName() match a qualifier
// against alias when there is one and against owner/name only when alias is empty, so a table
// given an alias can no longer be named by its table name.
struct ScopeItem {
  const TableInfo* table = nullptr;  // nullptr for a subquery
  const FromItem* from = nullptr;
  std::string owner, name;  // physical names of a table
  std::string alias;        // as written
  std::string qualifier;    // SQLite text that qualifies its columns
};

// Scopes chain from the innermost query outward through parent, and name() and columnOf() walk
// that chain, which is how a correlated subquery reaches columns of the queries around it. Each
// Scope lives on the stack of the writer call that builds it, so a parent pointer is valid only
// during that call.
struct Scope {
  const Scope* parent = nullptr;
  std::vector<ScopeItem> items;
  const Select* aliasesOf = nullptr;  // ORDER BY of a simple query: its select-list aliases are names
  bool opaque = false;                // ORDER BY of a compound query: names are output columns
};

namespace {

// SQLite keywords: an identifier spelled like one is quoted.
constexpr std::array<std::string_view, 147> kSqliteKeywords = {
    "ABORT",
    "ACTION",
    "ADD",
    "AFTER",
    "ALL",
    "ALTER",
    "ALWAYS",
    "ANALYZE",
    "AND",
    "AS",
    "ASC",
    "ATTACH",
    "AUTOINCREMENT",
    "BEFORE",
    "BEGIN",
    "BETWEEN",
    "BY",
    "CASCADE",
    "CASE",
    "CAST",
    "CHECK",
    "COLLATE",
    "COLUMN",
    "COMMIT",
    "CONFLICT",
    "CONSTRAINT",
    "CREATE",
    "CROSS",
    "CURRENT",
    "CURRENT_DATE",
    "CURRENT_TIME",
    "CURRENT_TIMESTAMP",
    "DATABASE",
    "DEFAULT",
    "DEFERRABLE",
    "DEFERRED",
    "DELETE",
    "DESC",
    "DETACH",
    "DISTINCT",
    "DO",
    "DROP",
    "EACH",
    "ELSE",
    "END",
    "ESCAPE",
    "EXCEPT",
    "EXCLUDE",
    "EXCLUSIVE",
    "EXISTS",
    "EXPLAIN",
    "FAIL",
    "FILTER",
    "FIRST",
    "FOLLOWING",
    "FOR",
    "FOREIGN",
    "FROM",
    "FULL",
    "GENERATED",
    "GLOB",
    "GROUP",
    "GROUPS",
    "HAVING",
    "IF",
    "IGNORE",
    "IMMEDIATE",
    "IN",
    "INDEX",
    "INDEXED",
    "INITIALLY",
    "INNER",
    "INSERT",
    "INSTEAD",
    "INTERSECT",
    "INTO",
    "IS",
    "ISNULL",
    "JOIN",
    "KEY",
    "LAST",
    "LEFT",
    "LIKE",
    "LIMIT",
    "MATCH",
    "MATERIALIZED",
    "NATURAL",
    "NO",
    "NOT",
    "NOTHING",
    "NOTNULL",
    "NULL",
    "NULLS",
    "OF",
    "OFFSET",
    "ON",
    "OR",
    "ORDER",
    "OTHERS",
    "OUTER",
    "OVER",
    "PARTITION",
    "PLAN",
    "PRAGMA",
    "PRECEDING",
    "PRIMARY",
    "QUERY",
    "RAISE",
    "RANGE",
    "RECURSIVE",
    "REFERENCES",
    "REGEXP",
    "REINDEX",
    "RELEASE",
    "RENAME",
    "REPLACE",
    "RESTRICT",
    "RETURNING",
    "RIGHT",
    "ROLLBACK",
    "ROW",
    "ROWS",
    "SAVEPOINT",
    "SELECT",
    "SET",
    "TABLE",
    "TEMP",
    "TEMPORARY",
    "THEN",
    "TIES",
    "TO",
    "TRANSACTION",
    "TRIGGER",
    "UNBOUNDED",
    "UNION",
    "UNIQUE",
    "UPDATE",
    "USING",
    "VACUUM",
    "VALUES",
    "VIEW",
    "VIRTUAL",
    "WHEN",
    "WHERE",
    "WINDOW",
    "WITH",
    "WITHOUT",
};

// Oracle built-in functions and their SQLite counterparts (registered by the runtime, or SQLite's own
// aggregates), with the number of arguments Oracle accepts.
struct BuiltinFunction {
  // Matched exactly, case included, by findBuiltin against the single-part name of a call.
  std::string_view oracle;
  std::string_view sqlite;
  // Inclusive bounds on the argument count. call() raises ORA-00909 outside them, e.g. NVL with
  // three arguments.
  int minArgs, maxArgs;
};
// SUBSTRB and LENGTHB map to the same SQLite functions as SUBSTR and LENGTH.
constexpr std::array<BuiltinFunction, 37> kBuiltins = {{
    {"SUBSTR", "ora_substr", 2, 3},
    {"INSTR", "ora_instr", 2, 4},
    {"LENGTH", "ora_length", 1, 1},
    {"UPPER", "ora_upper", 1, 1},
    {"LOWER", "ora_lower", 1, 1},
    {"RTRIM", "ora_rtrim", 1, 2},
    {"LTRIM", "ora_ltrim", 1, 2},
    {"TRIM", "ora_trim", 1, 1},
    {"REPLACE", "ora_replace", 2, 3},
    {"LPAD", "ora_lpad", 2, 3},
    {"RPAD", "ora_rpad", 2, 3},
    {"NVL", "ora_nvl", 2, 2},
    {"NVL2", "ora_nvl2", 3, 3},
    {"DECODE", "ora_decode", 3, 255},
    {"TRUNC", "ora_trunc", 1, 2},
    {"ROUND", "ora_round", 1, 2},
    {"ABS", "ora_abs", 1, 1},
    {"MOD", "ora_mod", 2, 2},
    {"SIGN", "ora_sign", 1, 1},
    {"GREATEST", "ora_greatest", 1, 255},
    {"LEAST", "ora_least", 1, 255},
    {"CHR", "ora_chr", 1, 1},
    {"ASCII", "ora_ascii", 1, 1},
    {"TO_DATE", "ora_to_date", 1, 2},
    {"TO_CHAR", "ora_to_char", 1, 2},
    {"TO_NUMBER", "ora_to_number", 1, 1},
    {"EMPTY_CLOB", "ora_empty_clob", 0, 0},
    {"COALESCE", "coalesce", 2, 255},
    {"NULLIF", "nullif", 2, 2},
    {"COUNT", "count", 1, 1},
    {"MAX", "max", 1, 1},
    {"MIN", "min", 1, 1},
    {"SUM", "sum", 1, 1},
    {"AVG", "avg", 1, 1},
    {"SUBSTRB", "ora_substr", 2, 3},
    {"LENGTHB", "ora_length", 1, 1},
    {"CONCAT", "ora_concat", 2, 2},
}};

// A linear search over the static table. The returned pointer stays valid for the program's life,
// and nullptr sends callers on to catalog routines.
const BuiltinFunction* findBuiltin(const std::string& name) {
  for (const auto& f : kBuiltins)
    if (f.oracle == name) return &f;
  return nullptr;
}

// Tested by SQLite name, so SUBSTRB-style aliases never matter here. These five are the only
// functions for which call() accepts DISTINCT and '*'.
bool isAggregate(std::string_view sqliteName) {
  return sqliteName == "count" || sqliteName == "max" || sqliteName == "min" || sqliteName == "sum" ||
         sqliteName == "avg";
}

// An aggregate call outside subqueries: the query then yields groups, not rows of its first table.
bool hasAggregate(const Expr& e) {
  // Only a single-part name can be a built-in, so PKG.MAX(x) is a routine call and does not make
  // the query grouped.
  if (e.kind == Expr::Kind::Call && e.parts.size() == 1) {
    const BuiltinFunction* f = findBuiltin(e.parts[0]);
    if (f && isAggregate(f->sqlite)) return true;
  }
  // Subqueries hang off Expr::subquery, not args, so recursion never enters them. A COUNT inside a
  // scalar subquery therefore leaves the outer query ungrouped.
  for (const auto& a : e.args)
    if (a && hasAggregate(*a)) return true;
  return false;
}

// The code 904 with text "x" gives "ORA-00904: x". The numeric code is also kept in the Error.
[[noreturn]] void oraError(int code, const std::string& text) {
  char num[16];
  std::snprintf(num, sizeof num, "ORA-%05d: ", code);
  throw Error(code, num + text);
}

// Error code 0 marks a statement this writer cannot express, as opposed to the ORA- errors, which
// report an invalid statement.
[[noreturn]] void cannot(const std::string& what) {
  throw Error(0, "the embedded engine cannot translate " + what);
}

// {"T","X"} gives "T"."X", the form used in ORA-00904 messages.
std::string quotedParts(const std::vector<std::string>& parts) {
  std::string s;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) s += '.';
    s += '"' + parts[i] + '"';
  }
  return s;
}

[[noreturn]] void invalidIdentifier(const std::vector<std::string>& parts) {
  oraError(904, quotedParts(parts) + ": invalid identifier");
}

// An unquoted dotted form: {"HR","PKG","F"} gives HR.PKG.F. It serves as the routine key for the
// catalog and in PLS-00201 messages.
std::string joinPath(const std::vector<std::string>& parts) {
  std::string s;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) s += '.';
    s += parts[i];
  }
  return s;
}

// Top-level AND terms of a condition (through parentheses that hold only ANDs).
void flattenAnd(const Expr* e, std::vector<const Expr*>& out) {
  if (!e) return;
  // (a AND b) AND c yields [a, b, c]. writeFromAndWhere then sorts each term into WHERE or into an
  // ON clause.
  if (e->kind == Expr::Kind::Binary && e->op == "AND") {
    flattenAnd(e->args[0].get(), out);
    flattenAnd(e->args[1].get(), out);
    return;
  }
  // A parenthesised OR, or any other parenthesised term, stays one term, so its (+) marks are
  // judged as one predicate.
  if (e->kind == Expr::Kind::Paren && e->args[0]->kind == Expr::Kind::Binary && e->args[0]->op == "AND") {
    flattenAnd(e->args[0].get(), out);
    return;
  }
  out.push_back(e);
}

// The FROM item of the query whose column a name denotes, or -1 (an enclosing query, not a column).
int itemOfName(const Expr& e, const Scope& sc) {
  // A qualified name is matched only against this scope's items. A two-part qualifier matches an
  // alias, or the table name of an unaliased item. The three-part OWNER.TABLE.COL form matches
  // only unaliased items.
  if (e.parts.size() == 2 || (e.parts.size() == 3)) {
    for (std::size_t i = 0; i < sc.items.size(); ++i) {
      const ScopeItem& it = sc.items[i];
      if (e.parts.size() == 2 && (it.alias.empty() ? it.name == e.parts[0] : it.alias == e.parts[0]))
        return static_cast<int>(i);
      if (e.parts.size() == 3 && it.alias.empty() && it.owner == e.parts[0] && it.name == e.parts[1])
        return static_cast<int>(i);
    }
    // A qualifier naming no item here is taken to belong to an enclosing query.
    return -1;
  }
  if (e.parts.size() == 1) {
    int found = -1;
    for (std::size_t i = 0; i < sc.items.size(); ++i) {
      const ScopeItem& it = sc.items[i];
      // Only catalog tables are searched, so an unqualified column of a FROM subquery yields -1. A
      // column present in two items raises ORA-00918 here, before name() would.
      if (it.table && SqliteWriter::findColumn(*it.table, e.parts[0])) {
        if (found >= 0) oraError(918, "column ambiguously defined");
        found = static_cast<int>(i);
      }
    }
    return found;
  }
  return -1;
}

// Outer-join marks and plain column references of one condition, by FROM item (subqueries not entered).
void collectRefs(const Expr& e, const Scope& sc, std::set<int>& marked, std::set<int>& plain, bool underOr,
                 bool& markUnderOr) {
  if (e.kind == Expr::Kind::Name) {
    int i = itemOfName(e, sc);
    if (e.outerMark) {
      // A mark on a name of an enclosing query, on an unknown qualifier or on a subquery column is
      // refused with error code 0.
      if (i < 0) cannot("an outer-join mark (+) on a name that is not a column of the FROM list");
      marked.insert(i);
      if (underOr) markUnderOr = true;
    } else if (i >= 0) {
      plain.insert(i);
    }
    return;
  }
  // IN counts like OR, so "x(+) IN (1, 2)" sets markUnderOr and writeFromAndWhere raises
  // ORA-01719. Once set, orHere stays true for the whole subtree below.
  bool orHere = underOr || (e.kind == Expr::Kind::Binary && e.op == "OR") || e.kind == Expr::Kind::In;
  for (const auto& a : e.args)
    if (a) collectRefs(*a, sc, marked, plain, orHere, markUnderOr);
}

}  // namespace

// ------------------------------------------------------------------------------------------------ helpers

SqliteWriter::SqliteWriter(const Catalog& catalog, const std::vector<Token>& tokens)
    : catalog_(catalog), tokens_(tokens), schema_(catalog.currentSchema()) {}

// A plain identifier uses only upper-case letters, digits and '_', does not start with a digit and
// is no SQLite keyword; it passes through, e.g. EMP_NO. Anything else is double-quoted with inner
// quotes doubled: ORDER becomes "ORDER", my"x becomes "my""x", and an empty name becomes "".
std::string SqliteWriter::ident(const std::string& name) {
  bool plain = !name.empty() && !(name[0] >= '0' && name[0] <= '9');
  for (char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) plain = false;
  if (plain && std::find(kSqliteKeywords.begin(), kSqliteKeywords.end(), name) == kSqliteKeywords.end())
    return name;
  std::string q = "\"";
  for (char c : name) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + '"';
}

// A '.' is never plain, so the result is always one quoted identifier such as "HR.EMP". Each
// schema-qualified table is therefore a single SQLite table whose name holds the dot.
std::string SqliteWriter::quoteTable(const TableInfo& t) {
  return ident(t.owner + "." + t.name);
}

// O'Brien becomes 'O''Brien'. Used for literals, re-quoted heading strings and the owner, table
// and column arguments of store functions.
std::string SqliteWriter::quoteString(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'') q += '\'';
    q += c;
  }
  return q + '\'';
}

// An exact, case-sensitive match, with nullptr for an unknown name. It is static, so the free
// helpers itemOfName and checkIndexKey can call it.
const ColumnInfo* SqliteWriter::findColumn(const TableInfo& t, const std::string& name) {
  for (const auto& c : t.columns)
    if (c.name == name) return &c;
  return nullptr;
}

// An unqualified name looks in the current schema and then in SYS; a qualified name looks only
// under its owner. A miss throws ORA-00942, so the reference returned always points to a catalog
// entry.
const TableInfo& SqliteWriter::resolveTable(const std::string& owner, const std::string& name) const {
  const TableInfo* t = nullptr;
  if (!owner.empty()) {
    t = catalog_.findTable(owner, name);
  } else {
    t = catalog_.findTable(schema_, name);
    if (!t) t = catalog_.findTable("SYS", name);
  }
  if (!t) oraError(942, "table or view does not exist");
  return *t;
}

// Keeps one entry per table, privilege pair: a table both read and updated gets two. Since this is
// a const method that changes uses_, uses_ must be mutable.
void SqliteWriter::use(const TableInfo& t, unsigned privilege) const {
  for (const ObjectUse& u : uses_)
    if (u.kind == ObjectUse::Kind::Table && u.owner == t.owner && u.name == t.name && u.privilege == privilege) return;
  uses_.push_back({ObjectUse::Kind::Table, t.owner, t.name, privilege, {}, false});
}

// A moved-from vector is valid but not guaranteed empty. The clear() makes sure the next statement
// starts with no recorded uses.
std::vector<ObjectUse> SqliteWriter::takeUses() {
  std::vector<ObjectUse> out = std::move(uses_);
  uses_.clear();
  return out;
}

// Every occurrence writes :name, but the bind list keeps each name once, in first-seen order. ":A
// + :B + :A" lists [A, B], so the caller supplies each value once, by name.
void SqliteWriter::bind(const std::string& name) {
  out_.text += ':' + name;
  if (std::find(out_.binds.begin(), out_.binds.end(), name) == out_.binds.end()) out_.binds.push_back(name);
}

// Moves text and binds out and resets out_, so the next statement starts empty. writeUpdate relies
// on this to build its rowid query as a second statement.
SqliteStatement SqliteWriter::finish() {
  SqliteStatement s{std::move(out_.text), std::move(out_.binds)};
  out_ = Out{};
  return s;
}

// Tokens are joined with no separator: SAL * 12 gives SAL*12, which ident() later quotes as
// "SAL*12". String tokens are re-quoted, and bind tokens get their ':' back.
std::string SqliteWriter::heading(const Expr& e) const {
  // Oracle's heading of an unnamed select item: its text, upper-cased, without blanks.
  std::string h;
  // The tokens_.size() bound stops a token range that runs past the vector from reading outside
  // it.
  for (std::size_t i = e.firstToken; i <= e.lastToken && i < tokens_.size(); ++i) {
    const Token& t = tokens_[i];
    switch (t.kind) {
      case TokenKind::String:
        h += quoteString(t.text);
        break;
      case TokenKind::Bind:
        h += ':' + t.text;
        break;
      case TokenKind::End:
        break;
      default:
        h += t.text;
    }
  }
  return h;
}

// Candidates are tried in this order: one part as SCHEMA.NAME in the current schema; two parts
// first as OWNER.ROUTINE, then as PACKAGE.ROUTINE under the current schema; three parts as
// written. The first path the catalog knows wins.
std::optional<std::string> SqliteWriter::routinePath(const std::vector<std::string>& parts) const {
  std::optional<std::string> found;
  if (parts.size() == 1) {
    std::string p = schema_ + "." + parts[0];
    if (catalog_.hasRoutine(p)) found = p;
  } else if (parts.size() == 2) {
    std::string p = parts[0] + "." + parts[1];
    if (catalog_.hasRoutine(p)) found = p;
    else if (catalog_.hasRoutine(schema_ + "." + p)) found = schema_ + "." + p;
  } else if (parts.size() == 3) {
    std::string p = joinPath(parts);
    if (catalog_.hasRoutine(p)) found = p;
  }
  if (found) {
    // The privilege is on the routine, or on the package of OWNER.PACKAGE.ROUTINE.
    const std::size_t a = found->find('.'), b = found->find('.', a + 1);
    ObjectUse u{ObjectUse::Kind::Routine, found->substr(0, a), found->substr(a + 1, b == std::string::npos ? b : b - a - 1),
                kExecute, *found, plsql_};
    bool known = false;
    for (const ObjectUse& o : uses_)
      known = known || (o.kind == u.kind && o.owner == u.owner && o.name == u.name && o.plsql == u.plsql);
    if (!known) uses_.push_back(std::move(u));
  }
  return found;
}

// Both branches throw, so this never returns. While plsql_ is set the error is ORA-06550 with
// PLS-00201; otherwise it is ORA-00904.
void SqliteWriter::unresolved(const std::vector<std::string>& parts) const {
  if (plsql_) oraError(6550, "PLS-00201: identifier '" + joinPath(parts) + "' must be declared");
  invalidIdentifier(parts);
}

// Each name must exist (ORA-00904) and occur once (ORA-00957). Existence is tested first, so a
// duplicated unknown name reports 00904.
void SqliteWriter::checkColumns(const TableInfo& t, const std::vector<std::string>& columns) const {
  std::set<std::string> seen;
  for (const auto& c : columns) {
    if (!findColumn(t, c)) invalidIdentifier({c});
    if (!seen.insert(c).second) oraError(957, "duplicate column name");
  }
}

// ------------------------------------------------------------------------------------------------ store

void SqliteWriter::storeOpen(const TableInfo&, const ColumnInfo& c) {
  // Any column type other than these gets no wrapper, and storeClose adds nothing for it either.
  // The two functions must therefore test the same types.
  if (c.type == "CHAR")
    out_.text += "ora_store_char(";
  else if (c.type == "VARCHAR2")
    out_.text += "ora_store_varchar(";
  else if (c.type == "NUMBER" || c.type == "INTEGER")
    out_.text += "ora_store_number(";
  else if (c.type == "DATE")
    out_.text += "ora_store_date(";
}

// For a NUMBER(8,2) column SAL of HR.EMP, the value x becomes ora_store_number(x, 8, 2, 'HR',
// 'EMP', 'SAL'). CHAR and VARCHAR2 pass the length in place of precision and scale, and DATE only
// closes the call.
void SqliteWriter::storeClose(const TableInfo& t, const ColumnInfo& c) {
  std::string where =
      ", " + quoteString(t.owner) + ", " + quoteString(t.name) + ", " + quoteString(c.name) + ")";
  if (c.type == "CHAR" || c.type == "VARCHAR2")
    out_.text += ", " + std::to_string(c.length) + where;
  else if (c.type == "NUMBER" || c.type == "INTEGER")
    out_.text += ", " + std::to_string(c.precision) + ", " + std::to_string(c.scale) + where;
  else if (c.type == "DATE")
    out_.text += ")";
}

// Serves INSERT VALUES, UPDATE SET and trigger values, so each stored value passes through its
// column's store function.
void SqliteWriter::storeWrapped(const Expr& e, const Scope& sc, const TableInfo& t, const ColumnInfo& c) {
  storeOpen(t, c);
  expr(e, sc);
  storeClose(t, c);
}

// ------------------------------------------------------------------------------------------------ names

void SqliteWriter::name(const Expr& e, const Scope& sc) {
  const auto& p = e.parts;
  // (+) is accepted only while writeFromAndWhere writes its ON and WHERE terms after finding
  // marks. Anywhere else, e.g. in the select list, it raises ORA-30563; the mark itself is never
  // written.
  if (e.outerMark && !outerMarksAllowed_) oraError(30563, "outer join operator (+) is not allowed here");
  // :NEW.X becomes NEW.X, the SQLite trigger row alias. The column is checked against
  // triggerTable_, which only writeTriggerValue sets.
  if (p[0] == ":NEW" || p[0] == ":OLD") {
    if (!triggerTable_) cannot(p[0] + " outside a row trigger");
    if (!findColumn(*triggerTable_, p[1])) invalidIdentifier({p[0].substr(1), p[1]});
    out_.text += p[0].substr(1) + "." + ident(p[1]);
    return;
  }
  if (p.size() == 1) {
    const std::string& n = p[0];
    if (n == "SYSDATE" || n == "CURRENT_DATE") {
      out_.text += "ora_sysdate()";
      return;
    }
    if (n == "USER") {
      out_.text += "ora_user()";
      return;
    }
    // Both are refused with error code 0 rather than treated as columns.
    if (n == "ROWNUM" || n == "LEVEL") cannot(n);
    if (n == "ROWID") {
      out_.text += "ROWID";
      return;
    }
    // An opaque scope or a subquery in FROM sets this flag, and it stays set for every enclosing
    // scope. From that point, a name no table claims is written unchecked and left to SQLite.
    bool uncertain = false;
    for (const Scope* s = &sc; s; s = s->parent) {
      if (s->opaque) uncertain = true;
      // Lets the ORDER BY of a simple query use a select-list alias, e.g. SELECT SAL*12 AS ANNUAL
      // ... ORDER BY ANNUAL, before any table column is considered.
      if (s->aliasesOf)
        for (const auto& item : s->aliasesOf->items)
          if (item.alias == n) {
            out_.text += ident(n);
            return;
          }
      // Two tables with the column raise ORA-00918. With none, and nothing uncertain, the search
      // moves to the enclosing scope as a correlated reference.
      int matches = 0;
      for (const auto& it : s->items) {
        if (!it.table)
          uncertain = true;
        else if (findColumn(*it.table, n))
          ++matches;
      }
      if (matches > 1) oraError(918, "column ambiguously defined");
      if (matches == 1 || uncertain) {
        out_.text += ident(n);
        return;
      }
    }
    // Reached only when no scope claims the name, so a column hides a parameterless routine of the
    // same name.
    if (auto path = routinePath(p)) {
      out_.text += "ora_call(" + quoteString(*path) + ")";
      return;
    }
    unresolved(p);
  }
  if (p.size() == 2 || p.size() == 3) {
    for (const Scope* s = &sc; s; s = s->parent) {
      for (const auto& it : s->items) {
        // The first item that matches the qualifier ends the search, even if it lacks the column.
        // A table item then raises ORA-00904, while a subquery item is written unchecked.
        bool match = p.size() == 2 ? (it.alias.empty() ? it.name == p[0] : it.alias == p[0])
                                   : (it.alias.empty() && it.owner == p[0] && it.name == p[1]);
        if (!match) continue;
        const std::string& col = p.back();
        // ROWID is accepted on any matched item without a catalog check.
        if (col == "ROWID") {
          out_.text += it.qualifier + ".ROWID";
          return;
        }
        if (it.table && !findColumn(*it.table, col)) invalidIdentifier(p);
        out_.text += it.qualifier + "." + ident(col);
        return;
      }
    }
    const std::string& last = p.back();
    if (last == "NEXTVAL" || last == "CURRVAL") {
      // S.NEXTVAL uses the current schema and HR.S.NEXTVAL uses HR. A missing sequence raises
      // ORA-02289, and each sequence is recorded once with kSelect.
      std::string owner = p.size() == 3 ? p[0] : schema_;
      const std::string& seq = p[p.size() - 2];
      if (!catalog_.hasSequence(owner, seq)) oraError(2289, "sequence does not exist");
      bool known = false;
      for (const ObjectUse& o : uses_)
        known = known || (o.kind == ObjectUse::Kind::Sequence && o.owner == owner && o.name == seq);
      if (!known) uses_.push_back({ObjectUse::Kind::Sequence, owner, seq, kSelect, {}, false});
      // HR.S.NEXTVAL becomes ora_nextval('HR.S').
      out_.text +=
          (last == "NEXTVAL" ? "ora_nextval(" : "ora_currval(") + quoteString(owner + "." + seq) + ")";
      return;
    }
    if (auto path = routinePath(p)) {
      out_.text += "ora_call(" + quoteString(*path) + ")";
      return;
    }
  }
  // Reached for names of four or more parts, and for two- or three-part names nothing claimed.
  unresolved(p);
}

// Only the current scope is searched. T.* matches an alias, or the table name of an unaliased
// item; HR.EMP.* matches only an unaliased item. The output is the item's qualifier, e.g.
// "HR.EMP".*.
void SqliteWriter::star(const Expr& e, const Scope& sc) {
  if (e.parts.empty()) {
    out_.text += '*';
    return;
  }
  for (const auto& it : sc.items) {
    bool match = e.parts.size() == 1 ? (it.alias.empty() ? it.name == e.parts[0] : it.alias == e.parts[0])
                                     : (e.parts.size() == 2 && it.alias.empty() && it.owner == e.parts[0] &&
                                        it.name == e.parts[1]);
    if (match) {
      out_.text += it.qualifier + ".*";
      return;
    }
  }
  invalidIdentifier(e.parts);
}

// ------------------------------------------------------------------------------------------------
// expressions

void SqliteWriter::concatArgs(const Expr& e, const Scope& sc) {
  // a || b || c is one ora_concat(a, b, c).
  if (e.kind == Expr::Kind::Binary && e.op == "||") {
    // Both sides recurse, so every operand of a || chain not behind parentheses becomes one
    // argument: a || b || c gives ora_concat(a, b, c). A parenthesised (a || b) is a Paren and
    // stays one nested argument.
    concatArgs(*e.args[0], sc);
    out_.text += ", ";
    concatArgs(*e.args[1], sc);
    return;
  }
  expr(e, sc);
}

// ora_call('HR.PKG.F', x, 1) with arguments, or just ora_call('HR.PKG.F') without.
void SqliteWriter::routineCall(const std::string& path, const Expr& e, const Scope& sc) {
  out_.text += "ora_call(" + quoteString(path);
  for (const auto& a : e.args) {
    out_.text += ", ";
    expr(*a, sc);
  }
  out_.text += ')';
}

void SqliteWriter::call(const Expr& e, const Scope& sc) {
  if (e.parts.size() == 1) {
    // A single-part name that matches a built-in is never looked up as a routine, so a catalog
    // routine with such a name is reachable only when qualified.
    if (const BuiltinFunction* f = findBuiltin(e.parts[0])) {
      int n = static_cast<int>(e.args.size());
      // DECODE with two arguments raises ORA-00909. DISTINCT on a non-aggregate raises ORA-00936,
      // and so does '*' anywhere but COUNT.
      if (n < f->minArgs || n > f->maxArgs) oraError(909, "invalid number of arguments");
      if (e.distinct && !isAggregate(f->sqlite)) oraError(936, "missing expression");
      out_.text += std::string(f->sqlite) + '(';
      if (e.distinct) out_.text += "DISTINCT ";
      for (std::size_t i = 0; i < e.args.size(); ++i) {
        if (i) out_.text += ", ";
        if (e.args[i]->kind == Expr::Kind::Star) {
          if (f->sqlite != "count") oraError(936, "missing expression");
          out_.text += '*';
        } else {
          expr(*e.args[i], sc);
        }
      }
      out_.text += ')';
      return;
    }
  }
  if (auto path = routinePath(e.parts)) {
    routineCall(*path, e, sc);
    return;
  }
  unresolved(e.parts);
}

// The subquery's scope gets sc as its parent, which lets it correlate. It never gets a hidden
// ROWID column.
void SqliteWriter::subquery(const Select& s, const Scope& sc) {
  out_.text += '(';
  writeSelect(s, &sc, nullptr);
  out_.text += ')';
}

// Yields a column only when the name surely denotes one catalog column. It returns nullptr on an
// opaque scope, a select alias, a subquery item, an ambiguity or a miss. Unlike name() it never
// throws, since it only steers padding and date checks.
const ColumnInfo* SqliteWriter::columnOf(const Expr& e, const Scope& sc) const {
  if (e.kind == Expr::Kind::Paren) return columnOf(*e.args[0], sc);
  if (e.kind != Expr::Kind::Name) return nullptr;
  const auto& p = e.parts;
  if (p.size() == 2 && (p[0] == ":NEW" || p[0] == ":OLD"))
    return triggerTable_ ? findColumn(*triggerTable_, p[1]) : nullptr;
  if (p.size() == 1) {
    for (const Scope* s = &sc; s; s = s->parent) {
      if (s->opaque) return nullptr;
      if (s->aliasesOf)
        for (const auto& item : s->aliasesOf->items)
          if (item.alias == p[0]) return nullptr;
      const ColumnInfo* found = nullptr;
      for (const auto& it : s->items) {
        if (!it.table) return nullptr;  // a subquery in FROM: the name may be one of its columns
        if (const ColumnInfo* c = findColumn(*it.table, p[0])) {
          if (found) return nullptr;
          found = c;
        }
      }
      // No item here has the column, so the search tries the enclosing scope.
      if (found) return found;
    }
    return nullptr;
  }
  if (p.size() == 2 || p.size() == 3) {
    for (const Scope* s = &sc; s; s = s->parent)
      for (const auto& it : s->items) {
        bool match = p.size() == 2 ? (it.alias.empty() ? it.name == p[0] : it.alias == p[0])
                                   : (it.alias.empty() && it.owner == p[0] && it.name == p[1]);
        // The first item whose qualifier matches decides, as in name().
        if (match) return it.table ? findColumn(*it.table, p.back()) : nullptr;
      }
  }
  return nullptr;
}

// True for DATE columns, SYSDATE, CURRENT_DATE and TO_DATE, and for TRUNC, ROUND, NVL, GREATEST or
// LEAST whose first argument is one of these. Literals, binds and unresolved names are false.
bool SqliteWriter::isDateOperand(const Expr& e, const Scope& sc) const {
  switch (e.kind) {
    case Expr::Kind::Paren:
      return isDateOperand(*e.args[0], sc);
    case Expr::Kind::Name: {
      if (e.parts.size() == 1 && (e.parts[0] == "SYSDATE" || e.parts[0] == "CURRENT_DATE")) return true;
      const ColumnInfo* c = columnOf(e, sc);
      return c && c->type == "DATE";
    }
    case Expr::Kind::Call: {
      if (e.parts.size() != 1 || e.args.empty()) return false;
      const std::string& f = e.parts[0];
      if (f == "TO_DATE") return true;
      if (f == "TRUNC" || f == "ROUND" || f == "NVL" || f == "GREATEST" || f == "LEAST")
        return isDateOperand(*e.args[0], sc);
      return false;
    }
    default:
      return false;
  }
}

// Builds a throwaway scope without use() records. It returns nullptr, not an error, for an unknown
// table, a compound query or several items; errors surface only when subquery() writes the query.
const ColumnInfo* SqliteWriter::columnOfSubquery(const Select& s, const Scope& sc) const {
  if (s.items.size() != 1 || !s.compound.empty()) return nullptr;
  Scope inner;
  inner.parent = &sc;
  for (const auto& f : s.from) {
    ScopeItem it;
    it.alias = f.alias;
    if (!f.subquery) {
      const TableInfo* t =
          f.owner.empty() ? catalog_.findTable(schema_, f.name) : catalog_.findTable(f.owner, f.name);
      if (!t && f.owner.empty()) t = catalog_.findTable("SYS", f.name);
      if (!t) return nullptr;
      it.table = t;
      it.owner = f.owner.empty() ? t->owner : f.owner;
      it.name = f.name;
    }
    inner.items.push_back(std::move(it));
  }
  return columnOf(*s.items[0].expr, inner);
}

// Returns text so callers can append it, and they test it as a flag by its first char. CHAR(3)
// against CHAR(5) yields " COLLATE ORA_CHAR"; equal lengths, or CHAR against VARCHAR2, yield "".
const char* SqliteWriter::paddedCollation(const ColumnInfo* a, const ColumnInfo* b) {
  if (a && b && a->type == "CHAR" && b->type == "CHAR" && a->length != b->length) return " COLLATE ORA_CHAR";
  return "";
}

void SqliteWriter::comparison(const Expr& a, const std::string& op, const Expr& b, const Scope& sc) {
  const ColumnInfo* ca = columnOf(a, sc);
  const ColumnInfo* cb = columnOf(b, sc);
  int padA = 0, padB = 0;
  // Pads the shorter CHAR side with blanks. With A CHAR(3) and B CHAR(5), padA is 2 and the text
  // is (A || '  ') = B. A literal or bind is never padded, because columnOf gives nullptr for it.
  if (*paddedCollation(ca, cb)) (ca->length < cb->length ? padA : padB) = std::abs(ca->length - cb->length);
  auto operand = [&](const Expr& e, int pad) {
    if (pad) out_.text += '(';
    expr(e, sc);
    if (pad) out_.text += " || '" + std::string(static_cast<std::size_t>(pad), ' ') + "')";
  };
  operand(a, padA);
  out_.text += ' ' + op + ' ';
  operand(b, padB);
}

namespace {
bool isComparison(const std::string& op) {
  return op == "=" || op == "<>" || op == "!=" || op == "^=" || op == "<" || op == ">" || op == "<=" ||
         op == ">=";
}
}  // namespace

void SqliteWriter::expr(const Expr& e, const Scope& sc) {
  switch (e.kind) {
    case Expr::Kind::Number:
      out_.text += e.text;
      return;
    case Expr::Kind::String:
      out_.text += quoteString(e.text);
      return;
    case Expr::Kind::Null:
      out_.text += "NULL";
      return;
    case Expr::Kind::Bind:
      bind(e.text);
      return;
    case Expr::Kind::Name:
      name(e, sc);
      return;
    case Expr::Kind::Star:
      // oraError never returns, so this case cannot fall into Call.
      oraError(936, "missing expression");
    case Expr::Kind::Call:
      call(e, sc);
      return;
    case Expr::Kind::Unary:
      // A unary operator other than NOT and '-' writes nothing before its operand.
      if (e.op == "NOT") {
        out_.text += "NOT ";
      } else if (e.op == "-") {
        // "- -x" must not become "--x", which SQLite reads as a comment.
        bool nested = e.args[0]->kind == Expr::Kind::Unary && e.args[0]->op == "-";
        out_.text += nested ? "- " : "-";
      }
      expr(*e.args[0], sc);
      return;
    case Expr::Kind::Binary:
      if (e.op == "||") {
        out_.text += "ora_concat(";
        concatArgs(e, sc);
        out_.text += ')';
      } else if (e.op == "/") {
        // Division goes through ora_div rather than SQLite's own '/'.
        out_.text += "ora_div(";
        expr(*e.args[0], sc);
        out_.text += ", ";
        expr(*e.args[1], sc);
        out_.text += ')';
      } else if (isComparison(e.op)) {
        comparison(*e.args[0], e.op, *e.args[1], sc);
      } else {
        // SQLite would add to the year of a date's text: refused rather than a wrong date.
        if ((e.op == "+" || e.op == "-") && (isDateOperand(*e.args[0], sc) || isDateOperand(*e.args[1], sc)))
          cannot("date arithmetic (a DATE with + or -)");
        // Every other binary operator (AND, OR, *, + and - on non-dates) is written infix with its
        // text as parsed.
        expr(*e.args[0], sc);
        out_.text += ' ' + e.op + ' ';
        expr(*e.args[1], sc);
      }
      return;
    case Expr::Kind::IsNull:
      expr(*e.args[0], sc);
      out_.text += e.negated ? " IS NOT NULL" : " IS NULL";
      return;
    case Expr::Kind::In: {
      expr(*e.args[0], sc);
      // SQLite compares an IN list or subquery with the left operand's collation; ORA_CHAR (registered
      // by the runtime) compares blank-padded. Used only when every value on the right is a CHAR column
      // and one of them is of another length, so that literals and binds keep comparing unpadded.
      const ColumnInfo* left = columnOf(*e.args[0], sc);
      const char* collation = "";
      if (left && left->type == "CHAR") {
        if (e.subquery) {
          collation = paddedCollation(left, columnOfSubquery(*e.subquery, sc));
        } else {
          // For a list, args[0] is the left operand and args[1..] are the values. A left CHAR(5)
          // with CHAR(5) and CHAR(3) columns gets ORA_CHAR; adding a literal to the list makes
          // allChar false, and no collation is used.
          bool allChar = e.args.size() > 1;
          for (std::size_t i = 1; i < e.args.size() && allChar; ++i) {
            const ColumnInfo* c = columnOf(*e.args[i], sc);
            allChar = c && c->type == "CHAR";
            if (allChar && *paddedCollation(left, c)) collation = " COLLATE ORA_CHAR";
          }
          if (!allChar) collation = "";
        }
      }
      out_.text += collation;
      out_.text += e.negated ? " NOT IN " : " IN ";
      if (e.subquery) {
        subquery(*e.subquery, sc);
      } else {
        out_.text += '(';
        for (std::size_t i = 1; i < e.args.size(); ++i) {
          if (i > 1) out_.text += ", ";
          expr(*e.args[i], sc);
        }
        out_.text += ')';
      }
      return;
    }
    case Expr::Kind::Like:
      expr(*e.args[0], sc);
      out_.text += e.negated ? " NOT LIKE " : " LIKE ";
      expr(*e.args[1], sc);
      if (e.args.size() > 2) {
        out_.text += " ESCAPE ";
        expr(*e.args[2], sc);
      }
      return;
    case Expr::Kind::Between: {
      const ColumnInfo* left = columnOf(*e.args[0], sc);
      // When either bound needs padding, BETWEEN is split into two comparisons. NOT BETWEEN
      // becomes NOT (x >= a AND x <= b), each side padded by comparison().
      if (*paddedCollation(left, columnOf(*e.args[1], sc)) ||
          *paddedCollation(left, columnOf(*e.args[2], sc))) {
        // Two comparisons, each padded as it needs.
        out_.text += e.negated ? "NOT (" : "(";
        comparison(*e.args[0], ">=", *e.args[1], sc);
        out_.text += " AND ";
        comparison(*e.args[0], "<=", *e.args[2], sc);
        out_.text += ')';
        return;
      }
      expr(*e.args[0], sc);
      out_.text += e.negated ? " NOT BETWEEN " : " BETWEEN ";
      expr(*e.args[1], sc);
      out_.text += " AND ";
      expr(*e.args[2], sc);
      return;
    }
    case Expr::Kind::Exists:
      out_.text += "EXISTS ";
      subquery(*e.subquery, sc);
      return;
    case Expr::Kind::Subquery:
      subquery(*e.subquery, sc);
      return;
    case Expr::Kind::Case: {
      out_.text += "CASE";
      std::size_t i = 0;
      if (e.hasOperand) {
        out_.text += ' ';
        expr(*e.args[i++], sc);
      }
      // args is laid out as [operand] (when, then)... [else]. CASE x WHEN 1 THEN 'a' ELSE 'b' END
      // gives [x, 1, 'a', 'b']; i starts at 1 and whenEnd is 3, so there is one WHEN pair.
      std::size_t whenEnd = e.args.size() - (e.hasElse ? 1 : 0);
      for (; i < whenEnd; i += 2) {
        out_.text += " WHEN ";
        expr(*e.args[i], sc);
        out_.text += " THEN ";
        expr(*e.args[i + 1], sc);
      }
      if (e.hasElse) {
        out_.text += " ELSE ";
        expr(*e.args.back(), sc);
      }
      out_.text += " END";
      return;
    }
    case Expr::Kind::Paren:
      out_.text += '(';
      expr(*e.args[0], sc);
      out_.text += ')';
      return;
  }
}

// ------------------------------------------------------------------------------------------------ queries

void SqliteWriter::writeSelect(const Select& s, const Scope* parent, const std::string* hiddenRowid) {
  Scope sc;
  sc.parent = parent;
  for (const auto& f : s.from) {
    ScopeItem it;
    it.from = &f;
    it.alias = f.alias;
    if (f.subquery) {
      // A FROM subquery without an alias has an empty qualifier, so only unqualified names can
      // reach its columns.
      it.qualifier = f.alias.empty() ? std::string() : ident(f.alias);
    } else {
      // Resolution errors (ORA-00942) come here, and the SELECT use is recorded before any column
      // of the query is checked.
      it.table = &resolveTable(f.owner, f.name);
      use(*it.table, kSelect);
      it.owner = f.owner.empty() ? it.table->owner : f.owner;
      it.name = f.name;
      it.qualifier = f.alias.empty() ? quoteTable(*it.table) : ident(f.alias);
    }
    sc.items.push_back(std::move(it));
  }
  writeSelectBody(s, sc, hiddenRowid);
  // Each member builds its own scope under the same parent and gets no hidden ROWID. Parenthesised
  // compounds and ORDER BY inside a member are refused with code 0.
  for (const auto& [op, member] : s.compound) {
    if (!member->compound.empty() || !member->orderBy.empty())
      cannot("a set operation nested in parentheses or ordered inside");
    out_.text += ' ' + op + ' ';
    writeSelect(*member, parent, nullptr);
  }
  if (!s.orderBy.empty()) {
    if (!s.compound.empty()) {
      // The ORDER BY of a compound query gets an opaque scope with no parent. Its names are taken
      // as output columns and left unchecked.
      Scope outputs;
      outputs.parent = nullptr;
      outputs.opaque = true;
      writeOrderBy(s, outputs);
    } else {
      // A copy of the query's scope that also lets select-list aliases resolve.
      Scope withAliases = sc;
      withAliases.aliasesOf = &s;
      writeOrderBy(s, withAliases);
    }
  }
}

void SqliteWriter::writeSelectBody(const Select& s, const Scope& sc, const std::string* hiddenRowid) {
  out_.text += "SELECT ";
  if (s.distinct) out_.text += "DISTINCT ";
  for (std::size_t i = 0; i < s.items.size(); ++i) {
    if (i) out_.text += ", ";
    const SelectItem& item = s.items[i];
    if (item.expr->kind == Expr::Kind::Star) {
      star(*item.expr, sc);
      // The star is written before this check, but the error discards the whole statement.
      if (!item.alias.empty()) oraError(923, "FROM keyword not found where expected");
      continue;
    }
    // Marks where this item's text begins, so the text it produced can be inspected below.
    std::size_t mark = out_.text.size();
    expr(*item.expr, sc);
    // SQLite names a column reference after the column; anything else gets Oracle's heading.
    const Expr& e = *item.expr;
    std::string_view written = std::string_view(out_.text).substr(mark);
    // A Name that wrote an ora_ call (SYSDATE, USER, a sequence or a parameterless routine) or a
    // ROWID is no column to SQLite, so it needs an explicit AS.
    bool plainColumn = e.kind == Expr::Kind::Name && written.substr(0, 4) != "ora_" && written != "ROWID" &&
                       !written.ends_with(".ROWID");
    if (!item.alias.empty()) {
      out_.text += " AS " + ident(item.alias);
    } else if (!plainColumn) {
      bool named = e.kind == Expr::Kind::Name;
      // SAL*12 gets AS "SAL*12" from its heading. A qualified non-column such as S.NEXTVAL gets AS
      // NEXTVAL from its last part.
      out_.text += " AS " + ident(named && e.parts.size() > 1 ? e.parts.back() : heading(e));
    }
  }
  // Appended after every user item, so user column positions stay unchanged. writeQuery reports
  // the column name in the Query.
  if (hiddenRowid) out_.text += ", " + *hiddenRowid + ".ROWID AS __VELARIS_ROWID";
  writeFromAndWhere(s, sc);
  if (!s.groupBy.empty()) {
    out_.text += " GROUP BY ";
    for (std::size_t i = 0; i < s.groupBy.size(); ++i) {
      if (i) out_.text += ", ";
      expr(*s.groupBy[i], sc);
    }
  }
  if (s.having) {
    out_.text += " HAVING ";
    expr(*s.having, sc);
  }
}

void SqliteWriter::writeFromAndWhere(const Select& s, const Scope& sc) {
  auto fromItem = [&](std::size_t i) {
    const ScopeItem& it = sc.items[i];
    if (it.from->subquery) {
      out_.text += '(';
      // A FROM subquery gets sc.parent, not sc, so it sees enclosing queries but not its sibling
      // FROM items.
      writeSelect(*it.from->subquery, sc.parent, nullptr);
      out_.text += ')';
    } else {
      out_.text += quoteTable(*it.table);
    }
    if (!it.alias.empty()) out_.text += ' ' + ident(it.alias);
  };

  std::vector<const Expr*> conjuncts;
  flattenAnd(s.where.get(), conjuncts);
  const std::size_t n = sc.items.size();
  std::vector<std::vector<const Expr*>> on(n);
  std::vector<std::set<int>> partners(n);
  std::vector<bool> optional(n, false);
  std::vector<const Expr*> where;
  bool anyMark = false;
  for (const Expr* c : conjuncts) {
    std::set<int> marked, plain;
    bool markUnderOr = false;
    collectRefs(*c, sc, marked, plain, false, markUnderOr);
    if (marked.empty()) {
      where.push_back(c);
      continue;
    }
    anyMark = true;
    if (markUnderOr) oraError(1719, "outer join operator (+) not allowed in operand of OR or IN");
    if (marked.size() > 1) oraError(1468, "a predicate may reference only one outer-joined table");
    // With aliases E and D, WHERE E.DEPT = D.ID(+) AND D.LOC(+) = 'X' puts both terms in on[D]
    // with partners {E}. The output is FROM <E> LEFT JOIN <D> ON E.DEPT = D.ID AND D.LOC = 'X'.
    int b = *marked.begin();
    optional[b] = true;
    on[b].push_back(c);
    for (int p : plain)
      if (p != b) partners[b].insert(p);
  }

  out_.text += " FROM ";
  // Without marks, the FROM list is a comma list and the WHERE tree is written whole, unflattened.
  if (!anyMark) {
    for (std::size_t i = 0; i < n; ++i) {
      if (i) out_.text += ", ";
      fromItem(i);
    }
    if (s.where) {
      out_.text += " WHERE ";
      expr(*s.where, sc);
    }
    return;
  }

  // Old outer joins: the tables every row needs first, in their order, then each (+) table as a LEFT JOIN
  // once the tables its conditions name are in place.
  std::vector<bool> placed(n, false);
  bool first = true;
  // Items that no (+) term makes optional come first, in their written order.
  for (std::size_t i = 0; i < n; ++i) {
    if (optional[i]) continue;
    if (!first) out_.text += ", ";
    fromItem(i);
    placed[i] = true;
    first = false;
  }
  // Lets name() accept the marked names in the ON and WHERE terms written next.
  outerMarksAllowed_ = true;
  for (;;) {
    int pick = -1;
    // Picks the lowest-index unplaced item whose partners are all placed. A.X = B.X(+) AND B.Y =
    // C.Y(+) places B before C.
    for (std::size_t i = 0; i < n && pick < 0; ++i) {
      if (placed[i]) continue;
      bool ready = true;
      for (int p : partners[i])
        if (!placed[p]) ready = false;
      if (ready) pick = static_cast<int>(i);
    }
    if (pick < 0) {
      bool allPlaced = std::all_of(placed.begin(), placed.end(), [](bool b) { return b; });
      if (allPlaced) break;
      // The remaining items wait on each other. A.X(+) = B.X AND B.Y(+) = A.Y makes A need B and B
      // need A, so this raises ORA-01416.
      oraError(1416, "two tables cannot be outer-joined to each other");
    }
    placed[pick] = true;
    // This happens only when every item is optional. The first one picked is written plain, and
    // its ON terms become WHERE filters.
    if (first) {
      // Nothing to join to: the (+) conditions are plain filters (as Oracle treats them).
      fromItem(pick);
      for (const Expr* c : on[pick]) where.push_back(c);
      first = false;
      continue;
    }
    out_.text += " LEFT JOIN ";
    fromItem(pick);
    out_.text += " ON ";
    for (std::size_t k = 0; k < on[pick].size(); ++k) {
      if (k) out_.text += " AND ";
      expr(*on[pick][k], sc);
    }
  }
  // Unmarked terms, plus any demoted at 1272, are joined by AND in the order collected.
  if (!where.empty()) {
    out_.text += " WHERE ";
    for (std::size_t k = 0; k < where.size(); ++k) {
      if (k) out_.text += " AND ";
      expr(*where[k], sc);
    }
  }
  outerMarksAllowed_ = false;
}

void SqliteWriter::writeOrderBy(const Select& s, const Scope& sc) {
  out_.text += " ORDER BY ";
  for (std::size_t i = 0; i < s.orderBy.size(); ++i) {
    const OrderItem& o = s.orderBy[i];
    if (i) out_.text += ", ";
    if (sc.opaque && o.expr->kind == Expr::Kind::Name) {
      // A compound query is ordered by its output columns.
      out_.text += ident(o.expr->parts.back());
    } else {
      expr(*o.expr, sc);
    }
    if (o.desc) out_.text += " DESC";
    // NULL sorts as the highest value in Oracle.
    bool nullsFirst = o.nulls == OrderItem::Nulls::First || (o.nulls == OrderItem::Nulls::Default && o.desc);
    out_.text += nullsFirst ? " NULLS FIRST" : " NULLS LAST";
  }
}

Query SqliteWriter::writeQuery(const Select& s) {
  Query q;
  std::string hidden;
  // Needs at least one FROM item, since front() on an empty vector is undefined.
  const FromItem& f0 = s.from.front();
  bool grouped =
      !s.groupBy.empty() || s.having ||
      std::any_of(s.items.begin(), s.items.end(), [](const SelectItem& i) { return hasAggregate(*i.expr); });
  // A hidden ROWID is added only when each output row comes from one row of a first-listed table:
  // not a subquery, not DISTINCT, not compound and not grouped.
  if (!f0.subquery && !s.distinct && s.compound.empty() && !grouped) {
    const TableInfo& t = resolveTable(f0.owner, f0.name);
    if (!t.isView) {
      // Uses the same qualifier writeSelect gives the item, so <qualifier>.ROWID names that table
      // in the FROM list.
      hidden = f0.alias.empty() ? quoteTable(t) : ident(f0.alias);
      q.rowidTable = t.owner + "." + t.name;
      q.rowidColumn = "__VELARIS_ROWID";
    }
  }
  writeSelect(s, nullptr, hidden.empty() ? nullptr : &hidden);
  q.statement = finish();
  return q;
}

// ------------------------------------------------------------------------------------------------ DML

Returning SqliteWriter::makeReturning(const ReturningClause& r, const TableInfo& t) const {
  // Each RETURNING column must exist in the table (ORA-00904). Columns and INTO binds are copied
  // in their written order.
  Returning ret;
  ret.table = t.owner + "." + t.name;
  for (const auto& c : r.columns)
    if (!findColumn(t, c)) invalidIdentifier({c});
  ret.columns = r.columns;
  ret.intoBinds = r.intoBinds;
  return ret;
}

Dml SqliteWriter::writeInsert(const InsertStmt& ins) {
  const TableInfo& t = resolveTable(ins.table.owner, ins.table.name);
  use(t, kInsert);
  if (t.isView) cannot("an INSERT into a view");
  std::vector<const ColumnInfo*> cols;
  // Without a column list, every column is used in catalog order.
  if (ins.columns.empty()) {
    for (const auto& c : t.columns) cols.push_back(&c);
  } else {
    checkColumns(t, ins.columns);
    for (const auto& c : ins.columns) cols.push_back(findColumn(t, c));
  }
  std::string columnList;
  for (std::size_t i = 0; i < cols.size(); ++i) columnList += (i ? ", " : "") + ident(cols[i]->name);

  // VALUES are written in an empty scope, so a bare name there resolves only as a pseudo-column, a
  // sequence or a routine, and otherwise raises ORA-00904.
  Scope empty;
  if (!ins.values.empty()) {
    if (ins.values.size() < cols.size()) oraError(947, "not enough values");
    if (ins.values.size() > cols.size()) oraError(913, "too many values");
    out_.text += "INSERT INTO " + quoteTable(t) + " (" + columnList + ") VALUES (";
    for (std::size_t i = 0; i < cols.size(); ++i) {
      if (i) out_.text += ", ";
      storeWrapped(*ins.values[i], empty, t, *cols[i]);
    }
    out_.text += ')';
  } else {
    const Select& q = *ins.query;
    // With a '*' item the number of source columns is unknown here, so the count checks are
    // skipped.
    bool hasStar = std::any_of(q.items.begin(), q.items.end(),
                               [](const SelectItem& it) { return it.expr->kind == Expr::Kind::Star; });
    if (!hasStar && q.items.size() < cols.size()) oraError(947, "not enough values");
    if (!hasStar && q.items.size() > cols.size()) oraError(913, "too many values");
    // The rows come through a common table expression with numbered columns, so each value can be
    // wrapped in its column's store function whatever the query's own column names are.
    out_.text += "WITH __VELARIS_SRC(";
    // Three target columns give __VELARIS_SRC(__C1, __C2, __C3), matched to the query's items by
    // position.
    for (std::size_t i = 0; i < cols.size(); ++i) out_.text += (i ? ", __C" : "__C") + std::to_string(i + 1);
    out_.text += ") AS (";
    // The source query has its own top scope and no hidden ROWID.
    writeSelect(q, nullptr, nullptr);
    out_.text += ") INSERT INTO " + quoteTable(t) + " (" + columnList + ") SELECT ";
    for (std::size_t i = 0; i < cols.size(); ++i) {
      if (i) out_.text += ", ";
      storeOpen(t, *cols[i]);
      out_.text += "__C" + std::to_string(i + 1);
      storeClose(t, *cols[i]);
    }
    out_.text += " FROM __VELARIS_SRC";
  }
  Dml d;
  if (ins.returning) d.returning = makeReturning(*ins.returning, t);
  d.statement = finish();
  return d;
}

Dml SqliteWriter::writeUpdate(const UpdateStmt& up) {
  const TableInfo& t = resolveTable(up.table.owner, up.table.name);
  use(t, kUpdate);
  if (t.isView) cannot("an UPDATE of a view");
  std::vector<std::string> names;
  for (const auto& [col, e] : up.sets) names.push_back(col);
  checkColumns(t, names);

  // SET values and WHERE see one item: the target table under its alias, or under its quoted name.
  Scope sc;
  ScopeItem it;
  it.table = &t;
  it.owner = up.table.owner.empty() ? t.owner : up.table.owner;
  it.name = up.table.name;
  it.alias = up.table.alias;
  it.qualifier = it.alias.empty() ? quoteTable(t) : ident(it.alias);
  sc.items.push_back(it);
  std::string target = quoteTable(t) + (it.alias.empty() ? "" : " AS " + ident(it.alias));

  out_.text += "UPDATE " + target + " SET ";
  for (std::size_t i = 0; i < up.sets.size(); ++i) {
    if (i) out_.text += ", ";
    // checkColumns has already rejected unknown names, so findColumn finds each one here.
    const ColumnInfo& c = *findColumn(t, up.sets[i].first);
    out_.text += ident(c.name) + " = ";
    storeWrapped(*up.sets[i].second, sc, t, c);
  }
  if (up.where) {
    out_.text += " WHERE ";
    expr(*up.where, sc);
  }
  Dml d;
  d.statement = finish();
  if (up.returning) {
    d.returning = makeReturning(*up.returning, t);
    // A second statement picks the rowids the WHERE selects; it is started after finish(), so it
    // has its own bind list. The WHERE is written twice, and its binds appear in both lists.
    out_.text += "SELECT rowid FROM " + target;
    if (up.where) {
      out_.text += " WHERE ";
      expr(*up.where, sc);
    }
    d.returning->rowidQuery = finish();
  }
  return d;
}

Dml SqliteWriter::writeDelete(const DeleteStmt& del) {
  const TableInfo& t = resolveTable(del.table.owner, del.table.name);
  use(t, kDelete);
  if (t.isView) cannot("a DELETE from a view");
  Scope sc;
  ScopeItem it;
  it.table = &t;
  it.owner = del.table.owner.empty() ? t.owner : del.table.owner;
  it.name = del.table.name;
  it.alias = del.table.alias;
  it.qualifier = it.alias.empty() ? quoteTable(t) : ident(it.alias);
  sc.items.push_back(it);
  // A DELETE yields only the statement: no RETURNING is built here.
  out_.text += "DELETE FROM " + quoteTable(t) + (it.alias.empty() ? "" : " AS " + ident(it.alias));
  if (del.where) {
    out_.text += " WHERE ";
    expr(*del.where, sc);
  }
  Dml d;
  d.statement = finish();
  return d;
}

// ------------------------------------------------------------------------------------------------ PL/SQL

namespace {
// Sets a flag for the lifetime of the guard.
class FlagGuard {
 public:
  // The destructor also runs during exception unwinding, so an error raised while writing PL/SQL
  // still clears the flag.
  explicit FlagGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagGuard() { flag_ = false; }
  FlagGuard(const FlagGuard&) = delete;
  FlagGuard& operator=(const FlagGuard&) = delete;

 private:
  bool& flag_;
};
}  // namespace

// Writes SELECT <expr> with no FROM and an empty scope. Names resolve only as pseudo-columns,
// sequences or routines, and an unknown one raises PLS-00201 because plsql_ is set.
SqliteStatement SqliteWriter::writeSelectExpr(const Expr& e) {
  FlagGuard inPlsql(plsql_);
  Scope empty;
  out_.text += "SELECT ";
  expr(e, empty);
  return finish();
}

SqliteStatement SqliteWriter::writeProcedureCall(const Expr& e) {
  if (e.kind != Expr::Kind::Call && e.kind != Expr::Kind::Name) cannot("this PL/SQL statement");
  FlagGuard inPlsql(plsql_);
  auto path = routinePath(e.parts);
  // unresolved throws, so *path below is reached only with a found path.
  if (!path) unresolved(e.parts);
  Scope empty;
  out_.text += "SELECT ";
  // Both a bare Name and a Call go through routineCall, which writes whatever args the expression
  // holds.
  routineCall(*path, e, empty);
  return finish();
}

std::string SqliteWriter::writeTriggerValue(const Expr& e, const TableInfo& table, const ColumnInfo& column) {
  // Set only for this one value, so :NEW and :OLD resolve here and nowhere else. The text is
  // returned without its bind list.
  triggerTable_ = &table;
  Scope empty;
  storeWrapped(e, empty, table, column);
  triggerTable_ = nullptr;
  return finish().text;
}

std::string SqliteWriter::writeDefault(const Expr& e) {
  Scope empty;
  expr(e, empty);
  // finish() runs before the check, so out_ is reset even when binds raise ORA-01036.
  SqliteStatement s = finish();
  if (!s.binds.empty()) oraError(1036, "illegal variable name/number");
  return s.text;
}

namespace {
// Refuses what Oracle refuses in the key of a function-based index (see writeIndexKey).
void checkIndexKey(const Expr& e, const TableInfo& table, std::vector<std::string>& columns) {
  switch (e.kind) {
    case Expr::Kind::Bind:
      oraError(1027, "bind variables not allowed for data definition operations");
    case Expr::Kind::Subquery:
    case Expr::Kind::Exists:
      oraError(22818, "subquery expressions not allowed here");
    case Expr::Kind::Name: {
      // SYSDATE, CURRENT_DATE, USER and ROWNUM change from row to row or session to session, so
      // they raise ORA-01743.
      const std::string& n = e.parts.back();
      if (e.parts.size() == 1 && (n == "SYSDATE" || n == "CURRENT_DATE" || n == "USER" || n == "ROWNUM"))
        oraError(1743, "only pure functions can be indexed");
      // Only a bare, unmarked column of the indexed table passes. S.NEXTVAL raises ORA-01743; any
      // other name raises ORA-00904.
      if (e.parts.size() != 1 || e.outerMark || !SqliteWriter::findColumn(table, n)) {
        if (e.parts.size() >= 2 && (n == "NEXTVAL" || n == "CURRVAL")) oraError(1743, "only pure functions can be indexed");
        std::string written;
        for (const auto& p : e.parts) written += (written.empty() ? "" : ".") + p;
        oraError(904, "\"" + written + "\": invalid identifier");
      }
      // Columns are collected once each, in first-seen order: UPPER(A) || A || B gives [A, B].
      if (std::find(columns.begin(), columns.end(), n) == columns.end()) columns.push_back(n);
      return;
    }
    case Expr::Kind::Call: {
      const BuiltinFunction* f = e.parts.size() == 1 ? findBuiltin(e.parts[0]) : nullptr;
      // Only built-ins pass; every catalog routine raises ORA-01743, and aggregates raise
      // ORA-00934.
      if (!f) oraError(1743, "only pure functions can be indexed");
      if (isAggregate(f->sqlite)) oraError(934, "group function is not allowed here");
      break;
    }
    case Expr::Kind::In:
      if (e.subquery) oraError(22818, "subquery expressions not allowed here");
      break;
    default:
      break;
  }
  // Names return early; every other kind has its arguments checked after itself.
  for (const auto& a : e.args)
    if (a) checkIndexKey(*a, table, columns);
}
}  // namespace

std::string SqliteWriter::writeIndexKey(const Expr& e, const TableInfo& table, std::vector<std::string>& columns) {
  checkIndexKey(e, table, columns);
  // A one-item scope with no alias and an empty qualifier. checkIndexKey admits only bare column
  // names, so each is written unqualified, and no use() is recorded.
  Scope sc;
  ScopeItem it;
  it.table = &table;
  it.owner = table.owner;
  it.name = table.name;
  sc.items.push_back(std::move(it));
  expr(e, sc);
  return finish().text;
}

}  // namespace db::embedded::sql
