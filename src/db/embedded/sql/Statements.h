// Readers of the statement kinds that are not plain SQL: PL/SQL blocks and data definition.
//
// Internal to the translator: translate() dispatches on the first word and hands the parser (positioned
// at that word) and the writer to these. Errors as in Translator.h.
#pragma once

#include <string_view>

#include "db/embedded/sql/Parser.h"
#include "db/embedded/sql/SqliteWriter.h"
#include "db/embedded/sql/Translator.h"

namespace db::embedded::sql {

// BEGIN stmt; ... END;
Block translateBlock(Parser& parser, SqliteWriter& writer);

// CREATE ..., ALTER TRIGGER ..., DROP ...; source is the statement's text (passwords keep their case).
Ddl translateDdl(Parser& parser, SqliteWriter& writer, const Catalog& catalog, std::string_view source);

// GRANT ... ON ... TO ... and REVOKE ... ON ... FROM ... (object privileges).
Ddl translateGrant(Parser& parser, const Catalog& catalog);

}  // namespace db::embedded::sql
