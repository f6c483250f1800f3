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

// Splits a text into tokens; the list always ends with one End token. Comments (-- to the end of the line,
// /* ... */) are skipped. Throws db::Error: ORA-01756 for an unterminated string, ORA-00911 for a
// character that has no place in SQL, code 0 for an unterminated quoted name or comment.
std::vector<Token> tokenize(std::string_view text);

}  // namespace db::embedded::sql
