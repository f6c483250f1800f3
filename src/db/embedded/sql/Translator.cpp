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
  // A leading "(" also starts a query, so a parenthesised query is parsed by the same path as
  // SELECT and WITH.
  if (first.isWord("SELECT") || first.isWord("WITH") || first.isSymbol("(")) {
    auto q = p.parseQuery();
    // Each statement kind checks for the statement end after parsing, so leftover tokens raise an
    // error instead of being dropped silently.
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
  } else if (first.isWord("GRANT") || first.isWord("REVOKE")) {
    result.body = translateGrant(p, catalog);
  } else {
    // COMMIT and ROLLBACK also end up here; callers detect them first with transactionControl().
    throw Error(900, "ORA-00900: invalid SQL statement");
  }
  // The objects recorded while the body was written are moved into the result, along with the
  // privileges they need.
  result.uses = w.takeUses();
  return result;
}

std::optional<TransactionControl> transactionControl(std::string_view oracleSql) {
  const std::vector<Token> t = tokenize(oracleSql);
  // n counts every token except the final End token.
  std::size_t n = t.size() - 1;  // without End
  if (n > 0 && (t[n - 1].isSymbol(";") || t[n - 1].isSymbol("/"))) --n;
  // Example: "ROLLBACK WORK;" gives ROLLBACK, WORK, ";", End. n starts at 3, drops to 2 without
  // ";", then to 1 without WORK.
  if (n == 2 && t[1].isWord("WORK")) --n;
  // Text such as "COMMIT FORCE" still has two tokens at this point and gives nullopt.
  if (n != 1) return std::nullopt;
  if (t[0].isWord("COMMIT")) return TransactionControl::Commit;
  if (t[0].isWord("ROLLBACK")) return TransactionControl::Rollback;
  return std::nullopt;
}

}  // namespace db::embedded::sql
