// Tokens of an Oracle SQL or PL/SQL text: the first stage of the translation pipeline.
//
// The tokenizer turns a text into these tokens and nothing else reads the raw text afterwards (except to
// cut a statement's original slice, as splitScript does). Every token keeps its byte range in the source
// and its line, so errors can point at what they met.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace db::embedded::sql {

enum class TokenKind {
  Word,        // identifier or keyword; text upper-cased
  QuotedName,  // "Name": text as written between the quotes ("" undoubled), case kept
  String,      // 'text': contents with '' undoubled, exactly as written otherwise
  Number,      // 12, 1.5, .5, 1e3: text as written
  Bind,        // :name, ": name", :1 — text upper-cased without the colon
  Symbol,      // ( ) , ; . + - * / = < > <= >= <> != ^= || := => (+) @ %
  End          // after the last token
};

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;
  std::size_t begin = 0, end = 0;  // byte range in the source text
  int line = 1;                    // 1-based line of the first byte

  bool is(TokenKind k, std::string_view t) const { return kind == k && text == t; }
  bool isWord(std::string_view w) const { return kind == TokenKind::Word && text == w; }
  bool isSymbol(std::string_view s) const { return kind == TokenKind::Symbol && text == s; }
};

// Tokens one at a time, for readers that look at lines between statements (splitScript). Errors as
// tokenize().
class Lexer {
 public:
  explicit Lexer(std::string_view text) : s_(text) {}
  // The next token; false (with an End token) at the end of the text.
  bool next(Token& out);
  std::size_t position() const { return pos_; }
  int line() const { return line_; }
  // Moves forward to byte pos, counting the lines passed.
  void skipTo(std::size_t pos);

 private:
  char peek(std::size_t ahead) const;
  void push(TokenKind kind, std::string text, std::size_t begin);
  void word();
  void number();
  void string();
  void quotedName();
  void colon();
  void skipLineComment();
  void skipBlockComment();
  void paren();
  void op();
  void symbol(std::size_t n);

  std::string_view s_;
  std::size_t pos_ = 0;
  int line_ = 1;
  int startLine_ = 1;
  Token* produced_ = nullptr;
  bool ready_ = false;
};

// Splits a text into tokens; the list always ends with one End token. Comments (-- to the end of the line,
// /* ... */) are skipped. Throws db::Error: ORA-01756 for an unterminated string, ORA-00911 for a
// character that has no place in SQL, code 0 for an unterminated quoted name or comment.
std::vector<Token> tokenize(std::string_view text);

}  // namespace db::embedded::sql
