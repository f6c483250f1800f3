// Opening a database file of the embedded engine (internal): pragmas (WAL, synchronous FULL or NORMAL,
// busy timeout, case-sensitive LIKE, no recursive triggers) and the check that the file is a Velaris
// database. Failures throw db::Error with a plain message naming the file.
#pragma once

#include <sqlite3.h>

#include <string>

#include "db/Session.h"

namespace db::embedded {

sqlite3* openConnection(const std::string& file, const EmbeddedOptions& options, bool create);
void checkDatabase(sqlite3* db, const std::string& file);

}  // namespace db::embedded
