// Recursive-descent parser for the Oracle SQL the system issues (see Parser.h for the contract).
//
// Precedence, lowest first: OR; AND; NOT; comparisons, IS NULL, IN, LIKE, BETWEEN; + - ||; * /; unary
// sign. It matches SQLite's for everything the writer emits as operators (|| and / become function
// calls), so the writer can print the tree as it stands, keeping the parentheses that were written.
#include "db/embedded/sql/Parser.h"

#include <algorithm>
#include <array>

#include "db/Error.h"

namespace db::embedded::sql {
namespace {

// Words that end an expression or cannot be an alias (Oracle reserved words the texts can meet there).
constexpr std::array<std::string_view, 54> kReserved = {
    "ALL",    "AND",   "ANY",    "AS",    "ASC",      "BETWEEN", "BY",      "CASE",      "CONNECT",
    "CREATE", "CROSS", "DELETE", "DESC",  "DISTINCT", "ELSE",    "END",     "EXCEPT",    "EXISTS",
    "FOR",    "FROM",  "FULL",   "GROUP", "HAVING",   "IN",      "INNER",   "INSERT",    "INTERSECT",
    "INTO",   "IS",    "JOIN",   "LEFT",  "LIKE",     "MINUS",   "NATURAL", "NOT",       "NULL",
    "NULLS",  "ON",    "OR",     "ORDER", "OUTER",    "PRIOR",   "RETURN",  "RETURNING", "RIGHT",
    "SELECT", "SET",   "START",  "THEN",  "UNION",    "UPDATE",  "USING",   "VALUES",    "WHEN",
};

// Only Symbol tokens count, so the three spellings of not-equal (<>, != and ^=) must each arrive
// as one symbol token; parsePredicate folds the last two into <>.
bool isComparison(const Token& t) {
  if (t.kind != TokenKind::Symbol) return false;
  const std::string& s = t.text;
  return s == "=" || s == "<>" || s == "!=" || s == "^=" || s == "<" || s == ">" || s == "<=" || s == ">=";
}

}  // namespace

// The match is exact and case-sensitive: a word is reserved when it is in kReserved or is WHERE or
// WITH, and such a word can be neither an identifier nor an alias, and where an operand is
// expected it gives ORA-00936.
bool Parser::isReserved(std::string_view word) {
  return std::find(kReserved.begin(), kReserved.end(), word) != kReserved.end() || word == "WHERE" ||
         word == "WITH";
}

// ------------------------------------------------------------------------------------------------ cursor

const Token& Parser::peek(std::size_t ahead) const {
  // Lookahead past the end is clamped to the last token, so peek(5) near the end returns that
  // token; atEnd relies on it being the End token, and t_ must hold at least one token or size() -
  // 1 wraps.
  std::size_t i = std::min(pos_ + ahead, t_.size() - 1);
  return t_[i];
}

// The cursor never moves past the last token, so calling next() repeatedly at the end keeps
// returning that same token rather than reading out of range.
const Token& Parser::next() {
  const Token& t = t_[pos_];
  if (pos_ + 1 < t_.size()) ++pos_;
  return t;
}

// Consumes the word only when it matches, which lets optional keywords be skipped with a bare
// call, as with ALL after SELECT.
bool Parser::acceptWord(std::string_view w) {
  if (!peek().isWord(w)) return false;
  next();
  return true;
}

bool Parser::acceptSymbol(std::string_view s) {
  if (!peek().isSymbol(s)) return false;
  next();
  return true;
}

// Used in error texts: strings in single quotes, binds with their colon, words, symbols and quoted
// names in double quotes, so a word FROM reads "FROM".
std::string Parser::describe(const Token& t) const {
  switch (t.kind) {
    case TokenKind::End:
      return "the end of the text";
    case TokenKind::String:
      return "'" + t.text + "'";
    case TokenKind::Bind:
      return ":" + t.text;
    case TokenKind::QuotedName:
      return "\"" + t.text + "\"";
    default:
      return "\"" + t.text + "\"";
  }
}

// The code is zero-padded to five digits, so fail(936, "missing expression") throws text
// "ORA-00936: missing expression" with 936 as the code.
void Parser::fail(int code, const std::string& oracleText) const {
  char num[16];
  std::snprintf(num, sizeof num, "ORA-%05d: ", code);
  throw Error(code, num + oracleText);
}

// The message names the token at the cursor and its line, so callers raise it before consuming the
// token they reject; the code is 0, unlike every Oracle error.
void Parser::unsupported(const std::string& what) const {
  throw Error(0, "the embedded engine cannot translate " + what + " (at " + describe(peek()) + ", line " +
                     std::to_string(peek().line) + ")");
}

// A missing keyword maps to the code Oracle gives for it; any word without its own mapping falls
// back to ORA-00905.
void Parser::expectWord(std::string_view w) {
  if (acceptWord(w)) return;
  if (w == "FROM") fail(923, "FROM keyword not found where expected");
  if (w == "INTO") fail(925, "missing INTO keyword");
  if (w == "SET") fail(971, "missing SET keyword");
  if (w == "BY") fail(924, "missing BY keyword");
  if (w == "VALUES") fail(926, "missing VALUES keyword");
  if (w == "THEN") fail(905, "missing keyword");
  fail(905, "missing keyword");
}

// Any symbol without its own mapping, such as ';', is reported as ORA-00933.
void Parser::expectSymbol(std::string_view s) {
  if (acceptSymbol(s)) return;
  if (s == ")") fail(907, "missing right parenthesis");
  if (s == "(") fail(906, "missing left parenthesis");
  if (s == ",") fail(917, "missing comma");
  if (s == "=") fail(927, "missing equal sign");
  fail(933, "SQL command not properly ended");
}

// A quoted name is an identifier even when spelled like a reserved word; an unquoted word is one
// only if it is not reserved, which is what stops FROM being taken as an alias.
bool Parser::atIdentifier() const {
  const Token& t = peek();
  return t.kind == TokenKind::QuotedName || (t.kind == TokenKind::Word && !isReserved(t.text));
}

// Only "table" gets ORA-00903, without naming the token; every other kind of name gets ORA-00904
// naming it, for example "WHERE": invalid identifier.
std::string Parser::identifier(std::string_view what) {
  if (!atIdentifier()) {
    if (what == "table") fail(903, "invalid table name");
    fail(904, describe(peek()) + ": invalid identifier");
  }
  return next().text;
}

// At most two parts are read; owner is cleared first, so an empty owner means none was written,
// and callers such as the GRANT reader fill in the current schema then.
void Parser::qualifiedName(std::string& owner, std::string& name) {
  name = identifier("table");
  owner.clear();
  if (acceptSymbol(".")) {
    owner = std::move(name);
    name = identifier("table");
  }
  if (peek().isSymbol("@")) unsupported("a database link");
}

// ';' and '/' are optional but only in that order, so "; /" ends cleanly while "/ ;" is ORA-00933.
void Parser::expectStatementEnd() {
  acceptSymbol(";");
  acceptSymbol("/");
  if (!atEnd()) fail(933, "SQL command not properly ended");
}

// lastToken is the last token consumed, so make is called after the node's tokens are read; the
// pos_ == 0 check keeps it from wrapping below zero.
ExprPtr Parser::make(Expr::Kind kind, std::size_t first) const {
  auto e = std::make_unique<Expr>();
  e->kind = kind;
  e->firstToken = first;
  e->lastToken = pos_ == 0 ? 0 : pos_ - 1;
  return e;
}

// WITH counts as a query start so that parseQuery is reached and reports the WITH clause as
// unsupported instead of a generic syntax error.
bool Parser::atQueryStart(std::size_t ahead) const {
  if (peek(ahead).isWord("SELECT")) return true;
  if (peek(ahead).isWord("WITH")) return true;
  return false;
}

// ------------------------------------------------------------------------------------------------ queries

std::unique_ptr<Select> Parser::parseQuery() {
  if (peek().isWord("WITH")) unsupported("a WITH clause");
  // Set operators do not nest: each further term is appended to the first Select's compound list
  // left to right, and the ORDER BY and FOR UPDATE that follow are stored on that first Select
  // too.
  auto first = parseQueryTerm();
  for (;;) {
    std::string op;
    if (acceptWord("UNION")) {
      op = acceptWord("ALL") ? "UNION ALL" : "UNION";
    } else if (acceptWord("MINUS") || acceptWord("EXCEPT")) {
      op = "EXCEPT";
    } else if (acceptWord("INTERSECT")) {
      op = "INTERSECT";
    } else {
      break;
    }
    first->compound.emplace_back(op, parseQueryTerm());
  }
  if (acceptWord("ORDER")) {
    expectWord("BY");
    do {
      OrderItem item;
      // Each item is a full expression, so a position such as ORDER BY 2 is a Number expression.
      item.expr = parseExpr();
      // ASC is the default and leaves desc false; NULLS must be followed by FIRST or LAST or the
      // statement is ORA-00933.
      if (acceptWord("DESC"))
        item.desc = true;
      else
        acceptWord("ASC");
      if (acceptWord("NULLS")) {
        if (acceptWord("FIRST"))
          item.nulls = OrderItem::Nulls::First;
        else if (acceptWord("LAST"))
          item.nulls = OrderItem::Nulls::Last;
        else
          fail(933, "SQL command not properly ended");
      }
      first->orderBy.push_back(std::move(item));
    } while (acceptSymbol(","));
  }
  // Only the forUpdate flag is kept: the OF column list and the NOWAIT, WAIT n or SKIP LOCKED
  // option are consumed and discarded.
  if (acceptWord("FOR")) {
    expectWord("UPDATE");
    first->forUpdate = true;
    if (acceptWord("OF")) {
      do {
        identifier("column");
        while (acceptSymbol(".")) identifier("column");
      } while (acceptSymbol(","));
    }
    if (acceptWord("NOWAIT")) {
    } else if (acceptWord("WAIT")) {
      // WAIT needs a number token; WAIT followed by anything else is ORA-00933.
      if (peek().kind != TokenKind::Number) fail(933, "SQL command not properly ended");
      next();
    } else if (acceptWord("SKIP")) {
      if (!acceptWord("LOCKED")) fail(933, "SQL command not properly ended");
    }
  }
  return first;
}

std::unique_ptr<Select> Parser::parseQueryTerm() {
  // A '(' opens a parenthesised query only when a query or another '(' follows, so ((SELECT ...))
  // recurses; the inner Select is returned as it is, leaving no node for the parentheses.
  if (peek().isSymbol("(") && (atQueryStart(1) || peek(1).isSymbol("("))) {
    next();
    auto inner = parseQuery();
    expectSymbol(")");
    return inner;
  }
  // Any other start, for example VALUES, is ORA-00928.
  if (!peek().isWord("SELECT")) fail(928, "missing SELECT keyword");
  return parseSelectCore();
}

std::unique_ptr<Select> Parser::parseSelectCore() {
  expectWord("SELECT");
  auto s = std::make_unique<Select>();
  // UNIQUE is read as DISTINCT; ALL is accepted and changes nothing.
  if (acceptWord("DISTINCT") || acceptWord("UNIQUE"))
    s->distinct = true;
  else
    acceptWord("ALL");
  do {
    SelectItem item;
    item.expr = parseExpr();
    // With AS any identifier is taken as the alias; without AS only a non-reserved word or quoted
    // name is, so FROM ends the item.
    if (acceptWord("AS")) {
      item.alias = identifier("alias");
    } else if (atIdentifier()) {
      item.alias = next().text;
    }
    s->items.push_back(std::move(item));
  } while (acceptSymbol(","));
  // Checked before FROM is required, so SELECT ... INTO is named as unsupported rather than
  // reported as ORA-00923.
  if (peek().isWord("INTO")) unsupported("SELECT ... INTO");
  expectWord("FROM");
  parseFromList(*s);
  if (acceptWord("WHERE")) s->where = parseExpr();
  if (peek().isWord("CONNECT") || peek().isWord("START")) unsupported("a hierarchical query");
  // Clauses are read only in the order WHERE, GROUP BY, HAVING; a HAVING written before GROUP BY
  // leaves GROUP unread for the caller.
  if (acceptWord("GROUP")) {
    expectWord("BY");
    do s->groupBy.push_back(parseExpr());
    while (acceptSymbol(","));
  }
  if (acceptWord("HAVING")) s->having = parseExpr();
  return s;
}

void Parser::parseFromList(Select& s) {
  do {
    FromItem item;
    // In the FROM list a '(' always opens a subquery, never a parenthesised join.
    if (peek().isSymbol("(")) {
      next();
      item.subquery = parseQuery();
      expectSymbol(")");
    } else {
      qualifiedName(item.owner, item.name);
    }
    if (acceptWord("AS")) {
      item.alias = identifier("alias");
    } else if (atIdentifier()) {
      item.alias = next().text;
    }
    s.from.push_back(std::move(item));
    // Only the comma list is parsed; any ANSI join word after an item is rejected here, while the
    // item's token is still at the cursor.
    const Token& t = peek();
    if (t.isWord("JOIN") || t.isWord("LEFT") || t.isWord("RIGHT") || t.isWord("INNER") || t.isWord("FULL") ||
        t.isWord("CROSS") || t.isWord("NATURAL"))
      unsupported("the JOIN syntax (the old comma list with (+) is translated)");
  } while (acceptSymbol(","));
}

// ------------------------------------------------------------------------------------------------ DML

TableRef Parser::parseDmlTable() {
  TableRef r;
  if (peek().isSymbol("(")) unsupported("DML on a subquery");
  qualifiedName(r.owner, r.name);
  // The alias takes no AS: AS is reserved, so it is not an identifier and is left for the caller,
  // which then fails.
  if (atIdentifier()) r.alias = next().text;
  return r;
}

void Parser::parseReturning(std::optional<ReturningClause>& r) {
  // RETURN is read as RETURNING.
  if (!acceptWord("RETURNING") && !acceptWord("RETURN")) return;
  ReturningClause c;
  do {
    std::string col = identifier("column");
    while (acceptSymbol(".")) col = identifier("column");  // alias.col: the column
    c.columns.push_back(col);
  } while (acceptSymbol(","));
  expectWord("INTO");
  do {
    // Every target must be a bind variable, and the counts must agree: RETURNING a, b INTO :x has
    // 1 target for 2 columns and is ORA-00947.
    if (peek().kind != TokenKind::Bind) fail(1036, "illegal variable name/number");
    c.intoBinds.push_back(next().text);
  } while (acceptSymbol(","));
  if (c.intoBinds.size() < c.columns.size()) fail(947, "not enough values");
  if (c.intoBinds.size() > c.columns.size()) fail(913, "too many values");
  r = std::move(c);
}

InsertStmt Parser::parseInsert() {
  expectWord("INSERT");
  expectWord("INTO");
  InsertStmt s;
  s.table = parseDmlTable();
  // A '(' followed by SELECT or WITH is the source query, as in INSERT INTO t (SELECT ...), not a
  // column list.
  if (peek().isSymbol("(") && !atQueryStart(1)) {
    next();
    do {
      std::string col = identifier("column");
      while (acceptSymbol(".")) col = identifier("column");
      s.columns.push_back(col);
    } while (acceptSymbol(","));
    expectSymbol(")");
  }
  if (acceptWord("VALUES")) {
    expectSymbol("(");
    do s.values.push_back(parseExpr());
    while (acceptSymbol(","));
    expectSymbol(")");
  } else if (atQueryStart() || peek().isSymbol("(")) {
    s.query = parseQuery();
    // A FOR UPDATE inside the source query is rejected as ORA-00933.
    if (s.query->forUpdate) fail(933, "SQL command not properly ended");
  } else {
    fail(926, "missing VALUES keyword");
  }
  parseReturning(s.returning);
  return s;
}

UpdateStmt Parser::parseUpdate() {
  expectWord("UPDATE");
  UpdateStmt s;
  s.table = parseDmlTable();
  expectWord("SET");
  do {
    // A parenthesised column list on the left of SET is rejected before any column is read.
    if (peek().isSymbol("(")) unsupported("SET (columns) = (subquery)");
    std::string col = identifier("column");
    while (acceptSymbol(".")) col = identifier("column");
    expectSymbol("=");
    s.sets.emplace_back(col, parseExpr());
  } while (acceptSymbol(","));
  if (acceptWord("WHERE")) s.where = parseExpr();
  parseReturning(s.returning);
  return s;
}

DeleteStmt Parser::parseDelete() {
  expectWord("DELETE");
  // FROM after DELETE is optional.
  acceptWord("FROM");
  DeleteStmt s;
  s.table = parseDmlTable();
  if (acceptWord("WHERE")) s.where = parseExpr();
  // RETURNING is rejected for DELETE, although INSERT and UPDATE read it with parseReturning.
  if (peek().isWord("RETURNING") || peek().isWord("RETURN")) unsupported("DELETE ... RETURNING");
  return s;
}

// ------------------------------------------------------------------------------------------------
// expressions

ExprPtr Parser::parseExpr() {
  return parseOr();
}

// Left-associative: a OR b OR c builds (a OR b) OR c, and each new node starts at the chain's
// first token, so its span covers every operand read so far.
ExprPtr Parser::parseOr() {
  std::size_t first = pos_;
  ExprPtr left = parseAnd();
  while (acceptWord("OR")) {
    ExprPtr right = parseAnd();
    auto e = make(Expr::Kind::Binary, first);
    e->op = "OR";
    e->args.push_back(std::move(left));
    e->args.push_back(std::move(right));
    left = std::move(e);
  }
  return left;
}

ExprPtr Parser::parseAnd() {
  std::size_t first = pos_;
  ExprPtr left = parseNot();
  while (acceptWord("AND")) {
    ExprPtr right = parseNot();
    auto e = make(Expr::Kind::Binary, first);
    e->op = "AND";
    e->args.push_back(std::move(left));
    e->args.push_back(std::move(right));
    left = std::move(e);
  }
  return left;
}

// NOT is right-recursive, so NOT NOT a nests two Unary nodes, and it binds looser than
// comparisons: NOT a = b is NOT (a = b).
ExprPtr Parser::parseNot() {
  std::size_t first = pos_;
  if (acceptWord("NOT")) {
    ExprPtr inner = parseNot();
    auto e = make(Expr::Kind::Unary, first);
    e->op = "NOT";
    e->args.push_back(std::move(inner));
    return e;
  }
  return parsePredicate();
}

ExprPtr Parser::parsePredicate() {
  std::size_t first = pos_;
  ExprPtr left = parseAdditive();
  // At most one comparison is read, so in a = b = c the second '=' is left unread and the caller
  // reports it.
  if (isComparison(peek())) {
    std::string op = next().text;
    if (op == "!=" || op == "^=") op = "<>";
    if (peek().isWord("ANY") || peek().isWord("ALL") || peek().isWord("SOME"))
      unsupported("a comparison with ANY/ALL");
    ExprPtr right = parseAdditive();
    auto e = make(Expr::Kind::Binary, first);
    e->op = op;
    e->args.push_back(std::move(left));
    e->args.push_back(std::move(right));
    return e;
  }
  if (acceptWord("IS")) {
    bool neg = acceptWord("NOT");
    expectWord("NULL");
    auto e = make(Expr::Kind::IsNull, first);
    e->negated = neg;
    e->args.push_back(std::move(left));
    return e;
  }
  bool neg = false;
  // NOT is consumed here only when IN, LIKE or BETWEEN follows, found by looking two tokens ahead;
  // otherwise it is left unread.
  if (peek().isWord("NOT") && (peek(1).isWord("IN") || peek(1).isWord("LIKE") || peek(1).isWord("BETWEEN"))) {
    next();
    neg = true;
  }
  // args[0] is the left operand; a value list follows it in args, while a subquery goes to
  // subquery and leaves only that operand in args.
  if (acceptWord("IN")) {
    auto e = std::make_unique<Expr>();
    e->kind = Expr::Kind::In;
    e->negated = neg;
    e->args.push_back(std::move(left));
    expectSymbol("(");
    if (atQueryStart()) {
      e->subquery = parseQuery();
    } else {
      do e->args.push_back(parseExpr());
      while (acceptSymbol(","));
    }
    expectSymbol(")");
    e->firstToken = first;
    // Set by hand because the node is built before its tokens are read; the last token is the
    // closing ')'.
    e->lastToken = pos_ - 1;
    return e;
  }
  // Pattern and ESCAPE are read at additive level, so in a LIKE b || 'x' the pattern is the
  // concatenation.
  if (acceptWord("LIKE")) {
    auto e = std::make_unique<Expr>();
    e->kind = Expr::Kind::Like;
    e->negated = neg;
    e->args.push_back(std::move(left));
    e->args.push_back(parseAdditive());
    if (acceptWord("ESCAPE")) e->args.push_back(parseAdditive());
    e->firstToken = first;
    e->lastToken = pos_ - 1;
    return e;
  }
  // Bounds are additive, so the AND here is taken by expectWord before parseAnd sees it: a BETWEEN
  // 1 AND 2 AND b is (a BETWEEN 1 AND 2) AND b.
  if (acceptWord("BETWEEN")) {
    auto e = std::make_unique<Expr>();
    e->kind = Expr::Kind::Between;
    e->negated = neg;
    e->args.push_back(std::move(left));
    e->args.push_back(parseAdditive());
    expectWord("AND");
    e->args.push_back(parseAdditive());
    e->firstToken = first;
    e->lastToken = pos_ - 1;
    return e;
  }
  return left;
}

ExprPtr Parser::parseAdditive() {
  std::size_t first = pos_;
  ExprPtr left = parseMultiplicative();
  // +, - and || share one level, left to right: a || b + c builds (a || b) + c.
  while (peek().isSymbol("+") || peek().isSymbol("-") || peek().isSymbol("||")) {
    std::string op = next().text;
    ExprPtr right = parseMultiplicative();
    auto e = make(Expr::Kind::Binary, first);
    e->op = op;
    e->args.push_back(std::move(left));
    e->args.push_back(std::move(right));
    left = std::move(e);
  }
  return left;
}

ExprPtr Parser::parseMultiplicative() {
  std::size_t first = pos_;
  ExprPtr left = parseUnary();
  while (peek().isSymbol("*") || peek().isSymbol("/")) {
    std::string op = next().text;
    ExprPtr right = parseUnary();
    auto e = make(Expr::Kind::Binary, first);
    e->op = op;
    e->args.push_back(std::move(left));
    e->args.push_back(std::move(right));
    left = std::move(e);
  }
  return left;
}

ExprPtr Parser::parseUnary() {
  std::size_t first = pos_;
  // A sign binds tighter than * and /, so -a * b is (-a) * b, and --1 nests two Unary nodes.
  if (peek().isSymbol("-") || peek().isSymbol("+")) {
    std::string op = next().text;
    ExprPtr inner = parseUnary();
    auto e = make(Expr::Kind::Unary, first);
    e->op = op;
    e->args.push_back(std::move(inner));
    return e;
  }
  return parsePrimary();
}

ExprPtr Parser::parsePrimary() {
  std::size_t first = pos_;
  const Token& t = peek();
  switch (t.kind) {
    case TokenKind::Number: {
      next();
      auto e = make(Expr::Kind::Number, first);
      e->text = t.text;
      return e;
    }
    case TokenKind::String: {
      next();
      // Oracle: a zero-length text is NULL.
      auto e = make(t.text.empty() ? Expr::Kind::Null : Expr::Kind::String, first);
      e->text = t.text;
      return e;
    }
    case TokenKind::Bind: {
      next();
      // The bind's text is compared exactly with NEW and OLD, and only a following '.' makes it a
      // trigger row reference.
      if ((t.text == "NEW" || t.text == "OLD") && peek().isSymbol(".")) {
        // :new.col / :old.col of a row trigger: a name whose first part keeps the colon.
        next();
        auto e = make(Expr::Kind::Name, first);
        e->parts = {":" + t.text, identifier("column")};
        // Reset because make ran before identifier read the column name.
        e->lastToken = pos_ - 1;
        return e;
      }
      auto e = make(Expr::Kind::Bind, first);
      e->text = t.text;
      return e;
    }
    case TokenKind::QuotedName:
      return parseNameOrCall();
    case TokenKind::Word:
      if (t.text == "NULL") {
        next();
        return make(Expr::Kind::Null, first);
      }
      if (t.text == "CASE") return parseCase();
      if (t.text == "EXISTS") {
        next();
        expectSymbol("(");
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Kind::Exists;
        e->subquery = parseQuery();
        expectSymbol(")");
        e->firstToken = first;
        e->lastToken = pos_ - 1;
        return e;
      }
      if (t.text == "PRIOR") unsupported("PRIOR");
      // Any other reserved word where an operand belongs, as in SELECT FROM t, is ORA-00936.
      if (isReserved(t.text)) fail(936, "missing expression");
      return parseNameOrCall();
    case TokenKind::Symbol:
      if (t.text == "*") {
        next();
        return make(Expr::Kind::Star, first);
      }
      // A parenthesised expression keeps a Paren node so the written parentheses survive; a comma
      // inside, a row of values, is rejected.
      if (t.text == "(") {
        next();
        if (atQueryStart()) {
          auto e = std::make_unique<Expr>();
          e->kind = Expr::Kind::Subquery;
          e->subquery = parseQuery();
          expectSymbol(")");
          e->firstToken = first;
          e->lastToken = pos_ - 1;
          return e;
        }
        ExprPtr inner = parseExpr();
        if (peek().isSymbol(",")) unsupported("a list of values in parentheses");
        expectSymbol(")");
        auto e = make(Expr::Kind::Paren, first);
        e->args.push_back(std::move(inner));
        return e;
      }
      fail(936, "missing expression");
    case TokenKind::End:
      fail(936, "missing expression");
  }
  // Reached only for a token kind the switch does not name; it also means control never leaves the
  // function without throwing or returning.
  fail(936, "missing expression");
}

ExprPtr Parser::parseNameOrCall() {
  std::size_t first = pos_;
  std::vector<std::string> parts;
  // The first part is taken without a check, because parsePrimary calls this only at a quoted name
  // or a non-reserved word.
  parts.push_back(next().text);
  while (peek().isSymbol(".")) {
    next();
    if (peek().isSymbol("*")) {
      next();
      auto e = make(Expr::Kind::Star, first);
      e->parts = std::move(parts);
      return e;
    }
    // A part after a dot may be any word, even a reserved one, or a quoted name; t.* yields a Star
    // node qualified by the parts read so far.
    if (peek().kind != TokenKind::Word && peek().kind != TokenKind::QuotedName)
      fail(904, describe(peek()) + ": invalid identifier");
    parts.push_back(next().text);
  }
  // A '(' after the name makes a call whose parts hold the dotted name, as in pkg.fn(x); f() is
  // allowed with no arguments.
  if (peek().isSymbol("(")) {
    next();
    auto e = std::make_unique<Expr>();
    e->kind = Expr::Kind::Call;
    e->parts = std::move(parts);
    if (!peek().isSymbol(")")) {
      if (acceptWord("DISTINCT") || acceptWord("UNIQUE"))
        e->distinct = true;
      else
        acceptWord("ALL");
      do {
        // A '*' is an argument only when ')' follows at once, as in COUNT(*).
        if (peek().isSymbol("*") && peek(1).isSymbol(")")) {
          std::size_t f = pos_;
          next();
          e->args.push_back(make(Expr::Kind::Star, f));
        } else {
          e->args.push_back(parseExpr());
        }
      } while (acceptSymbol(","));
    }
    expectSymbol(")");
    e->firstToken = first;
    e->lastToken = pos_ - 1;
    return e;
  }
  auto e = make(Expr::Kind::Name, first);
  e->parts = std::move(parts);
  // The outer-join marker is one symbol token "(+)", so the test for "(" above does not catch it;
  // it marks a column as in a.id(+) = b.id.
  if (acceptSymbol("(+)")) {
    e->outerMark = true;
    e->lastToken = pos_ - 1;
  }
  return e;
}

// args hold the operand if hasOperand, then WHEN and THEN pairs, then the ELSE value if hasElse:
// CASE x WHEN 1 THEN 'a' ELSE 'b' END gives [x, 1, 'a', 'b'].
ExprPtr Parser::parseCase() {
  std::size_t first = pos_;
  expectWord("CASE");
  auto e = std::make_unique<Expr>();
  e->kind = Expr::Kind::Case;
  if (!peek().isWord("WHEN")) {
    e->hasOperand = true;
    e->args.push_back(parseExpr());
  }
  // At least one WHEN is required; CASE END is ORA-00905.
  if (!peek().isWord("WHEN")) fail(905, "missing keyword");
  while (acceptWord("WHEN")) {
    e->args.push_back(parseExpr());
    expectWord("THEN");
    e->args.push_back(parseExpr());
  }
  if (acceptWord("ELSE")) {
    e->hasElse = true;
    e->args.push_back(parseExpr());
  }
  expectWord("END");
  e->firstToken = first;
  e->lastToken = pos_ - 1;
  return e;
}

}  // namespace db::embedded::sql
