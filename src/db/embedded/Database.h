// Databases of the embedded engine on disk: where they live, which aliases exist, creating one.
//
// An alias is a database: the folder <dataDir>/<ALIAS>/ holding database.sqlite (SQLite, WAL mode). All
// schemas of an alias live in that one file, so a transaction across schemas is atomic. The data
// directory is always given (EmbeddedOptions::dataDir); the programs choose it at start-up
// (base::defaultDataDir when no option names one). This header does not include SQLite; tools (the console,
// the served-schema set-up) call it. Failures throw db::Error.
#pragma once

#include <string>
#include <vector>

#include "db/Session.h"
#include "db/embedded/sql/Translator.h"

namespace db::embedded {

inline constexpr const char* kDatabaseFileName = "database.sqlite";

// The folders under dataDir that hold a database, sorted, without duplicates (names as on disk).
std::vector<std::string> listAliases(const std::string& dataDir);

// The folder of an alias: an existing folder whose name matches without regard to case, else
// <dataDir>/<ALIAS upper-cased>.
std::string aliasFolder(const std::string& dataDir, const std::string& alias);

// Creates the database of an alias (folder and file) with its catalog, the SYS objects (DUAL, the
// dictionary views, the tables of the built-in routines) and a first user who owns a schema of that name.
// replace=false: an existing database is an error; true: it is removed first.
void createDatabase(const std::string& dataDir, const std::string& alias, const std::string& adminUser,
                    const std::string& adminPassword, bool replace = false);

// Runs parsed data definition on a connected session of the embedded engine (what a CREATE/ALTER/DROP
// statement does after translation): commits the session's work first, as Oracle's DDL does.
void applyDdl(Session& session, const sql::Ddl& ddl);

// How the engine runs a query or DML statement of the session: SQLite's query plan of its translation, one
// step a line ("SEARCH OMRA.KG000SS0 USING INDEX index:OMRA.KG000SS0_RTK (SIFRA000=? AND <expr>=?)").
// Tells whether a lookup uses an index or reads the whole table.
std::string queryPlan(Session& session, const std::string& text);

}  // namespace db::embedded
