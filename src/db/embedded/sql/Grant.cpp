// GRANT and REVOKE of object privileges: the statement read into a Grant (see Statements.h). Whether the
// object exists, what kind it is and whether the user may grant on it is settled when the statement runs
// and when it is prepared (EngineCatalog).
#include <cstdio>

#include "db/Error.h"
#include "db/embedded/sql/Statements.h"

namespace db::embedded::sql {

namespace {

[[noreturn]] void oraError(int code, const std::string& text) {
  char num[16];
  std::snprintf(num, sizeof num, "ORA-%05d: ", code);
  throw Error(code, num + text);
}

// The privilege a word names, 0 for none of the object privileges.
unsigned privilegeOf(const Token& t) {
  if (t.kind != TokenKind::Word) return 0;
  if (t.text == "SELECT") return kSelect;
  if (t.text == "INSERT") return kInsert;
  if (t.text == "UPDATE") return kUpdate;
  if (t.text == "DELETE") return kDelete;
  if (t.text == "EXECUTE") return kExecute;
  return 0;
}

}  // namespace

Ddl translateGrant(Parser& p, const Catalog& catalog) {
  Grant g;
  g.revoke = p.acceptWord("REVOKE");
  if (!g.revoke) p.expectWord("GRANT");
  if (p.acceptWord("ALL")) {
    p.acceptWord("PRIVILEGES");
    g.all = true;
  } else {
    do {
      const unsigned bit = privilegeOf(p.peek());
      if (bit == 0) {
        if (p.peek().kind == TokenKind::Word)
          p.unsupported("this privilege (only SELECT, INSERT, UPDATE, DELETE, EXECUTE and ALL on an object)");
        p.fail(990, "missing or invalid privilege");
      }
      p.next();
      if (p.peek().isSymbol("(")) p.unsupported("privileges on single columns");
      g.privileges |= bit;
    } while (p.acceptSymbol(","));
  }
  p.expectWord("ON");
  p.qualifiedName(g.owner, g.name);
  if (g.owner.empty()) g.owner = catalog.currentSchema();
  p.expectWord(g.revoke ? "FROM" : "TO");
  do {
    std::string grantee = p.acceptWord("PUBLIC") ? std::string("PUBLIC") : p.identifier("user");
    if (grantee != "PUBLIC" && !catalog.hasUser(grantee)) oraError(1917, "user or role '" + grantee + "' does not exist");
    if (grantee == catalog.currentSchema())
      oraError(1749, "you may not GRANT/REVOKE privileges to/from yourself");
    g.grantees.push_back(std::move(grantee));
  } while (p.acceptSymbol(","));
  if (!g.revoke && p.peek().isWord("WITH")) p.unsupported("WITH GRANT OPTION");
  p.expectStatementEnd();
  return g;
}

}  // namespace db::embedded::sql
