// translate(): the entry of the translator. Tokenizes, dispatches on the first word to the parser of that
// statement kind, and lets the writer produce the SQLite statements (contract in Translator.h).
#include "db/embedded/sql/Translator.h"

#include "db/Error.h"
#include "db/embedded/sql/Parser.h"
#include "db/embedded/sql/SqliteWriter.h"
#include "db/embedded/sql/Statements.h"
#include "db/embedded/sql/Token.h"

namespace db::embedded::sql {

Translation translate(std::string_view oracleSql, const Catalog& catalog) {
  const std::vector<Token> tokens = tokenize(oracleSql);
  Parser p(tokens);
  SqliteWriter w(catalog, tokens);
  const Token& first = tokens.front();
  Translation result;
  if (first.isWord("SELECT") || first.isWord("WITH") || first.isSymbol("(")) {
    auto q = p.parseQuery();
    p.expectStatementEnd();
    result.body = w.writeQuery(*q);
  } else if (first.isWord("INSERT")) {
    InsertStmt s = p.parseInsert();
    p.expectStatementEnd();
    result.body = w.writeInsert(s);
  } else if (first.isWord("UPDATE")) {
    UpdateStmt s = p.parseUpdate();
    p.expectStatementEnd();
    result.body = w.writeUpdate(s);
  } else if (first.isWord("DELETE")) {
    DeleteStmt s = p.parseDelete();
    p.expectStatementEnd();
    result.body = w.writeDelete(s);
  } else if (first.isWord("BEGIN") || first.isWord("DECLARE")) {
    result.body = translateBlock(p, w);
  } else if (first.isWord("CREATE") || first.isWord("ALTER") || first.isWord("DROP")) {
    result.body = translateDdl(p, w, catalog, oracleSql);
  } else {
    throw Error(900, "ORA-00900: invalid SQL statement");
  }
  return result;
}

}  // namespace db::embedded::sql
