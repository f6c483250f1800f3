// Anonymous PL/SQL blocks: BEGIN statement; ... END; as a list of steps the runtime runs in order.
//
// A step is an assignment to a bind variable (":n := expr", run as "SELECT expr"), a routine call run as
// "SELECT ora_call(...)", or an INSERT/UPDATE/DELETE (with RETURNING ... INTO). NULL; is no step.
// Declarations, control flow, exception handlers and SELECT ... INTO are refused by name.
#include <algorithm>

#include "db/Error.h"
#include "db/embedded/sql/Statements.h"

namespace db::embedded::sql {
namespace {

[[noreturn]] void plsSyntax(const Parser& p) {
  const Token& t = p.peek();
  std::string met = t.kind == TokenKind::End ? "end-of-file" : t.text;
  throw Error(6550, "ORA-06550: line " + std::to_string(t.line) + ": PLS-00103: Encountered the symbol \"" +
                        met + "\"");
}

void addBinds(std::vector<std::string>& all, const std::vector<std::string>& more) {
  for (const auto& b : more)
    if (std::find(all.begin(), all.end(), b) == all.end()) all.push_back(b);
}

}  // namespace

Block translateBlock(Parser& p, SqliteWriter& w) {
  if (p.peek().isWord("DECLARE")) p.unsupported("a DECLARE section");
  p.expectWord("BEGIN");
  Block block;
  for (;;) {
    const Token& t = p.peek();
    if (t.kind == TokenKind::End) plsSyntax(p);
    if (t.isWord("END")) break;
    if (p.acceptSymbol(";")) continue;
    if (t.isWord("EXCEPTION")) p.unsupported("an EXCEPTION section");
    if (t.isWord("IF") || t.isWord("LOOP") || t.isWord("FOR") || t.isWord("WHILE") || t.isWord("DECLARE") ||
        t.isWord("BEGIN") || t.isWord("COMMIT") || t.isWord("ROLLBACK") || t.isWord("SELECT") ||
        t.isWord("RAISE") || t.isWord("RETURN") || t.isWord("EXECUTE"))
      p.unsupported("the PL/SQL statement " + t.text);

    BlockStep step;
    if (t.kind == TokenKind::Bind && p.peek(1).isSymbol(":=")) {
      step.kind = BlockStep::Kind::Assign;
      step.target = p.next().text;
      p.next();
      ExprPtr e = p.parseExpr();
      step.statement = w.writeSelectExpr(*e);
      addBinds(block.binds, {step.target});
    } else if (t.isWord("INSERT") || t.isWord("UPDATE") || t.isWord("DELETE")) {
      Dml d = t.isWord("INSERT")   ? w.writeInsert(p.parseInsert())
              : t.isWord("UPDATE") ? w.writeUpdate(p.parseUpdate())
                                   : w.writeDelete(p.parseDelete());
      step.statement = std::move(d.statement);
      step.returning = std::move(d.returning);
    } else if (t.isWord("NULL")) {
      p.next();
      if (!p.acceptSymbol(";")) plsSyntax(p);
      continue;
    } else if (t.kind == TokenKind::Word || t.kind == TokenKind::QuotedName) {
      ExprPtr e = p.parseExpr();
      if (p.peek().isSymbol(":=")) p.unsupported("an assignment to a PL/SQL variable");
      step.statement = w.writeProcedureCall(*e);
    } else {
      plsSyntax(p);
    }
    if (!p.acceptSymbol(";")) plsSyntax(p);
    addBinds(block.binds, step.statement.binds);
    if (step.returning) {
      addBinds(block.binds, step.returning->intoBinds);
      if (step.returning->rowidQuery) addBinds(block.binds, step.returning->rowidQuery->binds);
    }
    block.steps.push_back(std::move(step));
  }
  p.expectWord("END");
  if (p.peek().kind == TokenKind::Word) p.next();  // END label
  if (!p.acceptSymbol(";")) plsSyntax(p);
  p.acceptSymbol("/");
  if (!p.atEnd()) plsSyntax(p);
  return block;
}

}  // namespace db::embedded::sql
