// Data definition in the dialect of our own schema scripts, read into the structures of Translator.h.
//
//   CREATE USER name IDENTIFIED BY password [DEFAULT|TEMPORARY TABLESPACE x] [QUOTA ... ON x] [ACCOUNT
//   UNLOCK] CREATE TABLE [o.]t (col type [DEFAULT expr] [[CONSTRAINT n] NOT NULL|NULL|PRIMARY KEY|UNIQUE]...,
//                       [CONSTRAINT n] PRIMARY KEY|UNIQUE (cols), ...)
//   CREATE [UNIQUE] INDEX [o.]i ON [o.]t (col|expr [ASC|DESC], ...)   (expr: a function-based key)
//   CREATE SEQUENCE [o.]s [START WITH n] [INCREMENT BY n] [MINVALUE n|NOMINVALUE] [MAXVALUE n|NOMAXVALUE]
//                         [CACHE n|NOCACHE] [CYCLE|NOCYCLE] [ORDER|NOORDER]
//   CREATE [OR REPLACE] {FUNCTION|PROCEDURE} [o.][pkg.]name [(params)] [RETURN type] LANGUAGE BUILTIN 'x'
//   CREATE [OR REPLACE] TRIGGER [o.]n {BEFORE|AFTER} INSERT|UPDATE [OF cols]|DELETE [OR ...] ON [o.]t
//          FOR EACH ROW BEGIN :new.col := expr; ... END;
//   ALTER TRIGGER [o.]n ENABLE|DISABLE
//   DROP TABLE|INDEX|SEQUENCE|TRIGGER|FUNCTION|PROCEDURE [o.]n [CASCADE CONSTRAINTS] [PURGE]; DROP USER n
//   [CASCADE]
// Unqualified names belong to the current schema. Types: NUMBER[(p[,s])], INTEGER/INT/SMALLINT,
// VARCHAR2/VARCHAR(n [BYTE|CHAR]), CHAR[(n)], DATE, CLOB. What the catalog can already tell is checked here
// (ORA-00955 existing object, ORA-00942 unknown table, ORA-00904 unknown column, ORA-01920 existing user);
// anything else is the runtime's to check when it applies the definition.
#include <cstdint>
#include <set>

#include "db/Error.h"
#include "db/embedded/sql/Statements.h"

namespace db::embedded::sql {
namespace {

// The code is zero-padded to five digits, so 1722 gives "ORA-01722: invalid number", while the
// Error carries the plain number 1722.
[[noreturn]] void oraError(int code, const std::string& text) {
  char num[16];
  std::snprintf(num, sizeof num, "ORA-%05d: ", code);
  throw Error(code, num + text);
}

// One reader per statement. The parser supplies the tokens, the writer resolves tables and turns
// expressions into SQLite text, and the catalog answers existence checks. schema_ is taken once at
// construction as the owner of every unqualified name.
class DdlReader {
 public:
  DdlReader(Parser& p, SqliteWriter& w, const Catalog& c, std::string_view source)
      : p_(p), w_(w), catalog_(c), source_(source), schema_(c.currentSchema()) {}

  // Anything that starts with neither CREATE nor ALTER must be DROP; otherwise expectWord raises
  // the parser's error.
  Ddl read() {
    if (p_.acceptWord("CREATE")) return create();
    if (p_.acceptWord("ALTER")) return alter();
    p_.expectWord("DROP");
    return drop();
  }

 private:
  Ddl create() {
    bool orReplace = false;
    if (p_.acceptWord("OR")) {
      p_.expectWord("REPLACE");
      orReplace = true;
    }
    // OR REPLACE is accepted only for functions, procedures and triggers. With the other kinds the
    // keyword is consumed but the test fails, and the statement normally ends at the unsupported
    // message.
    if (p_.acceptWord("USER") && !orReplace) return finish(createUser());
    if (p_.acceptWord("TABLE") && !orReplace) return finish(createTable());
    if (p_.acceptWord("UNIQUE") && !orReplace) {
      p_.expectWord("INDEX");
      return finish(createIndex(true));
    }
    if (p_.acceptWord("INDEX") && !orReplace) return finish(createIndex(false));
    if (p_.acceptWord("SEQUENCE") && !orReplace) return finish(createSequence());
    if (p_.acceptWord("FUNCTION")) return finish(createRoutine(true, orReplace));
    if (p_.acceptWord("PROCEDURE")) return finish(createRoutine(false, orReplace));
    // A trigger checks its own statement end, after an optional ';' that follows END.
    if (p_.acceptWord("TRIGGER")) return createTrigger(orReplace);
    p_.unsupported("this CREATE statement");
  }

  Ddl finish(Ddl d) {
    // Every clause must be followed by the end of the statement, so trailing tokens are rejected.
    p_.expectStatementEnd();
    return d;
  }

  // [owner.]name with the current schema as the default owner.
  void objectName(std::string& owner, std::string& name) {
    p_.qualifiedName(owner, name);
    if (owner.empty()) owner = schema_;
  }

  void mustBeNew(const std::string& owner, const std::string& name) {
    // Only tables and sequences of the same owner are looked up; both share the ORA-00955 check.
    if (catalog_.findTable(owner, name) || catalog_.hasSequence(owner, name))
      oraError(955, "name is already used by an existing object");
  }

  // The text of the current token as written (passwords keep their case).
  std::string original(const Token& t) const {
    // Word tokens are cut again from the source range [begin, end), so the letters keep the case
    // they were written in; other kinds keep their token text.
    if (t.kind == TokenKind::Word) return std::string(source_.substr(t.begin, t.end - t.begin));
    return t.text;
  }

  long long integer() {
    bool negative = p_.acceptSymbol("-");
    if (!negative) p_.acceptSymbol("+");
    const Token& t = p_.peek();
    // Only plain digits are allowed; a decimal point or exponent gives ORA-01722.
    if (t.kind != TokenKind::Number || t.text.find_first_not_of("0123456789") != std::string::npos)
      oraError(1722, "invalid number");
    // More digits than a 64-bit integer holds (a sequence's START WITH, a column's length): Oracle's
    // numeric overflow, not an exception of the library's own.
    const std::string digits = t.text;
    const std::size_t first = digits.find_first_not_of('0');
    // Leading zeros don't count toward the length, so "0000000000000000000007" passes. Nineteen
    // significant digits give ORA-01426, and 18 digits always fit in a long long, so stoll cannot
    // overflow.
    if (first != std::string::npos && digits.size() - first > 18) oraError(1426, "numeric overflow");
    p_.next();
    long long v = std::stoll(digits);
    return negative ? -v : v;
  }

  std::vector<std::string> columnList() {
    std::vector<std::string> cols;
    p_.expectSymbol("(");
    // The list needs at least one column; "()" fails in identifier.
    do cols.push_back(p_.identifier("column"));
    while (p_.acceptSymbol(","));
    p_.expectSymbol(")");
    return cols;
  }

  CreateUser createUser() {
    CreateUser u;
    u.name = p_.identifier("user");
    p_.expectWord("IDENTIFIED");
    p_.expectWord("BY");
    const Token& pw = p_.peek();
    if (pw.kind != TokenKind::Word && pw.kind != TokenKind::QuotedName)
      oraError(988, "missing or invalid password(s)");
    u.password = original(pw);
    p_.next();
    // The options may come in any order and may repeat; tablespace names and quota sizes are read
    // and dropped, as in "QUOTA 10 M ON users".
    for (;;) {
      if (p_.acceptWord("DEFAULT") || p_.acceptWord("TEMPORARY")) {
        p_.expectWord("TABLESPACE");
        p_.identifier("tablespace");
      } else if (p_.acceptWord("QUOTA")) {
        if (!p_.acceptWord("UNLIMITED")) {
          integer();
          if (p_.peek().kind == TokenKind::Word &&
              (p_.peek().text == "K" || p_.peek().text == "M" || p_.peek().text == "G"))
            p_.next();
        }
        p_.expectWord("ON");
        p_.identifier("tablespace");
      } else if (p_.acceptWord("ACCOUNT")) {
        if (!p_.acceptWord("UNLOCK") && !p_.acceptWord("LOCK")) oraError(922, "missing or invalid option");
      } else {
        break;
      }
    }
    // The user is checked only after every option was parsed, so a syntax error is reported before
    // ORA-01920.
    if (catalog_.hasUser(u.name))
      oraError(1920, "user name '" + u.name + "' conflicts with another user or role name");
    return u;
  }

  ColumnInfo columnType(const std::string& name) {
    ColumnInfo c;
    c.name = name;
    const Token& t = p_.peek();
    if (t.kind != TokenKind::Word) oraError(902, "invalid datatype");
    std::string type = p_.next().text;
    if (type == "NUMBER" || type == "NUMERIC" || type == "DECIMAL") {
      c.type = "NUMBER";
      c.length = 22;
      if (p_.acceptSymbol("(")) {
        // NUMBER(10) gives precision 10 and scale 0, and NUMBER(10,2) gives scale 2. The range
        // checks run after ")", so NUMBER(39) parses fully before it fails with ORA-01727. A bare
        // NUMBER leaves precision and scale at ColumnInfo's defaults.
        c.precision = static_cast<int>(integer());
        c.scale = p_.acceptSymbol(",") ? static_cast<int>(integer()) : 0;
        p_.expectSymbol(")");
        if (c.precision < 1 || c.precision > 38)
          oraError(1727, "numeric precision specifier is out of range (1 to 38)");
        if (c.scale < -84 || c.scale > 127)
          oraError(1728, "numeric scale specifier is out of range (-84 to 127)");
      }
    } else if (type == "INTEGER" || type == "INT" || type == "SMALLINT") {
      c.type = "INTEGER";
      c.length = 22;
      c.scale = 0;
    } else if (type == "VARCHAR2" || type == "VARCHAR" || type == "CHAR" || type == "CHARACTER") {
      // CHAR without a length keeps length 1, while VARCHAR2 without one is ORA-00906.
      c.type = type == "CHAR" || type == "CHARACTER" ? "CHAR" : "VARCHAR2";
      c.length = 1;
      if (p_.acceptSymbol("(")) {
        c.length = static_cast<int>(integer());
        // The BYTE or CHAR unit is accepted and not recorded.
        if (!p_.acceptWord("BYTE")) p_.acceptWord("CHAR");
        p_.expectSymbol(")");
      } else if (c.type == "VARCHAR2") {
        oraError(906, "missing left parenthesis");
      }
      int max = c.type == "CHAR" ? 2000 : 4000;
      // VARCHAR2(4001) and CHAR(2001) give ORA-00910, and so does a length of 0.
      if (c.length < 1 || c.length > max) oraError(910, "specified length too long for its datatype");
    } else if (type == "DATE") {
      c.type = "DATE";
      c.length = 7;
    } else if (type == "CLOB") {
      c.type = "CLOB";
      c.length = 4000;
    } else {
      p_.unsupported("the column type " + type);
    }
    return c;
  }

  std::string generatedName(const std::string& owner, const std::string& table, std::size_t index) {
    // Oracle names an unnamed constraint SYS_Cnnnnnn; a stable hash of its place keeps translations of the
    // same text identical.
    std::uint32_t h = 2166136261u;
    // FNV-1a over "OWNER.TABLE#index": the same text always gives the same hash, and so the same
    // name.
    for (char ch : owner + "." + table + "#" + std::to_string(index)) {
      h ^= static_cast<unsigned char>(ch);
      h *= 16777619u;
    }
    std::string digits = std::to_string(h % 1000000);
    // Only the last six decimal digits are kept, zero-padded: a hash ending in 004321 gives
    // SYS_C004321.
    return "SYS_C" + std::string(6 - digits.size(), '0') + digits;
  }

  void addConstraint(CreateTable& t, ConstraintDef::Kind kind, std::string name,
                     std::vector<std::string> cols) {
    // The index is the number of constraints collected so far, so the second constraint of a table
    // hashes "#1".
    if (name.empty()) name = generatedName(t.owner, t.name, t.constraints.size());
    // The new constraint is compared only with earlier ones. A second primary key, column-level or
    // table-level, gives ORA-02260, and a repeated name (given or generated) gives ORA-02264.
    for (const auto& c : t.constraints) {
      if (kind == ConstraintDef::Kind::PrimaryKey && c.kind == ConstraintDef::Kind::PrimaryKey)
        oraError(2260, "table can have only one primary key");
      if (c.name == name) oraError(2264, "name already used by an existing constraint");
    }
    t.constraints.push_back(ConstraintDef{kind, std::move(name), std::move(cols)});
  }

  CreateTable createTable() {
    CreateTable t;
    objectName(t.owner, t.name);
    // The owner must exist before the name is checked, so a missing schema reports ORA-01918
    // rather than ORA-00955.
    if (!catalog_.hasUser(t.owner)) oraError(1918, "user '" + t.owner + "' does not exist");
    mustBeNew(t.owner, t.name);
    p_.expectSymbol("(");
    do {
      std::string constraintName;
      if (p_.acceptWord("CONSTRAINT")) constraintName = p_.identifier("constraint");
      if (p_.acceptWord("PRIMARY")) {
        p_.expectWord("KEY");
        addConstraint(t, ConstraintDef::Kind::PrimaryKey, constraintName, columnList());
      } else if (p_.acceptWord("UNIQUE")) {
        addConstraint(t, ConstraintDef::Kind::Unique, constraintName, columnList());
      } else if (!constraintName.empty() || p_.peek().isWord("CHECK") || p_.peek().isWord("FOREIGN")) {
        p_.unsupported("this table constraint");
      } else {
        columnDef(t);
      }
    } while (p_.acceptSymbol(","));
    p_.expectSymbol(")");
    // A list holding only constraints, as in "(PRIMARY KEY (a))", ends here with ORA-00904.
    if (t.columns.empty()) oraError(904, "invalid identifier");
    std::set<std::string> names;
    for (const auto& c : t.columns)
      if (!names.insert(c.info.name).second) oraError(957, "duplicate column name");
    for (const auto& k : t.constraints)
      for (const auto& col : k.columns) {
        // Constraint columns are checked only after the whole list has been read, so a table-level
        // key may name a column that is defined after it.
        if (!names.count(col)) oraError(904, "\"" + col + "\": invalid identifier");
        // Primary key columns become NOT NULL whether the key was declared on the column or on the
        // table; UNIQUE leaves nullability as declared.
        if (k.kind == ConstraintDef::Kind::PrimaryKey)
          for (auto& c : t.columns)
            if (c.info.name == col) c.info.nullable = false;
      }
    return t;
  }

  void columnDef(CreateTable& t) {
    ColumnDef col;
    col.info = columnType(p_.identifier("column"));
    // DEFAULT must come right after the type and before the column constraints; the writer turns
    // it into the stored default text.
    if (p_.acceptWord("DEFAULT")) col.defaultExpr = w_.writeDefault(*p_.parseExpr());
    // Column constraints may come in any order. A name given to NOT NULL or NULL is read and not
    // kept, and a bare NULL changes nothing.
    for (;;) {
      std::string constraintName;
      if (p_.acceptWord("CONSTRAINT")) constraintName = p_.identifier("constraint");
      if (p_.acceptWord("NOT")) {
        p_.expectWord("NULL");
        col.info.nullable = false;
      } else if (p_.acceptWord("NULL")) {
      } else if (p_.acceptWord("PRIMARY")) {
        p_.expectWord("KEY");
        addConstraint(t, ConstraintDef::Kind::PrimaryKey, constraintName, {col.info.name});
      } else if (p_.acceptWord("UNIQUE")) {
        addConstraint(t, ConstraintDef::Kind::Unique, constraintName, {col.info.name});
      } else if (p_.peek().isWord("CHECK") || p_.peek().isWord("REFERENCES")) {
        p_.unsupported("this column constraint");
      } else {
        // "CONSTRAINT n" followed by nothing that makes a constraint ends with ORA-02253 here.
        if (!constraintName.empty()) oraError(2253, "constraint specification not allowed here");
        break;
      }
    }
    t.columns.push_back(std::move(col));
  }

  CreateIndex createIndex(bool unique) {
    CreateIndex ix;
    ix.unique = unique;
    objectName(ix.owner, ix.name);
    // The index name takes the current schema as its default owner, whatever the table's owner is,
    // and must not be used by a table or sequence of that owner.
    mustBeNew(ix.owner, ix.name);
    p_.expectWord("ON");
    std::string owner, name;
    p_.qualifiedName(owner, name);
    const TableInfo& t = w_.resolveTable(owner, name);
    if (t.isView) p_.unsupported("an index on a view");
    ix.tableOwner = t.owner;
    ix.table = t.name;
    p_.expectSymbol("(");
    do {
      // A plain column, or an expression over the columns (a function-based index).
      ExprPtr key = p_.parseExpr();
      const Expr* k = key.get();
      // Only a single unqualified name without (+) counts as a plain column: "code" is one, while
      // "UPPER(code)" or "t.code" goes to writeIndexKey, which may add to expressionColumns.
      if (k->kind == Expr::Kind::Name && k->parts.size() == 1 && !k->outerMark) {
        if (!SqliteWriter::findColumn(t, k->parts[0])) oraError(904, "\"" + k->parts[0] + "\": invalid identifier");
        ix.columns.push_back(k->parts[0]);
        ix.isExpression.push_back(false);
      } else {
        ix.columns.push_back(w_.writeIndexKey(*k, t, ix.expressionColumns));
        ix.isExpression.push_back(true);
      }
      // The direction is accepted and not recorded.
      if (!p_.acceptWord("ASC")) p_.acceptWord("DESC");
    } while (p_.acceptSymbol(","));
    p_.expectSymbol(")");
    // A TABLESPACE clause after the list is read and dropped.
    if (p_.acceptWord("TABLESPACE")) p_.identifier("tablespace");
    return ix;
  }

  CreateSequence createSequence() {
    CreateSequence s;
    objectName(s.owner, s.name);
    mustBeNew(s.owner, s.name);
    bool startGiven = false;
    for (;;) {
      if (p_.acceptWord("START")) {
        p_.expectWord("WITH");
        s.startWith = integer();
        startGiven = true;
      } else if (p_.acceptWord("INCREMENT")) {
        p_.expectWord("BY");
        // INCREMENT BY 0 is ORA-04002; any other value, negative included, is kept.
        s.incrementBy = integer();
        if (s.incrementBy == 0) oraError(4002, "INCREMENT must be a non-zero integer");
      } else if (p_.acceptWord("MINVALUE") || p_.acceptWord("MAXVALUE") || p_.acceptWord("CACHE")) {
        // MINVALUE, MAXVALUE and CACHE values are checked to be integers and then dropped.
        integer();
      } else if (p_.acceptWord("NOMINVALUE") || p_.acceptWord("NOMAXVALUE") || p_.acceptWord("NOCACHE") ||
                 p_.acceptWord("NOCYCLE") || p_.acceptWord("ORDER") || p_.acceptWord("NOORDER")) {
      } else if (p_.peek().isWord("CYCLE")) {
        p_.unsupported("a cycling sequence");
      } else {
        // Any other token ends the options; finish then requires the end of the statement.
        break;
      }
    }
    // A descending sequence without START WITH starts at -1, as Oracle's does.
    if (!startGiven && s.incrementBy < 0) s.startWith = -1;
    return s;
  }

  // OWNER.NAME or OWNER.PACKAGE.NAME: a two-part name is owner.name when its first part is a user, else a
  // package of the current schema.
  std::string routinePath() {
    std::vector<std::string> parts{p_.identifier("routine")};
    while (p_.acceptSymbol(".")) parts.push_back(p_.identifier("routine"));
    // F gives SCHEMA.F, HR.F gives HR.F when HR is a user and SCHEMA.HR.F otherwise, and A.B.C is
    // kept as written; four or more parts give ORA-00933.
    if (parts.size() == 1) return schema_ + "." + parts[0];
    if (parts.size() == 2)
      return catalog_.hasUser(parts[0]) ? parts[0] + "." + parts[1]
                                        : schema_ + "." + parts[0] + "." + parts[1];
    if (parts.size() == 3) return parts[0] + "." + parts[1] + "." + parts[2];
    oraError(933, "SQL command not properly ended");
  }

  CreateRoutine createRoutine(bool isFunction, bool orReplace) {
    CreateRoutine r;
    r.isFunction = isFunction;
    r.orReplace = orReplace;
    r.path = routinePath();
    if (p_.acceptSymbol("(")) {
      // Parameters document the routine; the built-in decides what it accepts.
      int depth = 1;
      // The parameter list is skipped by counting parentheses: in "(a NUMBER(10,2), b DATE)" the
      // depth goes 1, 2, 1, 0, and reaching the end first gives ORA-00907.
      while (depth > 0) {
        if (p_.atEnd()) oraError(907, "missing right parenthesis");
        const Token& t = p_.next();
        if (t.isSymbol("(")) ++depth;
        if (t.isSymbol(")")) --depth;
      }
    }
    if (isFunction) {
      if (!p_.acceptWord("RETURN")) p_.unsupported("a function without RETURN");
      // The return type, with an optional "(n)" as in VARCHAR2(100), is read and not recorded.
      p_.identifier("type");
      if (p_.acceptSymbol("(")) {
        integer();
        p_.expectSymbol(")");
      }
    }
    if (p_.peek().isWord("IS") || p_.peek().isWord("AS"))
      p_.unsupported("a PL/SQL routine body (routines are registered with LANGUAGE BUILTIN 'name')");
    p_.expectWord("LANGUAGE");
    p_.expectWord("BUILTIN");
    if (p_.peek().kind != TokenKind::String) p_.unsupported("LANGUAGE BUILTIN without the built-in's name");
    // The built-in's name is the text of the string literal.
    r.builtin = p_.next().text;
    return r;
  }

  Ddl createTrigger(bool orReplace) {
    CreateTrigger tr;
    tr.orReplace = orReplace;
    objectName(tr.owner, tr.name);
    bool before = p_.acceptWord("BEFORE");
    if (!before) {
      if (p_.peek().isWord("INSTEAD")) p_.unsupported("an INSTEAD OF trigger");
      p_.expectWord("AFTER");
    }
    // One or more events joined by OR: "BEFORE INSERT OR UPDATE ON t" sets onInsert and onUpdate.
    // Any other word gives ORA-00969.
    do {
      if (p_.acceptWord("INSERT")) {
        tr.onInsert = true;
      } else if (p_.acceptWord("UPDATE")) {
        tr.onUpdate = true;
        if (p_.peek().isWord("OF")) p_.unsupported("UPDATE OF columns in a trigger");
      } else if (p_.acceptWord("DELETE")) {
        tr.onDelete = true;
      } else {
        oraError(969, "missing ON keyword");
      }
    } while (p_.acceptWord("OR"));
    p_.expectWord("ON");
    std::string owner, name;
    p_.qualifiedName(owner, name);
    // The writer resolves the table, so an unqualified table name follows the writer's rules, not
    // schema_.
    const TableInfo& t = w_.resolveTable(owner, name);
    if (t.isView) p_.unsupported("a trigger on a view");
    tr.tableOwner = t.owner;
    tr.table = t.name;
    if (p_.peek().isWord("REFERENCING")) p_.unsupported("REFERENCING in a trigger");
    if (!p_.acceptWord("FOR"))
      p_.unsupported("a statement trigger (only FOR EACH ROW triggers are translated)");
    p_.expectWord("EACH");
    p_.expectWord("ROW");
    if (p_.peek().isWord("WHEN")) p_.unsupported("a WHEN condition on a trigger");
    p_.expectWord("BEGIN");
    // The body accepts only "NULL;" and ":new.column := expression;", repeated until END.
    while (!p_.peek().isWord("END")) {
      if (p_.atEnd()) oraError(6550, "PLS-00103: Encountered the symbol \"end-of-file\"");
      if (p_.acceptWord("NULL")) {
        p_.expectSymbol(";");
        continue;
      }
      const Token& target = p_.peek();
      if (target.kind != TokenKind::Bind || target.text != "NEW" || !p_.peek(1).isSymbol("."))
        p_.unsupported("this trigger statement (only :new.column := expression; is translated)");
      p_.next();
      p_.next();
      std::string column = p_.identifier("column");
      const ColumnInfo* c = SqliteWriter::findColumn(t, column);
      // The column is checked before the timing, so an unknown column gives PLS-00049, and in an
      // AFTER trigger every assignment to a known column gives ORA-04084.
      if (!c) oraError(6550, "PLS-00049: bad bind variable 'NEW." + column + "'");
      if (!before) oraError(4084, "cannot change NEW values for this trigger type");
      if (!p_.acceptSymbol(":="))
        oraError(6550, "PLS-00103: Encountered the symbol \"" + p_.peek().text + "\"");
      ExprPtr value = p_.parseExpr();
      // The writer receives the table and the column so that it can build the value against the
      // row being written.
      tr.assignments.push_back({column, w_.writeTriggerValue(*value, t, *c)});
      if (!p_.acceptSymbol(";"))
        oraError(6550, "PLS-00103: Encountered the symbol \"" + p_.peek().text + "\"");
    }
    p_.expectWord("END");
    // After END come an optional trigger name and an optional ';', and then the statement must
    // end.
    if (p_.peek().kind == TokenKind::Word) p_.next();  // END trigger_name
    p_.acceptSymbol(";");
    p_.expectStatementEnd();
    return tr;
  }

  Ddl alter() {
    if (!p_.acceptWord("TRIGGER")) p_.unsupported("this ALTER statement");
    AlterTrigger a;
    objectName(a.owner, a.name);
    // Only ENABLE or DISABLE may follow the name; the trigger is not looked up here.
    if (p_.acceptWord("ENABLE"))
      a.enable = true;
    else if (p_.acceptWord("DISABLE"))
      a.enable = false;
    else
      p_.unsupported("ALTER TRIGGER other than ENABLE or DISABLE");
    return finish(a);
  }

  Ddl drop() {
    Drop d;
    if (p_.acceptWord("TABLE")) {
      d.kind = Drop::Kind::Table;
    } else if (p_.acceptWord("INDEX")) {
      d.kind = Drop::Kind::Index;
    } else if (p_.acceptWord("SEQUENCE")) {
      d.kind = Drop::Kind::Sequence;
    } else if (p_.acceptWord("TRIGGER")) {
      d.kind = Drop::Kind::Trigger;
    } else if (p_.acceptWord("USER")) {
      d.kind = Drop::Kind::User;
      // A user name is never qualified and takes no default owner; CASCADE is the only option.
      d.name = p_.identifier("user");
      d.cascade = p_.acceptWord("CASCADE");
      return finish(d);
    } else if (p_.acceptWord("FUNCTION") || p_.acceptWord("PROCEDURE")) {
      // owner: the routine's schema; name: the rest of its path (NAME or PACKAGE.NAME).
      d.kind = Drop::Kind::Routine;
      std::string path = routinePath();
      // The path is split at its first dot: HR.PKG.F gives owner HR and name PKG.F.
      auto dot = path.find('.');
      d.owner = path.substr(0, dot);
      d.name = path.substr(dot + 1);
      return finish(d);
    } else {
      p_.unsupported("this DROP statement");
    }
    // Table, index, sequence and trigger names take the current schema as their default owner.
    objectName(d.owner, d.name);
    if (d.kind == Drop::Kind::Table) {
      // CASCADE CONSTRAINTS and PURGE are read only for tables; PURGE is not recorded.
      if (p_.acceptWord("CASCADE")) {
        p_.expectWord("CONSTRAINTS");
        d.cascade = true;
      }
      p_.acceptWord("PURGE");
    }
    return finish(d);
  }

  Parser& p_;
  SqliteWriter& w_;
  const Catalog& catalog_;
  std::string_view source_;
  std::string schema_;
};

}  // namespace

Ddl translateDdl(Parser& parser, SqliteWriter& writer, const Catalog& catalog, std::string_view source) {
  // Each call builds a new reader, so no state carries over from one statement to the next.
  return DdlReader(parser, writer, catalog, source).read();
}

}  // namespace db::embedded::sql
