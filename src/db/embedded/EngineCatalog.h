// The embedded engine's catalog: users, tables and columns, constraints, indexes, sequences, routines and
// triggers, kept in tables of the database file itself (names without a dot, "velaris_..."; every user
// object is "OWNER.NAME", so they cannot clash) and mirrored in memory for the translator.
//
// Data definition runs here: each operation writes the SQLite objects and the catalog rows inside the
// caller's transaction and then reloads the mirror. Oracle's errors for existing or missing objects
// (ORA-00955, ORA-00942, ORA-01918, ORA-04080, ...) are thrown as db::Error.
//
// Privileges: the first user a database gets is its administrator (velaris-db's SYSTEM) and may do
// everything, as SYS may; every other user has every right on the objects of its own schema and the object
// privileges granted to it or to PUBLIC on others (velaris_privileges; GRANT and REVOKE). Everybody reads the
// dictionary views and DUAL. authorize() checks a translated statement for the logged-on user: an object it
// has no privilege on at all is one that does not exist for it (ORA-00942, ORA-02289, ...), one it has other
// privileges on gives ORA-01031; data definition outside the user's own schema is the administrator's.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "db/embedded/sql/Translator.h"

namespace db::embedded {

struct RoutineInfo {
  std::string path;     // OWNER.[PACKAGE.]NAME
  bool isFunction = true;
  std::string builtin;  // KEY_GENERATOR, LOG_PARAM_INIT, LOG_PARAM_USER, LARGE_RB_SWITCH
};

// The built-in routines a CREATE ... LANGUAGE BUILTIN may name.
bool isKnownBuiltin(const std::string& name);

// The physical SQLite name of a table, view or sequence: "OWNER.NAME".
inline std::string physicalName(const std::string& owner, const std::string& name) { return owner + "." + name; }

// Creates the catalog tables in an empty database (inside the caller's transaction).
void createCatalogSchema(sqlite3* db);

// A column's value as its store function makes it (the functions of Translator.h).
std::string storeExpression(const std::string& expr, const sql::ColumnInfo& c, const std::string& owner,
                            const std::string& table);

// Salted hash of a password (libsodium's crypto_pwhash_str, Argon2id). Passwords compare without regard
// to case, as Oracle's did before 11g: the stored password entries of the settings file hold them
// upper-cased.
std::string hashPassword(const std::string& password);
bool verifyPassword(const std::string& hash, const std::string& password);

class EngineCatalog : public sql::Catalog {
 public:
  explicit EngineCatalog(sqlite3* db) : db_(db) {}

  // Reads the whole catalog into memory.
  void load();
  // The catalog version stored in the file; changes with every data definition by any process.
  std::int64_t storedVersion() const;
  std::int64_t loadedVersion() const { return version_; }
  void setCurrentSchema(std::string schema) { schema_ = std::move(schema); }

  // sql::Catalog
  std::string currentSchema() const override { return schema_; }
  const sql::TableInfo* findTable(const std::string& owner, const std::string& name) const override;
  bool hasSequence(const std::string& owner, const std::string& name) const override;
  bool hasRoutine(const std::string& path) const override;
  bool hasUser(const std::string& name) const override;

  const RoutineInfo* routine(const std::string& path) const;

  // The administrator (the database's first user) or SYS.
  bool isAdministrator(const std::string& user) const { return user == "SYS" || (!admin_.empty() && user == admin_); }
  // The privileges (sql::Privilege bits) `user` has on the object OWNER.NAME (a table, view, sequence,
  // routine or package).
  unsigned privileges(const std::string& user, const std::string& owner, const std::string& name) const;
  // Throws Oracle's error when `user` may not run the translated statement (see above).
  void authorize(const std::string& user, const sql::Translation& t) const;
  // The same for deleting a row of the physical table OWNER.NAME.
  void authorizeDelete(const std::string& user, const std::string& physicalTable) const;
  // A database made before privileges existed gets their table, view and administrator (inside the caller's
  // transaction); false when it had them already.
  bool hasPrivilegeTable() const;
  bool upgrade();
  // The name ("OWNER.NAME") of the primary key, unique constraint or unique index of a physical table
  // over exactly these columns; empty when there is none.
  std::string uniqueConstraintName(const std::string& physicalTable, std::vector<std::string> columns) const;

  // The one numeric primary-key column of a table ("" when its key is not one NUMBER/INTEGER column).
  std::string primaryKeyColumn(const std::string& owner, const std::string& table) const;

  // Data definition (inside the caller's transaction; the mirror is reloaded).
  void apply(const sql::Ddl& ddl);
  void createUser(const std::string& name, const std::string& password);
  void createTable(const sql::CreateTable& t);
  // Checks a logon; throws ORA-01017 when the user or the password is wrong.
  void checkLogon(const std::string& user, const std::string& password) const;

 private:
  void bumpVersion();
  void createIndex(const sql::CreateIndex& i);
  void createSequence(const sql::CreateSequence& s);
  void createRoutine(const sql::CreateRoutine& r);
  void createTrigger(const sql::CreateTrigger& t);
  void alterTrigger(const sql::AlterTrigger& a);
  void drop(const sql::Drop& d);
  void grant(const sql::Grant& g);
  void authorizeDdl(const std::string& user, const sql::Ddl& ddl) const;
  void dropPrivileges(const std::string& owner, const std::string& name);
  void dropTable(const std::string& owner, const std::string& name);
  void dropTrigger(const std::string& owner, const std::string& name);
  void requireUser(const std::string& owner) const;
  void requireFreeName(const std::string& owner, const std::string& name) const;

  sqlite3* db_;
  std::string schema_;
  std::int64_t version_ = -1;
  std::map<std::pair<std::string, std::string>, sql::TableInfo> tables_;
  std::set<std::pair<std::string, std::string>> sequences_;
  std::map<std::string, RoutineInfo> routines_;
  std::set<std::string> users_;
  std::string admin_;
  // Granted privileges by object (OWNER, NAME), then by grantee (a user or PUBLIC).
  std::map<std::pair<std::string, std::string>, std::map<std::string, unsigned>> privileges_;
  struct UniqueKey {
    std::string name;  // OWNER.NAME
    std::vector<std::string> columns;
  };
  std::map<std::string, std::vector<UniqueKey>> uniqueKeys_;  // by physical table
  std::map<std::string, std::string> numericKeys_;            // physical table -> its numeric key column
};

// The SYS objects of a new database: DUAL, the dictionary views and the tables of the built-in routines
// (SYS.VELARIS_KEYGEN; SYS.VELARIS_RB_SEGMENTS, empty: the schema script inserts the segments it has).
void createSysObjects(EngineCatalog& catalog, sqlite3* db);

}  // namespace db::embedded
