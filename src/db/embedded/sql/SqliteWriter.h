// Third stage of the translation pipeline: resolves the parsed structures against the catalog and writes
// SQLite text (the physical conventions are those of Translator.h).
//
// Names: tables become their physical "OWNER.NAME" objects, columns are checked where every table in
// reach has known columns (ORA-00904, ORA-00918), x.NEXTVAL becomes ora_nextval('OWNER.X'), dotted
// routine names become ora_call('OWNER.[PKG.]NAME', ...), built-in functions their ora_* counterparts.
// Queries: (+) joins become LEFT JOINs, ORDER BY gets explicit NULLS placement, FOR UPDATE is dropped.
// DML: every stored value is wrapped in its column's store function.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "db/embedded/sql/Ast.h"
#include "db/embedded/sql/Token.h"
#include "db/embedded/sql/Translator.h"

namespace db::embedded::sql {

struct Scope;

class SqliteWriter {
 public:
  SqliteWriter(const Catalog& catalog, const std::vector<Token>& tokens);

  Query writeQuery(const Select& select);
  Dml writeInsert(const InsertStmt& insert);
  Dml writeUpdate(const UpdateStmt& update);
  Dml writeDelete(const DeleteStmt& del);
  // "SELECT <expr>" with no FROM: the value of a PL/SQL assignment. A name or routine that does not
  // resolve is ORA-06550 with PLS-00201 naming it, as Oracle's PL/SQL compiler reports it.
  SqliteStatement writeSelectExpr(const Expr& e);
  // A routine call as a PL/SQL statement: "SELECT ora_call(...)"; ORA-06550 when there is no such routine.
  SqliteStatement writeProcedureCall(const Expr& e);
  // The expression of a row trigger's assignment to :new.column, wrapped in the column's store function;
  // :new.X / :old.X become NEW.X / OLD.X.
  std::string writeTriggerValue(const Expr& e, const TableInfo& table, const ColumnInfo& column);
  // A column DEFAULT as a SQLite expression (constants and functions only; the runtime wraps it in the
  // column's store function).
  std::string writeDefault(const Expr& e);
  // An expression key of a function-based index on a table: the expression as a query on that table
  // alone writes it. Oracle's rules for such keys: only the table's own columns (ORA-00904), no bind
  // variable (ORA-01027), no subquery (ORA-22818), no aggregate (ORA-00934), and only pure functions: no
  // SYSDATE, USER, sequence or routine (ORA-01743).
  // The columns the expression reads are added to `columns` (each once).
  std::string writeIndexKey(const Expr& e, const TableInfo& table, std::vector<std::string>& columns);

  // Finds a table or view: OWNER.NAME as written, or unqualified in the current schema, then SYS.
  // ORA-00942 when there is none.
  const TableInfo& resolveTable(const std::string& owner, const std::string& name) const;

  // The objects the statements written so far read, change or run (see ObjectUse), each with each
  // privilege once; taking them empties the list.
  std::vector<ObjectUse> takeUses();

  // Identifier as SQLite text: bare when plain and not a SQLite keyword, else double-quoted.
  static std::string ident(const std::string& name);
  static std::string quoteTable(const TableInfo& t);  // "OWNER.NAME"
  static std::string quoteString(const std::string& s);
  static const ColumnInfo* findColumn(const TableInfo& t, const std::string& name);

 private:
  struct Out {
    std::string text;
    std::vector<std::string> binds;
  };

  void writeSelect(const Select& s, const Scope* parent, const std::string* hiddenRowid);
  void writeSelectBody(const Select& s, const Scope& sc, const std::string* hiddenRowid);
  void writeFromAndWhere(const Select& s, const Scope& sc);
  void writeOrderBy(const Select& s, const Scope& sc);
  void expr(const Expr& e, const Scope& sc);
  void name(const Expr& e, const Scope& sc);
  void star(const Expr& e, const Scope& sc);
  void call(const Expr& e, const Scope& sc);
  void concatArgs(const Expr& e, const Scope& sc);
  void routineCall(const std::string& path, const Expr& e, const Scope& sc);
  void subquery(const Select& s, const Scope& sc);
  // The column a name (or a parenthesised name) denotes, when it is a column of a table in reach;
  // nullptr for anything else. Writes nothing and throws nothing.
  const ColumnInfo* columnOf(const Expr& e, const Scope& sc) const;
  // A DATE-valued operand that can be told without evaluating: a DATE column, SYSDATE, TO_DATE(...),
  // TRUNC/ROUND/NVL/GREATEST/LEAST of one.
  bool isDateOperand(const Expr& e, const Scope& sc) const;
  // The column of the one select item of a simple subquery, as columnOf.
  const ColumnInfo* columnOfSubquery(const Select& s, const Scope& sc) const;
  // " COLLATE ORA_CHAR" when two operands are CHAR columns of different lengths (see comparison()).
  static const char* paddedCollation(const ColumnInfo* a, const ColumnInfo* b);
  // "a op b" for a comparison operator. Two CHAR columns of different lengths compare blank-padded, as
  // in Oracle: the shorter one is written with the blanks that pad it to the longer one's length (CHAR
  // values are stored padded to their length), so the comparison stays binary and the longer column's
  // index stays usable. Equal lengths compare alike either way.
  void comparison(const Expr& a, const std::string& op, const Expr& b, const Scope& sc);
  void storeWrapped(const Expr& e, const Scope& sc, const TableInfo& t, const ColumnInfo& c);
  void storeOpen(const TableInfo& t, const ColumnInfo& c);
  void storeClose(const TableInfo& t, const ColumnInfo& c);
  void bind(const std::string& name);
  std::string heading(const Expr& e) const;
  std::optional<std::string> routinePath(const std::vector<std::string>& parts) const;
  [[noreturn]] void unresolved(const std::vector<std::string>& parts) const;
  void checkColumns(const TableInfo& t, const std::vector<std::string>& columns) const;
  Returning makeReturning(const ReturningClause& r, const TableInfo& t) const;
  SqliteStatement finish();
  void use(const TableInfo& t, unsigned privilege) const;

  // What the statements use, for the privilege check (mutable: recorded while names are resolved).
  mutable std::vector<ObjectUse> uses_;

  const Catalog& catalog_;
  const std::vector<Token>& tokens_;
  std::string schema_;
  Out out_;
  // Trigger context: the table whose :new/:old records the expressions may name.
  const TableInfo* triggerTable_ = nullptr;
  // Set while a WHERE/ON conjunct of a (+) join is written: the marks are then already accounted for.
  bool outerMarksAllowed_ = false;
  // Set while the expression of a PL/SQL statement is written (an assignment's value, a call's
  // arguments): a name that resolves to nothing is then PL/SQL's PLS-00201, not SQL's ORA-00904.
  bool plsql_ = false;
};

}  // namespace db::embedded::sql
