// Script splitting (temporary: not yet implemented).
#include "db/Error.h"
#include "db/embedded/sql/Translator.h"

namespace db::embedded::sql {
std::vector<ScriptStatement> splitScript(std::string_view) { throw Error(0, "splitScript is not yet implemented"); }
}  // namespace db::embedded::sql
