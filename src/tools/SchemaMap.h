// Schema-name mapping for the database console: rewrites the schema prefix of qualified names in an SQL
// text ("omra.ka000hed" -> "OMRA2.ka000hed"), so that one installation script can create the objects of
// a second installation in the same database.
//
// The text is scanned token by token: string literals, quoted identifiers and comments are copied
// unchanged, and only an identifier that is directly followed by '.' and equals a mapped schema name
// (without regard to case) is replaced. A name that merely ends in the schema name (XOMRA.T) is left
// alone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velaris::tools {

struct SchemaMapping {
  std::string from;  // upper case
  std::string to;    // upper case
};

// Parses "FROM=TO" (blanks around the parts allowed, names upper-cased). Returns false when the text is
// not of that form or a name is not a plain identifier.
bool parseSchemaMapping(std::string_view text, SchemaMapping& out);

std::string mapSchemas(std::string_view sql, const std::vector<SchemaMapping>& mappings);

}  // namespace velaris::tools
