// Recursive-descent parser over tokens: the second stage of the translation pipeline.
//
// It builds the structures of Ast.h for queries, INSERT, UPDATE and DELETE and for expressions, and
// offers its token cursor to the DDL and PL/SQL readers, which parse their own statements with it.
// Syntax errors are db::Error with Oracle's code (ORA-00936 missing expression, ORA-00907 missing right
// parenthesis, ORA-00933 SQL command not properly ended, ...); a form the engine does not translate is a
// db::Error with code 0 naming what was met.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "db/embedded/sql/Ast.h"
#include "db/embedded/sql/Token.h"

namespace db::embedded::sql {

class Parser {
 public:
  explicit Parser(const std::vector<Token>& tokens) : t_(tokens) {}

  // Statements and their parts.
  std::unique_ptr<Select> parseQuery();  // SELECT ... with set operators, ORDER BY, FOR UPDATE
  InsertStmt parseInsert();              // at INSERT
  UpdateStmt parseUpdate();              // at UPDATE
  DeleteStmt parseDelete();              // at DELETE
  ExprPtr parseExpr();

  // Cursor.
  const Token& peek(std::size_t ahead = 0) const;
  const Token& next();
  std::size_t position() const { return pos_; }
  bool atEnd() const { return peek().kind == TokenKind::End; }
  bool acceptWord(std::string_view w);
  bool acceptSymbol(std::string_view s);
  void expectWord(std::string_view w);
  void expectSymbol(std::string_view s);
  // An identifier (a word that is not reserved, or a quoted name): upper case unless quoted.
  std::string identifier(std::string_view what);
  bool atIdentifier() const;
  // [owner.]name
  void qualifiedName(std::string& owner, std::string& name);
  // A trailing ';' or '/' is allowed; anything else after the statement is ORA-00933.
  void expectStatementEnd();

  // Errors that name the token met.
  [[noreturn]] void fail(int code, const std::string& oracleText) const;
  [[noreturn]] void unsupported(const std::string& what) const;
  std::string describe(const Token& t) const;

  static bool isReserved(std::string_view word);

 private:
  std::unique_ptr<Select> parseQueryTerm();
  std::unique_ptr<Select> parseSelectCore();
  void parseFromList(Select& s);
  void parseReturning(std::optional<ReturningClause>& r);
  TableRef parseDmlTable();
  ExprPtr parseOr();
  ExprPtr parseAnd();
  ExprPtr parseNot();
  ExprPtr parsePredicate();
  ExprPtr parseAdditive();
  ExprPtr parseMultiplicative();
  ExprPtr parseUnary();
  ExprPtr parsePrimary();
  ExprPtr parseNameOrCall();
  ExprPtr parseCase();
  ExprPtr make(Expr::Kind kind, std::size_t first) const;
  bool atQueryStart(std::size_t ahead = 0) const;

  const std::vector<Token>& t_;
  std::size_t pos_ = 0;
};

}  // namespace db::embedded::sql
