// The embedded engine's catalog; see EngineCatalog.h.
#include "db/embedded/EngineCatalog.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "base/Text.h"
#include "db/Conversions.h"
#include "db/embedded/Sqlite.h"

namespace db::embedded {

namespace {

// Joins column names with commas and no spaces, the form stored in the columns field of
// velaris_constraints and velaris_indexes and read back by splitColumns; for example {"A","B"}
// gives "A,B" and an empty vector gives an empty string.
std::string joinColumns(const std::vector<std::string>& cols) {
  std::string s;
  for (size_t i = 0; i < cols.size(); ++i) s += (i ? "," : "") + cols[i];
  return s;
}

// Reverses joinColumns: it cuts at each comma and drops empty pieces, so "A,B", "A,,B" and "A,B,"
// all give {"A","B"}, and an empty string gives an empty vector.
std::vector<std::string> splitColumns(const std::string& s) {
  std::vector<std::string> out;
  size_t b = 0;
  // The loop runs while b is at most the size, so the piece after the last comma is still taken;
  // find then returns npos and e becomes the end of the string.
  while (b <= s.size()) {
    size_t e = s.find(',', b);
    if (e == std::string::npos) e = s.size();
    if (e > b) out.push_back(s.substr(b, e - b));
    b = e + 1;
  }
  return out;
}

// Throws an Error that carries the code and a message with the zero-padded prefix, so ora(942,
// "x") gives "ORA-00942: x". The 16-byte buffer holds the prefix for codes of up to five digits.
[[noreturn]] void ora(int code, const std::string& text) {
  char head[16];
  std::snprintf(head, sizeof head, "ORA-%05d: ", code);
  throw Error(code, head + text);
}

// The SQLite declared type of a column. DATE keeps its name (the runtime recognises date columns by it);
// INTEGER is declared "INT" so that a one-column primary key never becomes an alias of the rowid.
std::string physicalType(const sql::ColumnInfo& c) {
  if (c.type == "INTEGER") return "INT";
  if (c.type == "NUMBER") return "NUMBER";
  if (c.type == "VARCHAR2") return "VARCHAR2";
  if (c.type == "CHAR") return "CHAR";
  if (c.type == "DATE") return "DATE";
  if (c.type == "CLOB") return "CLOB";
  // Any other type name is refused with code 0, and createTable calls this while it builds its
  // text, so the refusal comes before any SQL runs.
  throw Error(0, "unsupported column type " + c.type);
}

// DATA_TYPE as Oracle's dictionary shows it: INTEGER is NUMBER with scale 0 and no precision there. The
// catalog rows hold this form; read back, NUMBER without precision and with scale 0 stores values exactly
// as INTEGER does (rounded to whole numbers, no limit on the digits).
std::string dictionaryType(const sql::ColumnInfo& c) { return c.type == "INTEGER" ? "NUMBER" : c.type; }

// Gives the DATA_LENGTH recorded in the dictionary rows. NUMBER, INTEGER, DATE and CLOB get a
// fixed value each, and the character types report their declared length.
int dictionaryLength(const sql::ColumnInfo& c) {
  if (c.type == "NUMBER" || c.type == "INTEGER") return 22;
  if (c.type == "DATE") return 7;
  if (c.type == "CLOB") return 4000;
  return c.length;
}

}  // namespace

// The value of a column as its store function makes it (see Translator.h): used for defaults here.
std::string storeExpression(const std::string& expr, const sql::ColumnInfo& c, const std::string& owner,
                            const std::string& table) {
  // Holds the last three arguments of each store function (owner, table and column as quoted text)
  // together with the closing parenthesis, so each branch appends only its own leading arguments.
  std::string where = quoteText(owner) + "," + quoteText(table) + "," + quoteText(c.name) + ")";
  if (c.type == "CHAR") return "ora_store_char(" + expr + "," + std::to_string(c.length) + "," + where;
  if (c.type == "VARCHAR2") return "ora_store_varchar(" + expr + "," + std::to_string(c.length) + "," + where;
  if (c.type == "NUMBER" || c.type == "INTEGER") {
    // INTEGER always passes scale 0, whatever scale its column info holds. NUMBER passes its own
    // scale, which is -1 when none was declared.
    int s = c.type == "INTEGER" ? 0 : c.scale;
    return "ora_store_number(" + expr + "," + std::to_string(c.precision) + "," + std::to_string(s) + "," + where;
  }
  // DATE passes only the value. CLOB, and any other type, returns the expression unchanged, with
  // no store function around it.
  if (c.type == "DATE") return "ora_store_date(" + expr + ")";
  return expr;
}

// Lists the only built-in names createRoutine accepts. Any other name is refused before the
// catalog is read or written.
bool isKnownBuiltin(const std::string& name) {
  return name == "KEY_GENERATOR" || name == "LOG_PARAM_INIT" || name == "LOG_PARAM_USER" ||
         name == "LARGE_RB_SWITCH";
}

// ------------------------------------------------------------------------------------------- passwords

namespace {
// Runs sodium_init once per process through call_once, before the first hash or check. A negative
// result throws, and call_once does not mark the flag when the callable throws, so the next call
// tries again.
void initSodium() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (sodium_init() < 0) throw Error(0, "libsodium could not be initialised");
  });
}
}  // namespace

// Upper-cases ASCII letters first, so "tiger" and "TIGER" give equivalent hashes. The result is
// libsodium's self-contained hash string, with its salt and limits inside; it is what is stored in
// password_hash.
std::string hashPassword(const std::string& password) {
  initSodium();
  std::string p = base::upperAscii(password);
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, p.data(), p.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    throw Error(0, "out of memory while hashing a password");
  return out;
}

// Applies the same upper-casing as hashPassword, or a password hashed in upper case would never
// match the text typed in lower case. A mismatch or a malformed hash returns false rather than
// throwing.
bool verifyPassword(const std::string& hash, const std::string& password) {
  initSodium();
  std::string p = base::upperAscii(password);
  return crypto_pwhash_str_verify(hash.c_str(), p.data(), p.size()) == 0;
}

// -------------------------------------------------------------------------------------------- schema

namespace {

// Object privileges granted: one row per object, grantee (a user or PUBLIC) and privilege.
constexpr const char* kPrivilegesTable =
    "CREATE TABLE velaris_privileges(owner TEXT, name TEXT, grantee TEXT, privilege TEXT, grantor TEXT NOT NULL, "
    "PRIMARY KEY(owner, name, grantee, privilege))";

// Maps one privilege bit to the text stored in velaris_privileges.privilege. Any other value,
// including a mask of several bits, yields EXECUTE, so callers pass single bits.
const char* privilegeName(unsigned bit) {
  switch (bit) {
    case sql::kSelect: return "SELECT";
    case sql::kInsert: return "INSERT";
    case sql::kUpdate: return "UPDATE";
    case sql::kDelete: return "DELETE";
    default: return "EXECUTE";
  }
}

// Reverses privilegeName by trying each of the five bits. An unknown text gives 0, which adds
// nothing when load ORs it into the map.
unsigned privilegeBit(const std::string& name) {
  for (unsigned bit : {sql::kSelect, sql::kInsert, sql::kUpdate, sql::kDelete, sql::kExecute})
    if (name == privilegeName(bit)) return bit;
  return 0;
}

// Holds the union of the five bits. privileges() returns it for an object's owner and for the
// administrator.
constexpr unsigned kAllPrivileges = sql::kSelect | sql::kInsert | sql::kUpdate | sql::kDelete | sql::kExecute;

}  // namespace

// Creates a new database's catalog tables in one script, with catalog_version at 1. SYS gets
// user_id 0 and a NULL password hash, which checkLogon refuses for any password. The privileges
// table comes from the constant that upgrade() also uses, so both paths create the same
// definition.
void createCatalogSchema(sqlite3* db) {
  execSql(db, R"sql(
CREATE TABLE velaris_meta(key TEXT PRIMARY KEY, value);
INSERT INTO velaris_meta VALUES('format', 1), ('catalog_version', 1);
CREATE TABLE velaris_users(name TEXT PRIMARY KEY, user_id INT NOT NULL, password_hash TEXT,
  created DATE NOT NULL);
CREATE TABLE velaris_tables(owner TEXT, name TEXT, is_view INT NOT NULL, PRIMARY KEY(owner, name));
CREATE TABLE velaris_columns(owner TEXT, table_name TEXT, column_name TEXT, column_id INT NOT NULL,
  data_type TEXT NOT NULL, data_length INT NOT NULL, data_precision INT, data_scale INT,
  nullable TEXT NOT NULL, char_length INT, PRIMARY KEY(owner, table_name, column_name));
CREATE TABLE velaris_constraints(owner TEXT, name TEXT, table_name TEXT NOT NULL, kind TEXT NOT NULL,
  columns TEXT NOT NULL, PRIMARY KEY(owner, name));
CREATE TABLE velaris_indexes(owner TEXT, name TEXT, table_owner TEXT NOT NULL, table_name TEXT NOT NULL,
  is_unique INT NOT NULL, columns TEXT NOT NULL, PRIMARY KEY(owner, name));
CREATE TABLE velaris_sequences(owner TEXT, name TEXT, next_value INT NOT NULL, increment_by INT NOT NULL,
  PRIMARY KEY(owner, name));
CREATE TABLE velaris_routines(path TEXT PRIMARY KEY, is_function INT NOT NULL, builtin TEXT NOT NULL);
CREATE TABLE velaris_triggers(owner TEXT, name TEXT, table_owner TEXT NOT NULL, table_name TEXT NOT NULL,
  events TEXT NOT NULL, enabled INT NOT NULL, PRIMARY KEY(owner, name));
INSERT INTO velaris_users VALUES('SYS', 0, NULL, datetime('now', 'localtime'));
)sql");
  execSql(db, kPrivilegesTable);
}

namespace {

// Describes one SYS view: its name, its SELECT over the catalog tables, and the columns recorded
// for it in velaris_columns.
struct ViewDef {
  const char* name;
  const char* select;
  std::vector<sql::ColumnInfo> columns;
};

// These helpers make nullable view columns with -1 for precision and scale. vc defaults to length
// 128; nc and dc use the fixed NUMBER and DATE lengths.
sql::ColumnInfo vc(const char* name, int len = 128) { return {name, "VARCHAR2", len, -1, -1, true}; }
sql::ColumnInfo nc(const char* name) { return {name, "NUMBER", 22, -1, -1, true}; }
sql::ColumnInfo dc(const char* name) { return {name, "DATE", 7, -1, -1, true}; }

// The order of this list matters: createSysObjects reads index 3 (ALL_TAB_COLUMNS) and index 4
// (DBA_TRIGGERS) to build their twins. A view inserted before them would change which definitions
// are copied.
const std::vector<ViewDef>& sysViews() {
  static const std::vector<ViewDef> views = {
      {"DUAL", "SELECT 'X' AS DUMMY", {vc("DUMMY", 1)}},
      {"ALL_USERS", "SELECT name AS USERNAME, user_id AS USER_ID, created AS CREATED FROM velaris_users",
       {vc("USERNAME"), nc("USER_ID"), dc("CREATED")}},
      {"ALL_TABLES",
       "SELECT owner AS OWNER, name AS TABLE_NAME, 'USERS' AS TABLESPACE_NAME, 'VALID' AS STATUS "
       "FROM velaris_tables WHERE is_view = 0",
       {vc("OWNER"), vc("TABLE_NAME"), vc("TABLESPACE_NAME", 30), vc("STATUS", 8)}},
      {"ALL_TAB_COLUMNS",
       "SELECT owner AS OWNER, table_name AS TABLE_NAME, column_name AS COLUMN_NAME, data_type AS DATA_TYPE, "
       "data_length AS DATA_LENGTH, data_precision AS DATA_PRECISION, data_scale AS DATA_SCALE, "
       "nullable AS NULLABLE, column_id AS COLUMN_ID, char_length AS CHAR_LENGTH FROM velaris_columns",
       {vc("OWNER"), vc("TABLE_NAME"), vc("COLUMN_NAME"), vc("DATA_TYPE"), nc("DATA_LENGTH"),
        nc("DATA_PRECISION"), nc("DATA_SCALE"), vc("NULLABLE", 1), nc("COLUMN_ID"), nc("CHAR_LENGTH")}},
      {"DBA_TRIGGERS",
       "SELECT owner AS OWNER, name AS TRIGGER_NAME, 'BEFORE EACH ROW' AS TRIGGER_TYPE, "
       "events AS TRIGGERING_EVENT, table_owner AS TABLE_OWNER, table_name AS TABLE_NAME, "
       "CASE enabled WHEN 1 THEN 'ENABLED' ELSE 'DISABLED' END AS STATUS FROM velaris_triggers",
       {vc("OWNER"), vc("TRIGGER_NAME"), vc("TRIGGER_TYPE", 16), vc("TRIGGERING_EVENT", 246), vc("TABLE_OWNER"),
        vc("TABLE_NAME"), vc("STATUS", 8)}},
  };
  return views;
}

// ALL_TAB_PRIVS: the grants the user made, received (itself or through PUBLIC) or that are on its objects.
const ViewDef& tabPrivsView() {
  // Kept apart from sysViews because upgrade() also adds it to an older database. TYPE tests
  // tables, then views, then sequences, then routines by exact path. A grant that matches none of
  // them, such as one made on a package whose routines have longer paths, shows as PACKAGE.
  static const ViewDef view = {
      "ALL_TAB_PRIVS",
      "SELECT p.grantor AS GRANTOR, p.grantee AS GRANTEE, p.owner AS TABLE_SCHEMA, p.name AS TABLE_NAME, "
      "p.privilege AS PRIVILEGE, 'NO' AS GRANTABLE, 'NO' AS HIERARCHY, "
      "CASE WHEN EXISTS (SELECT 1 FROM velaris_tables t WHERE t.owner = p.owner AND t.name = p.name AND "
      "t.is_view = 0) THEN 'TABLE' "
      "WHEN EXISTS (SELECT 1 FROM velaris_tables t WHERE t.owner = p.owner AND t.name = p.name) THEN 'VIEW' "
      "WHEN EXISTS (SELECT 1 FROM velaris_sequences q WHERE q.owner = p.owner AND q.name = p.name) THEN 'SEQUENCE' "
      "ELSE coalesce((SELECT CASE r.is_function WHEN 1 THEN 'FUNCTION' ELSE 'PROCEDURE' END FROM velaris_routines r "
      "WHERE r.path = p.owner || '.' || p.name), 'PACKAGE') END AS TYPE "
      "FROM velaris_privileges p WHERE p.grantee IN (ora_user(), 'PUBLIC') OR p.grantor = ora_user() OR "
      "p.owner = ora_user()",
      {vc("GRANTOR"), vc("GRANTEE"), vc("TABLE_SCHEMA"), vc("TABLE_NAME"), vc("PRIVILEGE", 40), vc("GRANTABLE", 3),
       vc("HIERARCHY", 3), vc("TYPE", 24)}};
  return view;
}

// A view of SYS with its catalog rows.
void addSysView(sqlite3* db, const std::string& name, const std::string& select, const std::vector<sql::ColumnInfo>& cols) {
  // Creates the SQLite view under the single quoted identifier "SYS.<name>". It then registers the
  // view in velaris_tables with is_view 1, and adds one velaris_columns row per column, numbered
  // from 1 in list order, with nullable 'Y', NULL precision and scale, and a CHAR_LENGTH only for
  // VARCHAR2.
  execSql(db, "CREATE VIEW " + quoteId("SYS." + name) + " AS " + select);
  Stmt t(db, "INSERT INTO velaris_tables VALUES('SYS', ?, 1)");
  t.bind(1, name).run();
  Stmt c(db, "INSERT INTO velaris_columns VALUES('SYS', ?, ?, ?, ?, ?, ?, ?, 'Y', ?)");
  int id = 0;
  for (const auto& col : cols) {
    // Reuses one prepared insert for every column; reset lets it run again with new bindings.
    c.reset();
    c.bind(1, name).bind(2, col.name).bind(3, ++id).bind(4, col.type).bind(5, dictionaryLength(col));
    c.bindNull(6).bindNull(7);
    if (col.type == "VARCHAR2") c.bind(8, col.length); else c.bindNull(8);
    c.run();
  }
}

}  // namespace

// SYS objects: the dictionary views (DBA_TAB_COLUMNS and ALL_TRIGGERS are the same rows as their ALL_/DBA_
// twins), DUAL, and the tables of the built-in routines.
void createSysObjects(EngineCatalog& catalog, sqlite3* db) {
  auto addView = [&](const std::string& name, const std::string& select, const std::vector<sql::ColumnInfo>& cols) {
    addSysView(db, name, select, cols);
  };
  for (const ViewDef& v : sysViews()) addView(v.name, v.select, v.columns);
  // Builds DBA_TAB_COLUMNS and ALL_TRIGGERS from the same SELECT and columns as ALL_TAB_COLUMNS
  // and DBA_TRIGGERS, so each pair shows the same rows under two names.
  const ViewDef& cols = sysViews()[3];
  addView("DBA_TAB_COLUMNS", cols.select, cols.columns);
  const ViewDef& trg = sysViews()[4];
  addView("ALL_TRIGGERS", trg.select, trg.columns);
  // Adds ALL_TAB_PRIVS last, from the definition that upgrade() shares.
  addView(tabPrivsView().name, tabPrivsView().select, tabPrivsView().columns);

  // Tables of the built-in routines, filled by the schema scripts with ordinary SQL.
  sql::CreateTable keygen;
  // VELARIS_KEYGEN goes through createTable like any user table, so requireUser must find SYS,
  // which createCatalogSchema inserted. The table gets its physical table, its dictionary rows and
  // its primary key constraint row.
  keygen.owner = "SYS";
  keygen.name = "VELARIS_KEYGEN";
  keygen.columns = {{{"TABLE_NAME", "VARCHAR2", 128, -1, -1, false}, std::nullopt},
                    {{"NEXT_KEY", "NUMBER", 22, -1, -1, false}, std::nullopt}};
  keygen.constraints = {{sql::ConstraintDef::Kind::PrimaryKey, "VELARIS_KEYGEN_PK", {"TABLE_NAME"}}};
  catalog.createTable(keygen);
  sql::CreateTable segments;
  segments.owner = "SYS";
  segments.name = "VELARIS_RB_SEGMENTS";
  segments.columns = {{{"SEGMENT_NAME", "VARCHAR2", 30, -1, -1, false}, std::nullopt},
                      {{"STATUS", "VARCHAR2", 8, -1, -1, false}, std::string("'OFFLINE'")}};
  segments.constraints = {{sql::ConstraintDef::Kind::PrimaryKey, "VELARIS_RB_SEGMENTS_PK", {"SEGMENT_NAME"}}};
  catalog.createTable(segments);
}

// ----------------------------------------------------------------------------------------------- load

std::int64_t EngineCatalog::storedVersion() const {
  // Returns 0 when velaris_meta has no catalog_version row.
  Stmt s(db_, "SELECT value FROM velaris_meta WHERE key = 'catalog_version'");
  return s.step() ? s.int64(0) : 0;
}

void EngineCatalog::bumpVersion() {
  // Raises the version stored in the database, which other connections compare with their own to
  // see that the catalog changed.
  execSql(db_, "UPDATE velaris_meta SET value = value + 1 WHERE key = 'catalog_version'");
}

// Rebuilds every in-memory map from the catalog tables from scratch, so entries for dropped
// objects disappear. Tables must be loaded before constraints, because the numeric-key step uses
// findTable. Pointers returned earlier by findTable or routine() no longer hold after this.
void EngineCatalog::load() {
  tables_.clear();
  sequences_.clear();
  routines_.clear();
  users_.clear();
  uniqueKeys_.clear();
  numericKeys_.clear();
  privileges_.clear();
  admin_.clear();
  version_ = storedVersion();
  {
    // admin_ stays empty when no administrator row exists, and then it matches no user name.
    Stmt s(db_, "SELECT value FROM velaris_meta WHERE key = 'administrator'");
    if (s.step()) admin_ = s.text(0);
  }
  {
    // ORs each row's bit into a map keyed by (owner, name) and then by grantee, so separate SELECT
    // and INSERT rows for one grantee become one mask.
    Stmt s(db_, "SELECT owner, name, grantee, privilege FROM velaris_privileges");
    while (s.step()) privileges_[{s.text(0), s.text(1)}][s.text(2)] |= privilegeBit(s.text(3));
  }
  {
    Stmt s(db_, "SELECT owner, name, is_view FROM velaris_tables");
    while (s.step()) {
      sql::TableInfo t;
      t.owner = s.text(0);
      t.name = s.text(1);
      t.isView = s.int64(2) != 0;
      tables_.emplace(std::make_pair(t.owner, t.name), std::move(t));
    }
  }
  {
    // Columns come ordered by column_id, so each table's list follows declaration order. A column
    // row with no matching velaris_tables row is skipped, and NULL precision or scale becomes -1.
    Stmt s(db_,
           "SELECT owner, table_name, column_name, data_type, data_length, data_precision, data_scale, nullable "
           "FROM velaris_columns ORDER BY owner, table_name, column_id");
    while (s.step()) {
      auto it = tables_.find({s.text(0), s.text(1)});
      if (it == tables_.end()) continue;
      sql::ColumnInfo c;
      c.name = s.text(2);
      c.type = s.text(3);
      c.length = static_cast<int>(s.int64(4));
      c.precision = s.isNull(5) ? -1 : static_cast<int>(s.int64(5));
      c.scale = s.isNull(6) ? -1 : static_cast<int>(s.int64(6));
      // A column counts as nullable only when the stored flag is exactly "Y".
      c.nullable = s.text(7) == "Y";
      it->second.columns.push_back(std::move(c));
    }
  }
  {
    Stmt s(db_, "SELECT owner, name FROM velaris_sequences");
    while (s.step()) sequences_.insert({s.text(0), s.text(1)});
  }
  {
    Stmt s(db_, "SELECT path, is_function, builtin FROM velaris_routines");
    while (s.step()) routines_[s.text(0)] = RoutineInfo{s.text(0), s.int64(1) != 0, s.text(2)};
  }
  {
    Stmt s(db_, "SELECT name FROM velaris_users");
    while (s.step()) users_.insert(s.text(0));
  }
  {
    // Primary keys and unique constraints both go into uniqueKeys_ under the table's physical
    // name, named OWNER.NAME, and uniqueConstraintName later matches on them.
    Stmt s(db_, "SELECT owner, name, table_name, columns, kind FROM velaris_constraints");
    while (s.step()) {
      std::vector<std::string> cols = splitColumns(s.text(3));
      uniqueKeys_[physicalName(s.text(0), s.text(2))].push_back({s.text(0) + "." + s.text(1), cols});
      const sql::TableInfo* t = findTable(s.text(0), s.text(2));
      // Records a numeric key only for a one-column primary key on a NUMBER or INTEGER column.
      // PRIMARY KEY(ID) on a NUMBER column gives numericKeys_[table] = "ID"; a two-column key or a
      // VARCHAR2 key records nothing.
      if (s.text(4) == "P" && cols.size() == 1 && t)
        for (const auto& c : t->columns)
          if (c.name == cols[0] && (c.type == "NUMBER" || c.type == "INTEGER"))
            numericKeys_[physicalName(s.text(0), s.text(2))] = c.name;
    }
    // Unique indexes join the same lists as the constraints, named OWNER.NAME; non-unique indexes
    // are not loaded.
    Stmt i(db_, "SELECT owner, name, table_owner, table_name, columns FROM velaris_indexes WHERE is_unique = 1");
    while (i.step())
      uniqueKeys_[physicalName(i.text(2), i.text(3))].push_back({i.text(0) + "." + i.text(1), splitColumns(i.text(4))});
  }
}

// Returns a pointer into tables_, or null when the table is unknown. The map is read as of the
// last load(), not from the database.
const sql::TableInfo* EngineCatalog::findTable(const std::string& owner, const std::string& name) const {
  auto it = tables_.find({owner, name});
  return it == tables_.end() ? nullptr : &it->second;
}
bool EngineCatalog::hasSequence(const std::string& owner, const std::string& name) const {
  return sequences_.count({owner, name}) != 0;
}
bool EngineCatalog::hasRoutine(const std::string& path) const { return routines_.count(path) != 0; }
bool EngineCatalog::hasUser(const std::string& name) const { return users_.count(name) != 0; }

// Returns an empty string when the table has no one-column numeric primary key, as load decided.
std::string EngineCatalog::primaryKeyColumn(const std::string& owner, const std::string& table) const {
  auto it = numericKeys_.find(physicalName(owner, table));
  return it == numericKeys_.end() ? std::string() : it->second;
}

const RoutineInfo* EngineCatalog::routine(const std::string& path) const {
  auto it = routines_.find(path);
  return it == routines_.end() ? nullptr : &it->second;
}

// Matches the column set in any order by sorting both sides, so a key on (B,A) answers a request
// for (A,B). The first match in load order wins. The table argument is the physical name, and an
// unknown table or set gives an empty string.
std::string EngineCatalog::uniqueConstraintName(const std::string& table, std::vector<std::string> columns) const {
  auto it = uniqueKeys_.find(table);
  if (it == uniqueKeys_.end()) return {};
  std::sort(columns.begin(), columns.end());
  for (const UniqueKey& k : it->second) {
    std::vector<std::string> c = k.columns;
    std::sort(c.begin(), c.end());
    if (c == columns) return k.name;
  }
  return {};
}

// An unknown user, a user with no hash and a wrong password all get the same ORA-01017.
void EngineCatalog::checkLogon(const std::string& user, const std::string& password) const {
  Stmt s(db_, "SELECT password_hash FROM velaris_users WHERE name = ?");
  s.bind(1, user);
  if (!s.step() || s.isNull(0) || !verifyPassword(s.text(0), password))
    ora(1017, "invalid username/password; logon denied");
}

// ---------------------------------------------------------------------------------------------- DDL

void EngineCatalog::requireUser(const std::string& owner) const {
  // Reads the database rather than users_, so a user created earlier in the same transaction
  // counts even before load().
  Stmt s(db_, "SELECT 1 FROM velaris_users WHERE name = ?");
  s.bind(1, owner);
  if (!s.step()) ora(1918, "user '" + owner + "' does not exist");
}

// Owner and name share one namespace across tables and views, sequences and routines. The numbered
// parameters let ?1 and ?2 serve all three branches. A routine conflicts only when its full path
// equals owner.name. Index and trigger names are checked in their own tables.
void EngineCatalog::requireFreeName(const std::string& owner, const std::string& name) const {
  Stmt s(db_,
         "SELECT 1 FROM velaris_tables WHERE owner = ?1 AND name = ?2 "
         "UNION ALL SELECT 1 FROM velaris_sequences WHERE owner = ?1 AND name = ?2 "
         "UNION ALL SELECT 1 FROM velaris_routines WHERE path = ?1 || '.' || ?2");
  s.bind(1, owner).bind(2, name);
  if (s.step()) ora(955, "name is already used by an existing object");
}

// Authorizes when schema_ is set, then runs the one data definition, then removes stale privileges
// after a DROP, then bumps the version and reloads. If any step throws, version_ and the maps stay
// as they were.
void EngineCatalog::apply(const sql::Ddl& ddl) {
  if (!schema_.empty()) authorizeDdl(schema_, ddl);
  std::visit(
      [this](const auto& d) {
        using T = std::decay_t<decltype(d)>;
        if constexpr (std::is_same_v<T, sql::CreateTable>) createTable(d);
        else if constexpr (std::is_same_v<T, sql::CreateIndex>) createIndex(d);
        else if constexpr (std::is_same_v<T, sql::CreateSequence>) createSequence(d);
        else if constexpr (std::is_same_v<T, sql::CreateUser>) createUser(d.name, d.password);
        else if constexpr (std::is_same_v<T, sql::CreateRoutine>) createRoutine(d);
        else if constexpr (std::is_same_v<T, sql::CreateTrigger>) createTrigger(d);
        else if constexpr (std::is_same_v<T, sql::AlterTrigger>) alterTrigger(d);
        else if constexpr (std::is_same_v<T, sql::Drop>) drop(d);
        else if constexpr (std::is_same_v<T, sql::Grant>) grant(d);
      },
      ddl);
  // Removes grants to users that no longer exist (PUBLIC is kept) and grants on objects that match
  // no table, sequence or routine. A routine matches by exact path or as a prefix "owner.name.",
  // so a grant on a package stays while any routine under it remains. This runs after every kind
  // of DROP.
  if (std::holds_alternative<sql::Drop>(ddl)) {
    // Privileges on objects that are gone, and those of users that are gone.
    execSql(db_,
            "DELETE FROM velaris_privileges WHERE (grantee <> 'PUBLIC' AND grantee NOT IN (SELECT name FROM "
            "velaris_users)) OR NOT (EXISTS (SELECT 1 FROM velaris_tables t WHERE t.owner = velaris_privileges.owner "
            "AND t.name = velaris_privileges.name) OR EXISTS (SELECT 1 FROM velaris_sequences q WHERE q.owner = "
            "velaris_privileges.owner AND q.name = velaris_privileges.name) OR EXISTS (SELECT 1 FROM velaris_routines "
            "r WHERE r.path = velaris_privileges.owner || '.' || velaris_privileges.name OR substr(r.path, 1, "
            "length(velaris_privileges.owner) + length(velaris_privileges.name) + 2) = velaris_privileges.owner || "
            "'.' || velaris_privileges.name || '.'))");
  }
  // Bumping before load lets version_ read the new number back from velaris_meta.
  bumpVersion();
  load();
}

// The duplicate check runs before the password check, so an existing name reports ORA-01920 even
// when the password is empty.
void EngineCatalog::createUser(const std::string& name, const std::string& password) {
  {
    Stmt s(db_, "SELECT 1 FROM velaris_users WHERE name = ?");
    s.bind(1, name);
    if (s.step()) ora(1920, "user name '" + name + "' conflicts with another user or role name");
  }
  if (password.empty()) throw Error(988, "ORA-00988: missing or invalid password(s)");
  // The new user_id is one more than the highest, but at least 100. With only SYS (0), max(1, 100)
  // makes the first user 100 and the next one 101.
  Stmt s(db_,
         "INSERT INTO velaris_users SELECT ?, max(max(user_id) + 1, 100), ?, datetime('now', 'localtime') "
         "FROM velaris_users");
  s.bind(1, name).bind(2, hashPassword(password)).run();
  // The first user of a database is its administrator.
  Stmt a(db_, "INSERT OR IGNORE INTO velaris_meta VALUES('administrator', ?)");
  a.bind(1, name).run();
}

// Builds the whole CREATE TABLE text first and then runs it, followed by the catalog rows. A
// duplicate column or an unknown constraint column therefore throws before any SQL runs.
void EngineCatalog::createTable(const sql::CreateTable& t) {
  requireUser(t.owner);
  requireFreeName(t.owner, t.name);
  if (t.columns.empty()) throw Error(0, "a table needs at least one column");
  // Primary key columns are marked NOT NULL both in SQLite and in the dictionary's nullable flag,
  // because SQLite by itself accepts NULL in a primary key of an ordinary table.
  std::set<std::string> keyColumns;
  for (const auto& c : t.constraints)
    if (c.kind == sql::ConstraintDef::Kind::PrimaryKey) keyColumns.insert(c.columns.begin(), c.columns.end());
  std::set<std::string> names;
  std::string ddl = "CREATE TABLE " + quoteId(physicalName(t.owner, t.name)) + " (";
  for (size_t i = 0; i < t.columns.size(); ++i) {
    const sql::ColumnDef& c = t.columns[i];
    // The names set catches a repeated column name; the comparison is the exact, case-sensitive
    // string.
    if (!names.insert(c.info.name).second) ora(957, "duplicate column name");
    ddl += (i ? ", " : "") + quoteId(c.info.name) + " " + physicalType(c.info);
    if (!c.info.nullable || keyColumns.count(c.info.name)) ddl += " NOT NULL";
    // The default is wrapped in the column's store function, so a default value gets the same
    // conversion and checks as an inserted one.
    if (c.defaultExpr) ddl += " DEFAULT (" + storeExpression(*c.defaultExpr, c.info, t.owner, t.name) + ")";
  }
  for (const auto& k : t.constraints) {
    // Every column named by a constraint must be a column of this table.
    for (const auto& col : k.columns)
      if (!names.count(col)) ora(904, "\"" + col + "\": invalid identifier");
    std::string cols;
    for (size_t i = 0; i < k.columns.size(); ++i) cols += (i ? ", " : "") + quoteId(k.columns[i]);
    ddl += ", CONSTRAINT " + quoteId(k.name) +
           (k.kind == sql::ConstraintDef::Kind::PrimaryKey ? " PRIMARY KEY (" : " UNIQUE (") + cols + ")";
  }
  ddl += ")";
  execSql(db_, ddl);
  Stmt tr(db_, "INSERT INTO velaris_tables VALUES(?, ?, 0)");
  tr.bind(1, t.owner).bind(2, t.name).run();
  Stmt cr(db_, "INSERT INTO velaris_columns VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  int id = 0;
  for (const auto& cd : t.columns) {
    const sql::ColumnInfo& c = cd.info;
    cr.reset();
    // Writes the dictionary form of each column. For example, NUMBER(10,2) gives precision 10 and
    // scale 2, NUMBER(5) gives 5 and 0, NUMBER gives NULL and NULL, and INTEGER is shown as NUMBER
    // with NULL precision and scale 0.
    cr.bind(1, t.owner).bind(2, t.name).bind(3, c.name).bind(4, ++id).bind(5, dictionaryType(c));
    cr.bind(6, dictionaryLength(c));
    if (c.type == "NUMBER" && c.precision >= 0) cr.bind(7, c.precision); else cr.bindNull(7);
    if (c.type == "INTEGER") cr.bind(8, 0);
    else if (c.type == "NUMBER" && c.precision >= 0) cr.bind(8, c.scale < 0 ? 0 : c.scale);
    else cr.bindNull(8);
    // The flag is "N" for a NOT NULL column and for a primary key column, and "Y" otherwise.
    cr.bind(9, std::string(!c.nullable || keyColumns.count(c.name) ? "N" : "Y"));
    if (c.type == "VARCHAR2" || c.type == "CHAR") cr.bind(10, c.length); else cr.bindNull(10);
    cr.run();
  }
  Stmt kr(db_, "INSERT INTO velaris_constraints VALUES(?, ?, ?, ?, ?)");
  for (const auto& k : t.constraints) {
    kr.reset();
    kr.bind(1, t.owner).bind(2, k.name).bind(3, t.name);
    kr.bind(4, std::string(k.kind == sql::ConstraintDef::Kind::PrimaryKey ? "P" : "U"));
    kr.bind(5, joinColumns(k.columns));
    // The constraints table's primary key is (owner, name) across all of the owner's tables, so
    // reusing a name from another table makes this insert fail. Any failure of the insert is
    // reported as ORA-02264.
    try {
      kr.run();
    } catch (const Error&) {
      ora(2264, "name already used by an existing constraint");
    }
  }
}

// The target must be a table, not a view. The index name is checked only against velaris_indexes,
// not against the tables and sequences that requireFreeName covers.
void EngineCatalog::createIndex(const sql::CreateIndex& i) {
  requireUser(i.owner);
  const sql::TableInfo* t = findTable(i.tableOwner, i.table);
  if (!t || t->isView) ora(942, "table or view does not exist");
  {
    Stmt s(db_, "SELECT 1 FROM velaris_indexes WHERE owner = ? AND name = ?");
    s.bind(1, i.owner).bind(2, i.name);
    if (s.step()) ora(955, "name is already used by an existing object");
  }
  std::string cols;
  for (size_t k = 0; k < i.columns.size(); ++k) {
    // An expression key (function-based index) is SQLite text already checked by the translator.
    if (k < i.isExpression.size() && i.isExpression[k]) {
      cols += (k ? ", " : "") + i.columns[k];
      continue;
    }
    bool known = std::any_of(t->columns.begin(), t->columns.end(), [&](auto& c) { return c.name == i.columns[k]; });
    if (!known) ora(904, "\"" + i.columns[k] + "\": invalid identifier");
    cols += (k ? ", " : "") + quoteId(i.columns[k]);
  }
  // A function-based index also carries, after its keys, the columns its expressions read. SQLite then
  // finds the rows of a statement that needs only their addresses (an UPDATE or DELETE by the expression)
  // through this index as well: without statistics it would rather read a narrower index that covers those
  // columns (here the unique key on the plain column) and test the expression on every entry of its
  // prefix. Trailing columns change nothing else for a non-unique index; a unique one keeps its keys alone.
  if (!i.unique)
    for (const std::string& c : i.expressionColumns)
      if (std::find(i.columns.begin(), i.columns.end(), c) == i.columns.end()) cols += ", " + quoteId(c);
  // Names the SQLite index "index:" followed by the physical name, the same text drop() rebuilds
  // for DROP INDEX.
  execSql(db_, std::string("CREATE ") + (i.unique ? "UNIQUE " : "") + "INDEX " +
                   quoteId("index:" + physicalName(i.owner, i.name)) + " ON " +
                   quoteId(physicalName(i.tableOwner, i.table)) + " (" + cols + ")");
  // The catalog row stores the keys as written, expression text included, without the extra
  // columns appended above for a function-based index.
  Stmt s(db_, "INSERT INTO velaris_indexes VALUES(?, ?, ?, ?, ?, ?)");
  s.bind(1, i.owner).bind(2, i.name).bind(3, i.tableOwner).bind(4, i.table).bind(5, i.unique ? 1 : 0);
  s.bind(6, joinColumns(i.columns)).run();
}

// next_value starts at START WITH. The owner must exist and the name must be free, and a zero
// increment is refused before anything is written.
void EngineCatalog::createSequence(const sql::CreateSequence& q) {
  requireUser(q.owner);
  requireFreeName(q.owner, q.name);
  if (q.incrementBy == 0) ora(4002, "INCREMENT must be a non-zero integer");
  Stmt s(db_, "INSERT INTO velaris_sequences VALUES(?, ?, ?, ?)");
  s.bind(1, q.owner).bind(2, q.name).bind(3, static_cast<std::int64_t>(q.startWith));
  s.bind(4, static_cast<std::int64_t>(q.incrementBy)).run();
}

void EngineCatalog::createRoutine(const sql::CreateRoutine& r) {
  if (!isKnownBuiltin(r.builtin)) throw Error(0, "unknown built-in routine '" + r.builtin + "'");
  // The owner is the path up to its first dot; a path with no dot makes the whole path the owner.
  std::string owner = r.path.substr(0, r.path.find('.'));
  requireUser(owner);
  Stmt e(db_, "SELECT 1 FROM velaris_routines WHERE path = ?");
  e.bind(1, r.path);
  bool found = e.step();
  e.reset();  // no statement may stay active while the schema changes
  // OR REPLACE deletes the old row and inserts the new one; without it, an existing path gives
  // ORA-00955.
  if (found) {
    if (!r.orReplace) ora(955, "name is already used by an existing object");
    Stmt d(db_, "DELETE FROM velaris_routines WHERE path = ?");
    d.bind(1, r.path).run();
  }
  Stmt s(db_, "INSERT INTO velaris_routines VALUES(?, ?, ?)");
  s.bind(1, r.path).bind(2, r.isFunction ? 1 : 0).bind(3, r.builtin).run();
}

// An Oracle row trigger that assigns :new columns becomes one SQLite AFTER trigger per event that updates
// the row it fired for. It fires only while its catalog row says enabled (ALTER TRIGGER changes that row,
// inside the transaction) and only outside the body of a trigger (ora_trigger_idle), so that its own
// UPDATE does not fire the table's triggers again: in Oracle, assigning :new fires nothing.
void EngineCatalog::createTrigger(const sql::CreateTrigger& t) {
  // The table must be a table, not a view. An existing trigger of the same name is dropped
  // entirely (its SQLite triggers and its row) when OR REPLACE is given.
  requireUser(t.owner);
  const sql::TableInfo* table = findTable(t.tableOwner, t.table);
  if (!table || table->isView) ora(942, "table or view does not exist");
  {
    Stmt e(db_, "SELECT 1 FROM velaris_triggers WHERE owner = ? AND name = ?");
    e.bind(1, t.owner).bind(2, t.name);
    bool found = e.step();
    e.reset();  // no statement may stay active while the schema changes (DROP TRIGGER below)
    if (found) {
      if (!t.orReplace) ora(4081, "trigger '" + t.name + "' already exists");
      dropTrigger(t.owner, t.name);
    }
  }
  // Joins the events with " OR " in the fixed order INSERT, UPDATE, DELETE, so a trigger on insert
  // and delete records "INSERT OR DELETE", which DBA_TRIGGERS shows as TRIGGERING_EVENT.
  std::string events;
  auto addEvent = [&](bool on, const char* name) {
    if (on) events += (events.empty() ? "" : " OR ") + std::string(name);
  };
  addEvent(t.onInsert, "INSERT");
  addEvent(t.onUpdate, "UPDATE");
  addEvent(t.onDelete, "DELETE");
  // A trigger with no assignments creates no SQLite trigger; only its catalog row exists.
  if (!t.assignments.empty()) {
    std::string set;
    for (size_t i = 0; i < t.assignments.size(); ++i) {
      const auto& a = t.assignments[i];
      bool known = std::any_of(table->columns.begin(), table->columns.end(), [&](auto& c) { return c.name == a.column; });
      if (!known) ora(904, "\"NEW\".\"" + a.column + "\": invalid identifier");
      // Each assignment becomes "column = expression", with the expression already in SQLite form.
      // An unknown column gives ORA-00904 with the NEW prefix.
      set += (i ? ", " : "") + quoteId(a.column) + " = " + a.sqliteExpr;
    }
    std::string tableName = quoteId(physicalName(t.tableOwner, t.table));
    auto make = [&](const char* event) {
      // Names the SQLite trigger "trigger:", the physical name, ":" and the event, the same
      // pattern dropTrigger rebuilds. The enabled flag is read when the trigger fires, so
      // alterTrigger takes effect without recreating it.
      execSql(db_, "CREATE TRIGGER " + quoteId("trigger:" + physicalName(t.owner, t.name) + ":" + event) + " AFTER " +
                       event + " ON " + tableName + " FOR EACH ROW WHEN ora_trigger_idle() AND " +
                       "(SELECT enabled FROM velaris_triggers WHERE owner = " + quoteText(t.owner) +
                       " AND name = " + quoteText(t.name) + ") = 1 BEGIN SELECT ora_trigger_enter(); UPDATE " +
                       tableName + " SET " + set + " WHERE rowid = NEW.rowid; SELECT ora_trigger_leave(); END");
    };
    if (t.onInsert) make("INSERT");
    if (t.onUpdate) make("UPDATE");
    // :new has no row on DELETE: a delete event is recorded but has nothing to assign.
  }
  // A new trigger starts enabled (the last value is 1).
  Stmt s(db_, "INSERT INTO velaris_triggers VALUES(?, ?, ?, ?, ?, 1)");
  s.bind(1, t.owner).bind(2, t.name).bind(3, t.tableOwner).bind(4, t.table).bind(5, events).run();
}

void EngineCatalog::alterTrigger(const sql::AlterTrigger& a) {
  // An UPDATE counts every row it matches, even when the value is unchanged, so sqlite3_changes is
  // zero only when no such trigger exists.
  Stmt s(db_, "UPDATE velaris_triggers SET enabled = ? WHERE owner = ? AND name = ?");
  s.bind(1, a.enable ? 1 : 0).bind(2, a.owner).bind(3, a.name).run();
  if (sqlite3_changes(db_) == 0) ora(4080, "trigger '" + a.owner + "." + a.name + "' does not exist");
}

void EngineCatalog::dropTrigger(const std::string& owner, const std::string& name) {
  // A trigger may have no SQLite trigger, one or two of them, so both names are dropped with IF
  // EXISTS. The catalog row is deleted without checking that it existed.
  for (const char* event : {"INSERT", "UPDATE"})
    execSql(db_, "DROP TRIGGER IF EXISTS " + quoteId("trigger:" + physicalName(owner, name) + ":" + event));
  Stmt d(db_, "DELETE FROM velaris_triggers WHERE owner = ? AND name = ?");
  d.bind(1, owner).bind(2, name).run();
}

// Reads the table's triggers into a vector first, so the reading statement has ended before
// dropTrigger runs DROP TRIGGER. Index rows are removed by table, including indexes on it that
// other users own.
void EngineCatalog::dropTable(const std::string& owner, const std::string& name) {
  std::vector<std::pair<std::string, std::string>> triggers;
  {
    Stmt s(db_, "SELECT owner, name FROM velaris_triggers WHERE table_owner = ? AND table_name = ?");
    s.bind(1, owner).bind(2, name);
    while (s.step()) triggers.emplace_back(s.text(0), s.text(1));
  }
  for (auto& [o, n] : triggers) dropTrigger(o, n);
  execSql(db_, "DROP TABLE " + quoteId(physicalName(owner, name)));  // its indexes go with it
  for (const char* sqlText : {"DELETE FROM velaris_tables WHERE owner = ?1 AND name = ?2",
                              "DELETE FROM velaris_columns WHERE owner = ?1 AND table_name = ?2",
                              "DELETE FROM velaris_constraints WHERE owner = ?1 AND table_name = ?2",
                              "DELETE FROM velaris_indexes WHERE table_owner = ?1 AND table_name = ?2"}) {
    Stmt s(db_, sqlText);
    s.bind(1, owner).bind(2, name).run();
  }
}

void EngineCatalog::drop(const sql::Drop& d) {
  using K = sql::Drop::Kind;
  // Runs the given DELETE with owner and name, and throws the given error when no row matched.
  auto deleteRow = [&](const char* sqlText, int code, const std::string& message) {
    Stmt s(db_, sqlText);
    s.bind(1, d.owner).bind(2, d.name).run();
    if (sqlite3_changes(db_) == 0) ora(code, message);
  };
  switch (d.kind) {
    case K::Table: {
      const sql::TableInfo* t = findTable(d.owner, d.name);
      // A view, or any table of SYS, reports ORA-00942 instead of being dropped.
      if (!t || t->isView || d.owner == "SYS") ora(942, "table or view does not exist");
      dropTable(d.owner, d.name);
      break;
    }
    case K::Index: {
      Stmt s(db_, "SELECT 1 FROM velaris_indexes WHERE owner = ? AND name = ?");
      s.bind(1, d.owner).bind(2, d.name);
      bool found = s.step();
      s.reset();  // DROP INDEX fails while a statement of the connection is active
      if (!found) ora(1418, "specified index does not exist");
      // DROP INDEX runs before the catalog row is deleted; the row was just found, so the later
      // check reports the same error only if it has gone.
      execSql(db_, "DROP INDEX " + quoteId("index:" + physicalName(d.owner, d.name)));
      deleteRow("DELETE FROM velaris_indexes WHERE owner = ?1 AND name = ?2", 1418, "specified index does not exist");
      break;
    }
    case K::Sequence:
      // A sequence exists only as its catalog row, so deleting that row is the whole drop.
      deleteRow("DELETE FROM velaris_sequences WHERE owner = ?1 AND name = ?2", 2289, "sequence does not exist");
      break;
    case K::Trigger: {
      Stmt s(db_, "SELECT 1 FROM velaris_triggers WHERE owner = ? AND name = ?");
      s.bind(1, d.owner).bind(2, d.name);
      bool found = s.step();
      s.reset();
      if (!found) ora(4080, "trigger '" + d.owner + "." + d.name + "' does not exist");
      dropTrigger(d.owner, d.name);
      break;
    }
    case K::Routine: {
      // With an empty owner the name alone is the path. The LIKE pattern also deletes every
      // routine under the path, so dropping a package removes all of its routines.
      std::string path = d.owner.empty() ? d.name : d.owner + "." + d.name;
      Stmt s(db_, "DELETE FROM velaris_routines WHERE path = ? OR path LIKE ? || '.%'");
      s.bind(1, path).bind(2, path).run();
      if (sqlite3_changes(db_) == 0) ora(4043, "object " + path + " does not exist");
      break;
    }
    case K::User: {
      std::string user = d.name;
      // SYS and the administrator cannot be dropped. The owned objects that require CASCADE are
      // tables, sequences, routines and triggers.
      if (user == "SYS" || user == admin_) ora(1031, "insufficient privileges");
      requireUser(user);
      std::vector<std::string> tables;
      {
        Stmt s(db_, "SELECT name FROM velaris_tables WHERE owner = ?");
        s.bind(1, user);
        while (s.step()) tables.push_back(s.text(0));
      }
      Stmt objects(db_,
                   "SELECT 1 FROM velaris_sequences WHERE owner = ?1 UNION ALL "
                   "SELECT 1 FROM velaris_routines WHERE path LIKE ?1 || '.%' UNION ALL "
                   "SELECT 1 FROM velaris_triggers WHERE owner = ?1");
      objects.bind(1, user);
      bool owns = !tables.empty() || objects.step();
      // Resets the statement so no reading statement is active while the drops below change the
      // schema.
      objects.reset();
      if (owns && !d.cascade)
        ora(1922, "CASCADE must be specified to drop '" + user + "'");
      // Drops tables first (dropTable also removes the triggers on them), then the triggers the
      // user owns on other users' tables, then the remaining catalog rows and finally the user
      // row.
      for (const auto& t : tables) dropTable(user, t);
      std::vector<std::string> triggers;
      {
        Stmt s(db_, "SELECT name FROM velaris_triggers WHERE owner = ?");
        s.bind(1, user);
        while (s.step()) triggers.push_back(s.text(0));
      }
      for (const auto& t : triggers) dropTrigger(user, t);
      for (const char* sqlText : {"DELETE FROM velaris_sequences WHERE owner = ?1",
                                  "DELETE FROM velaris_routines WHERE path LIKE ?1 || '.%'",
                                  "DELETE FROM velaris_indexes WHERE owner = ?1",
                                  "DELETE FROM velaris_users WHERE name = ?1"}) {
        Stmt s(db_, sqlText);
        s.bind(1, user).run();
      }
      break;
    }
  }
}

// ------------------------------------------------------------------------------------------ privileges

bool EngineCatalog::hasPrivilegeTable() const {
  // Looks in sqlite_master; upgrade() treats a database without this table as one made before
  // privileges existed.
  Stmt s(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'velaris_privileges'");
  return s.step();
}

// Returns false when the privilege table already exists. Otherwise it creates the table and
// ALL_TAB_PRIVS, and makes the non-SYS user with the lowest user_id the administrator unless one
// is already recorded. It then opens existing objects to PUBLIC and bumps the version, but leaves
// reloading the maps to load().
bool EngineCatalog::upgrade() {
  if (hasPrivilegeTable()) return false;
  execSql(db_, kPrivilegesTable);
  addSysView(db_, tabPrivsView().name, tabPrivsView().select, tabPrivsView().columns);
  execSql(db_,
          "INSERT OR IGNORE INTO velaris_meta SELECT 'administrator', name FROM velaris_users WHERE name <> 'SYS' "
          "ORDER BY user_id LIMIT 1");
  // Before privileges every user could use every object: the objects that exist keep that (granted to PUBLIC
  // by their owners), so an installation keeps working; the administrator revokes what should be closed.
  // Objects made from now on are their owners' alone until granted.
  execSql(db_,
          "INSERT OR IGNORE INTO velaris_privileges SELECT t.owner, t.name, 'PUBLIC', p.privilege, t.owner FROM "
          "velaris_tables t, (SELECT 'SELECT' AS privilege UNION ALL SELECT 'INSERT' UNION ALL SELECT 'UPDATE' "
          "UNION ALL SELECT 'DELETE') p WHERE t.owner <> 'SYS' AND (t.is_view = 0 OR p.privilege = 'SELECT')");
  execSql(db_,
          "INSERT OR IGNORE INTO velaris_privileges SELECT owner, name, 'PUBLIC', 'SELECT', owner FROM "
          "velaris_sequences WHERE owner <> 'SYS'");
  // Grants EXECUTE on the first name after the owner: the path A.PKG.PROC gives o = A and r =
  // PKG.PROC, and the grant is on (A, PKG). OR IGNORE folds a package's several routines into one
  // row, and paths with no dot are skipped.
  execSql(db_,
          "INSERT OR IGNORE INTO velaris_privileges SELECT o, CASE WHEN instr(r, '.') > 0 THEN substr(r, 1, "
          "instr(r, '.') - 1) ELSE r END, 'PUBLIC', 'EXECUTE', o FROM (SELECT substr(path, 1, instr(path, '.') - 1) "
          "AS o, substr(path, instr(path, '.') + 1) AS r FROM velaris_routines WHERE instr(path, '.') > 0) "
          "WHERE o <> 'SYS'");
  bumpVersion();
  return true;
}

// The owner and the administrator get every bit. Otherwise a SYS view gives SELECT, and the grants
// to the user and to PUBLIC are ORed together: SELECT to PUBLIC plus UPDATE to SCOTT gives SCOTT
// both. The result comes from the maps as of the last load().
unsigned EngineCatalog::privileges(const std::string& user, const std::string& owner, const std::string& name) const {
  if (user == owner || isAdministrator(user)) return kAllPrivileges;
  unsigned have = 0;
  if (owner == "SYS") {
    // The dictionary views and DUAL are everybody's.
    const sql::TableInfo* t = findTable(owner, name);
    if (t && t->isView) have |= sql::kSelect;
  }
  auto it = privileges_.find({owner, name});
  if (it != privileges_.end()) {
    for (const std::string& grantee : {user, std::string("PUBLIC")}) {
      auto g = it->second.find(grantee);
      if (g != it->second.end()) have |= g->second;
    }
  }
  return have;
}

// Every object the translation uses must have its required bit. A user with no privilege at all on
// an object gets the same error as a missing object of that kind; a user with some other privilege
// gets ORA-01031. Data definition is then checked by authorizeDdl.
void EngineCatalog::authorize(const std::string& user, const sql::Translation& t) const {
  if (isAdministrator(user)) return;
  for (const sql::ObjectUse& u : t.uses) {
    const unsigned have = privileges(user, u.owner, u.name);
    if (have & u.privilege) continue;
    if (have == 0) {
      switch (u.kind) {
        case sql::ObjectUse::Kind::Table: ora(942, "table or view does not exist");
        case sql::ObjectUse::Kind::Sequence: ora(2289, "sequence does not exist");
        case sql::ObjectUse::Kind::Routine:
          // A routine used in PL/SQL gives PLS-00201 inside ORA-06550, and one used in SQL gives
          // ORA-00904. ora never returns, so no case falls through to the next.
          if (u.plsql) ora(6550, "PLS-00201: identifier '" + u.path + "' must be declared");
          ora(904, "\"" + u.path + "\": invalid identifier");
      }
    }
    ora(1031, "insufficient privileges");
  }
  if (const auto* ddl = std::get_if<sql::Ddl>(&t.body)) authorizeDdl(user, *ddl);
}

// Splits the physical name at its first dot into owner and table, so "SCOTT.EMP" is checked as
// (SCOTT, EMP). A name without a dot is not checked.
void EngineCatalog::authorizeDelete(const std::string& user, const std::string& physicalTable) const {
  const std::size_t dot = physicalTable.find('.');
  if (dot == std::string::npos) return;
  const unsigned have = privileges(user, physicalTable.substr(0, dot), physicalTable.substr(dot + 1));
  if (have & sql::kDelete) return;
  if (have == 0) ora(942, "table or view does not exist");
  ora(1031, "insufficient privileges");
}

// Data definition: in the user's own schema, or by the administrator; GRANT and REVOKE by the object's
// owner or the administrator.
void EngineCatalog::authorizeDdl(const std::string& user, const sql::Ddl& ddl) const {
  // Only the administrator may create or drop users. CREATE INDEX and CREATE TRIGGER need the user
  // to own both the new object and the table. A GRANT by someone other than the owner gives
  // ORA-00942 when the user has no privilege on the object, and ORA-01031 otherwise.
  if (isAdministrator(user)) return;
  auto own = [&](const std::string& owner) {
    if (owner != user) ora(1031, "insufficient privileges");
  };
  std::visit(
      [&](const auto& d) {
        using T = std::decay_t<decltype(d)>;
        if constexpr (std::is_same_v<T, sql::CreateTable> || std::is_same_v<T, sql::CreateSequence> ||
                      std::is_same_v<T, sql::AlterTrigger>) {
          own(d.owner);
        } else if constexpr (std::is_same_v<T, sql::CreateIndex> || std::is_same_v<T, sql::CreateTrigger>) {
          own(d.owner);
          own(d.tableOwner);
        } else if constexpr (std::is_same_v<T, sql::CreateUser>) {
          ora(1031, "insufficient privileges");
        } else if constexpr (std::is_same_v<T, sql::CreateRoutine>) {
          own(d.path.substr(0, d.path.find('.')));
        } else if constexpr (std::is_same_v<T, sql::Drop>) {
          if (d.kind == sql::Drop::Kind::User) ora(1031, "insufficient privileges");
          own(d.owner);
        } else if constexpr (std::is_same_v<T, sql::Grant>) {
          if (d.owner == user) return;
          if (privileges(user, d.owner, d.name) == 0) ora(942, "table or view does not exist");
          ora(1031, "insufficient privileges");
        }
      },
      ddl);
}

// Decides the kind in order: table, sequence, then routine. lower_bound finds the first routine
// path not below owner.name; it counts when it equals the path or starts with the path and a dot,
// as a routine of a package does.
void EngineCatalog::grant(const sql::Grant& g) {
  const std::string path = g.owner + "." + g.name;
  unsigned valid = 0;
  enum class Kind { Table, Sequence, Routine } kind = Kind::Table;
  if (findTable(g.owner, g.name)) {
    valid = sql::kSelect | sql::kInsert | sql::kUpdate | sql::kDelete;
  } else if (hasSequence(g.owner, g.name)) {
    kind = Kind::Sequence;
    valid = sql::kSelect;
  } else {
    auto it = routines_.lower_bound(path);
    if (it != routines_.end() && (it->first == path || it->first.rfind(path + ".", 0) == 0)) {
      kind = Kind::Routine;
      valid = sql::kExecute;
    }
  }
  if (valid == 0) ora(942, "table or view does not exist");
  // ALL takes every valid bit. Otherwise any requested bit outside the valid set gives that kind's
  // error; for example GRANT INSERT on a sequence gives ORA-02205.
  const unsigned wanted = g.all ? valid : g.privileges;
  if (wanted & ~valid) {
    if (kind == Kind::Sequence) ora(2205, "only SELECT and ALTER privilege are valid for sequences");
    if (kind == Kind::Routine) ora(2225, "only EXECUTE and DEBUG privileges are valid for procedures");
    ora(2224, "EXECUTE privilege not allowed for tables");
  }
  for (const std::string& grantee : g.grantees) {
    // Grants to the owner are skipped silently, for GRANT and REVOKE alike.
    if (grantee == g.owner) continue;  // the owner has every right already
    // Without ALL, each named privilege must have a row to delete, or ORA-01927 follows. With ALL,
    // missing rows are allowed as long as at least one was removed, so REVOKE ALL where only
    // SELECT was granted removes SELECT and succeeds.
    if (g.revoke) {
      int removed = 0;
      for (unsigned bit : {sql::kSelect, sql::kInsert, sql::kUpdate, sql::kDelete, sql::kExecute}) {
        if (!(wanted & bit)) continue;
        Stmt d(db_, "DELETE FROM velaris_privileges WHERE owner = ? AND name = ? AND grantee = ? AND privilege = ?");
        d.bind(1, g.owner).bind(2, g.name).bind(3, grantee).bind(4, std::string(privilegeName(bit))).run();
        const int n = sqlite3_changes(db_);
        if (n == 0 && !g.all) ora(1927, "cannot REVOKE privileges you did not grant");
        removed += n;
      }
      if (removed == 0) ora(1927, "cannot REVOKE privileges you did not grant");
    } else {
      for (unsigned bit : {sql::kSelect, sql::kInsert, sql::kUpdate, sql::kDelete, sql::kExecute}) {
        if (!(wanted & bit)) continue;
        // OR IGNORE makes granting the same privilege again no error. The grantor recorded is
        // schema_, not the object's owner.
        Stmt i(db_, "INSERT OR IGNORE INTO velaris_privileges VALUES(?, ?, ?, ?, ?)");
        i.bind(1, g.owner).bind(2, g.name).bind(3, grantee).bind(4, std::string(privilegeName(bit)));
        i.bind(5, schema_).run();
      }
    }
  }
}

}  // namespace db::embedded
