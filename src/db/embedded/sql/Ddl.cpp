// Data definition (temporary: refused until the DDL reader lands).
#include "db/Error.h"
#include "db/embedded/sql/Statements.h"

namespace db::embedded::sql {
Ddl translateDdl(Parser& p, SqliteWriter&, const Catalog&, std::string_view) {
  p.unsupported("data definition (not yet implemented)");
}
}  // namespace db::embedded::sql
