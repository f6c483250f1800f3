// splitScript(): a script of statements into the statements, as SQL*Plus reads one.
//
// Between statements the reader looks at whole lines: blank lines, "--" and /* */ comments and REM[ARK]
// lines are skipped, a line holding only '/' is skipped, and a line starting with '@' is an item of its own
// (the runner includes that file). Inside a statement it reads tokens, so ';' in strings or comments never
// ends anything: a SQL statement ends at ';' (not part of its text); a block (BEGIN/DECLARE, CREATE
// TRIGGER, CREATE FUNCTION/PROCEDURE that is not LANGUAGE BUILTIN) ends at the ';' after the END that
// closes its outermost BEGIN (kept in its text); any statement also ends at a line holding only '/'.
// A statement left open at the end of the script is returned as it stands, for translate() to judge.
#include <cctype>

#include "db/Error.h"
#include "db/embedded/sql/Token.h"
#include "db/embedded/sql/Translator.h"

namespace db::embedded::sql {
namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

class ScriptReader {
 public:
  explicit ScriptReader(std::string_view s) : s_(s), lexer_(s) {}

  std::vector<ScriptStatement> run() {
    while (skipBetweenStatements()) readStatement();
    return std::move(out_);
  }

 private:
  std::size_t lineStart(std::size_t p) const {
    std::size_t b = s_.rfind('\n', p == 0 ? 0 : p - 1);
    return (b == std::string_view::npos || p == 0) ? 0 : b + 1;
  }
  std::size_t lineEnd(std::size_t p) const {
    std::size_t e = s_.find('\n', p);
    return e == std::string_view::npos ? s_.size() : e;
  }
  bool onlyBlanks(std::size_t from, std::size_t to) const {
    for (std::size_t i = from; i < to; ++i)
      if (!isBlank(s_[i])) return false;
    return true;
  }
  // A '/' token that stands alone on its line.
  bool isSlashLine(const Token& t) const {
    return t.isSymbol("/") && onlyBlanks(lineStart(t.begin), t.begin) && onlyBlanks(t.end, lineEnd(t.end));
  }

  // Skips what lies between statements; false at the end of the script.
  bool skipBetweenStatements() {
    for (;;) {
      std::size_t p = lexer_.position();
      while (p < s_.size() && (isBlank(s_[p]) || s_[p] == '\n')) ++p;
      lexer_.skipTo(p);
      if (p >= s_.size()) return false;
      bool atLineStart = onlyBlanks(lineStart(p), p);
      std::size_t end = lineEnd(p);
      std::string_view rest = s_.substr(p, end - p);
      if (rest.substr(0, 2) == "--") {
        lexer_.skipTo(end);
        continue;
      }
      if (rest.substr(0, 2) == "/*") {
        std::size_t close = s_.find("*/", p + 2);
        if (close == std::string_view::npos)
          throw Error(0, "unterminated comment at line " + std::to_string(lexer_.line()));
        lexer_.skipTo(close + 2);
        continue;
      }
      if (atLineStart && isRemark(rest)) {
        lexer_.skipTo(end);
        continue;
      }
      if (atLineStart && rest[0] == '/' && onlyBlanks(p + 1, end)) {
        lexer_.skipTo(end);
        continue;
      }
      if (atLineStart && rest[0] == '@') {
        std::size_t e = end;
        while (e > p && isBlank(s_[e - 1])) --e;
        out_.push_back({std::string(s_.substr(p, e - p)), lexer_.line()});
        lexer_.skipTo(end);
        continue;
      }
      return true;
    }
  }

  static bool isRemark(std::string_view line) {
    std::size_t n = 0;
    while (n < line.size() && std::isalpha(static_cast<unsigned char>(line[n]))) ++n;
    std::string word;
    for (std::size_t i = 0; i < n; ++i)
      word += static_cast<char>(std::toupper(static_cast<unsigned char>(line[i])));
    return (word == "REM" || word == "REMARK") && (n == line.size() || isBlank(line[n]));
  }

  void readStatement() {
    Token first;
    lexer_.next(first);
    if (first.isSymbol(";")) return;  // an empty statement
    // A block ends at the ';' after the END that closes its outermost BEGIN; ';' inside it (and in the
    // declarations before that BEGIN) ends nothing. BEGIN and CASE open, END closes, and "END IF",
    // "END LOOP", "END WHILE" undo the closing (those constructs never opened a level).
    bool block = first.isWord("BEGIN") || first.isWord("DECLARE");
    bool routine = false, builtin = false, sawBegin = first.isWord("BEGIN");
    int depth = sawBegin ? 1 : 0;
    int words = 1;
    bool prevEnd = false;
    std::size_t lastEnd = first.end;
    Token t;
    for (;;) {
      if (!lexer_.next(t) || isSlashLine(t)) {
        emit(first, lastEnd);
        return;
      }
      if (first.isWord("CREATE") && words < 4 && t.kind == TokenKind::Word) {
        ++words;
        if (t.text == "TRIGGER") block = true;
        if (t.text == "FUNCTION" || t.text == "PROCEDURE" || t.text == "PACKAGE") routine = true;
      }
      if (routine && t.isWord("BUILTIN")) builtin = true;
      bool blockMode = block || (routine && !builtin);
      if (blockMode) {
        if (t.isWord("BEGIN")) {
          ++depth;
          sawBegin = true;
        } else if (t.isWord("CASE") && !prevEnd) {
          ++depth;
        } else if (t.isWord("END")) {
          --depth;
        } else if (prevEnd && (t.isWord("IF") || t.isWord("LOOP") || t.isWord("WHILE"))) {
          ++depth;
        }
      }
      prevEnd = t.isWord("END");
      if (t.isSymbol(";")) {
        if (!blockMode) {
          emit(first, lastEnd);
          return;
        }
        if (sawBegin && depth <= 0) {
          emit(first, t.end);
          return;
        }
      }
      lastEnd = t.end;
    }
  }

  void emit(const Token& first, std::size_t end) {
    out_.push_back({std::string(s_.substr(first.begin, end - first.begin)), first.line});
  }

  std::string_view s_;
  Lexer lexer_;
  std::vector<ScriptStatement> out_;
};

}  // namespace

std::vector<ScriptStatement> splitScript(std::string_view script) {
  return ScriptReader(script).run();
}

}  // namespace db::embedded::sql
