// The small structures the parser builds from tokens: expressions, queries and the DML statements.
//
// They hold names as written (upper-cased unless quoted) and nothing resolved: the writer
// (SqliteWriter) resolves names through the catalog while it produces the SQLite text. Each node keeps
// the index range of its tokens so a select item without an alias can be given Oracle's column heading.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace db::embedded::sql {

struct Select;

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

struct Expr {
  enum class Kind {
    Number,  // text
    String,  // text ('' never: the parser turns it into Null)
    Null,
    Bind,      // text: upper-case name
    Name,      // parts; outerMark when followed by (+)
    Star,      // parts: qualifier of "q.*" (empty for "*")
    Call,      // parts: function name; args; distinct
    Unary,     // op: "-", "+", "NOT"; args[0]
    Binary,    // op: OR AND = <> < > <= >= + - * / ||; args[0], args[1]
    IsNull,    // negated; args[0]
    In,        // negated; args[0] IN (args[1..]) or subquery
    Like,      // negated; args[0] LIKE args[1] [ESCAPE args[2]]
    Between,   // negated; args[0] BETWEEN args[1] AND args[2]
    Exists,    // subquery
    Subquery,  // scalar subquery
    Case,      // args: [operand] when/then pairs [else]; hasOperand, hasElse
    Paren      // args[0] in parentheses
  };
  Kind kind = Kind::Null;
  std::string text;
  std::string op;
  std::vector<std::string> parts;
  std::vector<ExprPtr> args;
  std::unique_ptr<Select> subquery;
  bool negated = false;
  bool distinct = false;
  bool outerMark = false;
  bool hasOperand = false;
  bool hasElse = false;
  std::size_t firstToken = 0, lastToken = 0;  // inclusive range in the statement's tokens
};

struct SelectItem {
  ExprPtr expr;
  std::string alias;  // empty when none
};

struct FromItem {
  std::string owner;  // as written; empty when unqualified
  std::string name;   // table or view name (empty for a subquery)
  std::unique_ptr<Select> subquery;
  std::string alias;  // empty when none
};

struct OrderItem {
  ExprPtr expr;
  bool desc = false;
  enum class Nulls { Default, First, Last } nulls = Nulls::Default;
};

struct Select {
  bool distinct = false;
  std::vector<SelectItem> items;
  std::vector<FromItem> from;
  ExprPtr where;
  std::vector<ExprPtr> groupBy;
  ExprPtr having;
  // Compound: this select, then each (operator, select) in order; ORDER BY belongs to the whole.
  std::vector<std::pair<std::string, std::unique_ptr<Select>>> compound;
  std::vector<OrderItem> orderBy;
  bool forUpdate = false;
};

struct TableRef {
  std::string owner, name, alias;
};

struct ReturningClause {
  std::vector<std::string> columns;
  std::vector<std::string> intoBinds;
};

struct InsertStmt {
  TableRef table;
  std::vector<std::string> columns;  // empty: every column in order
  std::vector<ExprPtr> values;       // VALUES form
  std::unique_ptr<Select> query;     // subquery form
  std::optional<ReturningClause> returning;
};

struct UpdateStmt {
  TableRef table;
  std::vector<std::pair<std::string, ExprPtr>> sets;
  ExprPtr where;
  std::optional<ReturningClause> returning;
};

struct DeleteStmt {
  TableRef table;
  ExprPtr where;
};

}  // namespace db::embedded::sql
