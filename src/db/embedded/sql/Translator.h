// Oracle SQL and PL/SQL text -> statements the embedded engine runs on SQLite.
//
// This is the contract between the translator (db/embedded/sql: tokenizer, parser, rewrites) and the
// engine's runtime (db/embedded: storage, catalog, functions, execution). The translator is pure: it reads
// the catalog through the interface below and never touches SQLite.
//
// Physical conventions both sides rely on
// - A table or view OWNER.NAME is the SQLite object "OWNER.NAME" (one quoted identifier, upper case).
//   Columns keep their upper-case names. Unqualified names resolve in the session's schema first, then in
//   SYS (DUAL and the dictionary views live there). Unknown: ORA-00942.
// - DATE values are stored as text "YYYY-MM-DD HH:MM:SS"; NUMBER as SQLite integers or reals; texts as
//   text; CLOB as text ('' is EMPTY_CLOB(), distinct from NULL).
// - Bind variables appear in the SQLite text as ":NAME" (upper case, the blank of ": name" removed); the
//   runtime binds them by name. A bound '' is bound as NULL by the runtime.
// - Oracle semantics the SQLite text gets through functions the runtime registers (all deterministic
//   unless noted; every one returns NULL for NULL input unless noted, and NULL instead of ''):
//     ora_sysdate()                      current date-time text (not deterministic)
//     ora_to_date(text [, fmt])          lenient TO_DATE -> date text; ORA-018xx errors
//     ora_to_char(x [, fmt])             TO_CHAR of a date text (with fmt) or a number
//     ora_to_number(x)                   ORA-01722 when it does not convert
//     ora_substr, ora_instr, ora_length, ora_upper, ora_lower, ora_rtrim, ora_ltrim, ora_trim,
//     ora_replace, ora_lpad, ora_rpad, ora_nvl, ora_nvl2, ora_decode (variadic), ora_trunc, ora_round,
//     ora_abs, ora_mod, ora_sign, ora_greatest, ora_least, ora_chr, ora_ascii
//     ora_concat(a, b, ...)              || : NULLs count as empty, '' result is NULL
//     ora_div(a, b)                      decimal division (7/2 = 3.5); ORA-01476 for division by zero
//     ora_empty_clob()                   ''
//     ora_user()                         the logged-on user name
//     ora_nextval('OWNER.SEQ'), ora_currval('OWNER.SEQ')   (not deterministic)
//     ora_call('OWNER.[PACKAGE.]ROUTINE', args...)        a routine of the catalog (not deterministic)
//     ora_store_char(x, n, 'OWNER', 'TABLE', 'COLUMN')      value for a CHAR(n) column: blank-padded to n
//     ora_store_varchar(x, n, 'OWNER', 'TABLE', 'COLUMN')   value for a VARCHAR2(n) column
//         both raise ORA-12899 when longer than n (bytes of UTF-8 text, as in an AL32UTF8 database)
//     ora_store_number(x, p, s, 'OWNER', 'TABLE', 'COLUMN') value for NUMBER(p,s)/INTEGER (p or s -1 when
//         absent): text converts or ORA-01722; rounded to s decimals; ORA-01438 when beyond p
//     ora_store_date(x)                  value for a DATE column: date text as is, other text leniently as
//         DD.MM.YYYY[ HH24:MI:SS]
//   Every value stored by an INSERT or an UPDATE's SET list goes through the store function of its
//   column's type, so CHAR padding, lengths and conversions hold however the value was produced.
// - Two CHAR columns of different lengths compare blank-padded (ORACLE.md 3): in a comparison or BETWEEN
//   the shorter one is written "(col || '<blanks>')"; an IN list or subquery of CHAR columns gets
//   "COLLATE ORA_CHAR" on its left operand, a collation the runtime registers. A DATE with + or - is
//   refused (SQLite would compute on the date's text).
// - ORDER BY items get an explicit NULLS LAST (ascending) or NULLS FIRST (descending): NULL is highest.
// - SELECT ... FOR UPDATE loses the clause (the engine has one writer at a time and runs every statement
//   inside the session's transaction).
// - Old outer joins with (+) become LEFT JOINs (see ORACLE.md 11).
// - Identifiers are upper-cased unless quoted; ROWID stays ROWID (SQLite's rowid).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace db::embedded::sql {

// ---------------------------------------------------------------------------------------------- catalog

struct ColumnInfo {
  std::string name;          // upper case
  // NUMBER, INTEGER, VARCHAR2, CHAR, DATE, CLOB. INTEGER only as parsed from a CREATE TABLE: the
  // catalog keeps it as Oracle's dictionary does, NUMBER with precision -1 and scale 0 (same storing rule).
  std::string type;
  int length = 0;            // VARCHAR2/CHAR: n; others as the dictionary states (22, 7, 4000)
  int precision = -1;        // NUMBER(p[,s]): p; else -1
  int scale = -1;            // NUMBER(p,s): s; NUMBER(p): 0; INTEGER: 0; else -1
  bool nullable = true;
};

struct TableInfo {
  std::string owner;         // upper case
  std::string name;          // upper case
  bool isView = false;
  std::vector<ColumnInfo> columns;  // in COLUMN_ID order
};

class Catalog {
 public:
  virtual ~Catalog() = default;
  // The logged-on user's schema (upper case).
  virtual std::string currentSchema() const = 0;
  // A table or view; owner and name upper case. nullptr when there is none.
  virtual const TableInfo* findTable(const std::string& owner, const std::string& name) const = 0;
  virtual bool hasSequence(const std::string& owner, const std::string& name) const = 0;
  // A routine by its full upper-case path "OWNER.ROUTINE" or "OWNER.PACKAGE.ROUTINE".
  virtual bool hasRoutine(const std::string& path) const = 0;
  virtual bool hasUser(const std::string& name) const = 0;
};

// ---------------------------------------------------------------------------------------------- output

// One SQLite statement with the bind names it uses (upper case, each once, in order of first use).
struct SqliteStatement {
  std::string text;
  std::vector<std::string> binds;
};

// RETURNING col[, col] INTO :v[, :v] of an INSERT or UPDATE. The clause is not part of the SQLite text;
// the runtime finds the affected row (last insert rowid, or the rowids the UPDATE touched, selected
// beforehand with rowidQuery) and hands out values or CLOB locators.
struct Returning {
  std::string table;                       // physical name, e.g. OMRA.I_XML_X03
  std::vector<std::string> columns;        // upper case
  std::vector<std::string> intoBinds;      // upper case, same count as columns
  std::optional<SqliteStatement> rowidQuery;  // UPDATE only: "SELECT rowid FROM "T" WHERE <same condition>"
};

struct Dml {
  SqliteStatement statement;
  std::optional<Returning> returning;
};

struct Query {
  SqliteStatement statement;
  // For deleting the current row: the physical table of the first item of the FROM list and the name of a
  // hidden result column holding that row's rowid ("__VELARIS_ROWID", appended to the select list).
  // Empty when the first FROM item is not a table (a subquery, a view).
  std::string rowidTable;
  std::string rowidColumn;
};

// A PL/SQL block, BEGIN ... END; with statements separated by ';'. Each step runs in order.
struct BlockStep {
  enum class Kind { Assign, Execute } kind = Kind::Execute;
  std::string target;         // Assign: the bind variable (upper case) that receives the first column
  SqliteStatement statement;  // Assign: "SELECT <expr>"; Execute: DML or "SELECT ora_call(...)"
  std::optional<Returning> returning;
};
struct Block {
  std::vector<BlockStep> steps;
  std::vector<std::string> binds;  // all bind names of all steps, each once
};

// Data definition, parsed; the runtime keeps its catalog and creates the SQLite objects.
struct ColumnDef {
  ColumnInfo info;
  std::optional<std::string> defaultExpr;  // SQLite expression text
};
struct ConstraintDef {
  enum class Kind { PrimaryKey, Unique } kind = Kind::Unique;
  std::string name;                      // upper case; generated "SYS_Cnnnnnn"-style when not named
  std::vector<std::string> columns;
};
struct CreateTable {
  std::string owner, name;
  std::vector<ColumnDef> columns;
  std::vector<ConstraintDef> constraints;
};
// An index key is a column or, in a function-based index, an expression over the table's columns
// (CREATE INDEX i ON t (sifra000, RTRIM(kljuc000))). An expression key is written as the translator
// writes that expression in a query on the table alone (unqualified columns, the same ora_* functions), so
// SQLite uses the index for a lookup that compares the same expression.
struct CreateIndex {
  std::string owner, name, tableOwner, table;
  bool unique = false;
  std::vector<std::string> columns;  // per key: the column name, or the SQLite text of an expression key
  std::vector<bool> isExpression;    // per key: whether columns[k] is an expression
  std::vector<std::string> expressionColumns;  // the columns the expression keys read, each once
};
struct CreateSequence {
  std::string owner, name;
  long long startWith = 1, incrementBy = 1;
};
struct CreateUser {
  std::string name, password;  // the password as written (quotes removed, case kept)
};
// CREATE [OR REPLACE] {FUNCTION|PROCEDURE} [owner.][package.]name ... LANGUAGE BUILTIN 'builtin-name'
// registers one of the engine's built-in routines under a schema name (the engine's own dialect for the
// routines the served schema relies on).
struct CreateRoutine {
  std::string path;       // OWNER.NAME or OWNER.PACKAGE.NAME, upper case
  bool isFunction = true;
  std::string builtin;    // e.g. "KEY_GENERATOR", "LOG_PARAM_INIT", "LOG_PARAM_USER", "LARGE_RB_SWITCH"
  bool orReplace = false;
};
// Row trigger: CREATE [OR REPLACE] TRIGGER [owner.]name {BEFORE|AFTER} {INSERT|UPDATE|DELETE} [OR ...]
// ON [owner.]table FOR EACH ROW BEGIN :new.col := expr; ... END;
// Each assignment's expression is translated with :new.X / :old.X as NEW.X / OLD.X.
struct CreateTrigger {
  std::string owner, name, tableOwner, table;
  bool onInsert = false, onUpdate = false, onDelete = false;
  bool orReplace = false;
  struct Assignment {
    std::string column;      // of :new
    std::string sqliteExpr;  // already wrapped in the column's store function
  };
  std::vector<Assignment> assignments;
};
struct AlterTrigger {
  std::string owner, name;  // owner: the current schema when not given
  bool enable = true;
};
struct Drop {
  enum class Kind { Table, Index, Sequence, User, Trigger, Routine } kind = Kind::Table;
  std::string owner, name;
  bool cascade = false;
};
// GRANT privileges ON [owner.]object TO grantees / REVOKE privileges ON [owner.]object FROM grantees. The
// object (table, view, sequence, routine or package) is looked up when the statement runs.
struct Grant {
  bool revoke = false;
  unsigned privileges = 0;  // Privilege bits; 0 with `all`
  bool all = false;         // ALL [PRIVILEGES]: every privilege the object's kind has
  std::string owner, name;  // owner: the current schema when not given
  std::vector<std::string> grantees;  // user names or PUBLIC, upper case
};
using Ddl = std::variant<CreateTable, CreateIndex, CreateSequence, CreateUser, CreateRoutine, CreateTrigger,
                         AlterTrigger, Drop, Grant>;

// Object privileges (bits of Grant::privileges and of ObjectUse::privilege).
enum Privilege : unsigned {
  kSelect = 1u,
  kInsert = 2u,
  kUpdate = 4u,
  kDelete = 8u,
  kExecute = 16u,
};

// An object a statement reads, changes or runs, with the privilege that takes: a table or view (SELECT,
// INSERT, UPDATE, DELETE), a sequence (SELECT) or a routine (EXECUTE; `name` is the routine, or the package
// of OWNER.PACKAGE.ROUTINE). The engine checks them for the logged-on user when it prepares the statement.
struct ObjectUse {
  enum class Kind { Table, Sequence, Routine } kind = Kind::Table;
  std::string owner, name;
  unsigned privilege = kSelect;
  std::string path;    // Routine: the full path as called (for the message)
  bool plsql = false;  // named in a PL/SQL statement (a routine unknown there is PLS-00201)
};

struct Translation {
  std::variant<Query, Dml, Block, Ddl> body;
  std::vector<ObjectUse> uses;  // Query, Dml, Block and trigger bodies; data definition is checked by kind
};

// Translates one statement (a trailing ';' or '/' is allowed; a block keeps its own END;). Throws
// db::Error: the Oracle error when the text is wrong in a way Oracle reports (ORA-00942 unknown table,
// ORA-00904 unknown column where the translator can tell, ORA-00900/ORA-00933 syntax), or code 0 with a
// plain message naming what the engine cannot translate.
Translation translate(std::string_view oracleSql, const Catalog& catalog);

// COMMIT [WORK] or ROLLBACK [WORK] as a whole statement (scripts end with "COMMIT;"): which of the two, or
// nullopt for any other text. translate() refuses both (ORA-00900); the caller ends the session's
// transaction instead. Throws db::Error only for text that does not tokenize.
enum class TransactionControl { Commit, Rollback };
std::optional<TransactionControl> transactionControl(std::string_view oracleSql);

// Splits a script into statements: ';' ends a SQL statement, a block (BEGIN/DECLARE/CREATE TRIGGER,
// CREATE ... FUNCTION/PROCEDURE) ends with "END;" or a line holding only '/'. Lines starting with "--" and
// /* */ comments are skipped; "REM" lines too. Each item keeps its first line number (1-based).
struct ScriptStatement {
  std::string text;
  int line = 0;
};
std::vector<ScriptStatement> splitScript(std::string_view script);

}  // namespace db::embedded::sql
