// Table-driven tokenizer for the Oracle dialect: each byte's class decides which scanner takes over.
//
// Identifiers may hold letters, digits, '_', '$', '#' and any byte of a UTF-8 sequence; they are
// upper-cased (ASCII only: the dictionary of this engine keeps ASCII names). A bind variable is ':'
// followed, possibly after blanks, by an identifier or digits (": SIFRA031" is ":SIFRA031"). "(+)" is one
// token, blanks inside allowed, because the outer-join rewrite works on it as a unit.
#include <array>
#include <cctype>

#include "db/Error.h"
#include "db/embedded/sql/Token.h"

namespace db::embedded::sql {
namespace {

enum class CharClass : unsigned char {
  Invalid,
  Space,
  Newline,
  IdentStart,  // letters, '_' is not a start in Oracle but harmless; bytes >= 0x80
  Digit,
  Dot,
  Quote,        // '
  DoubleQuote,  // "
  Colon,
  Minus,    // - or -- comment
  Slash,    // / or /* comment
  Paren,    // ( maybe (+)
  Operator  // single or double character operators
};

constexpr std::array<CharClass, 256> makeClassTable() {
  std::array<CharClass, 256> t{};
  for (auto& c : t) c = CharClass::Invalid;
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = CharClass::IdentStart;
  for (int c = 'a'; c <= 'z'; ++c) t[c] = CharClass::IdentStart;
  for (int c = 0x80; c < 256; ++c) t[c] = CharClass::IdentStart;
  t['_'] = CharClass::IdentStart;
  for (int c = '0'; c <= '9'; ++c) t[c] = CharClass::Digit;
  t[' '] = t['\t'] = t['\r'] = t['\f'] = t['\v'] = CharClass::Space;
  t['\n'] = CharClass::Newline;
  t['.'] = CharClass::Dot;
  t['\''] = CharClass::Quote;
  t['"'] = CharClass::DoubleQuote;
  t[':'] = CharClass::Colon;
  t['-'] = CharClass::Minus;
  t['/'] = CharClass::Slash;
  t['('] = CharClass::Paren;
  for (char c : std::string_view(")],;+*=<>!^|@%")) t[static_cast<unsigned char>(c)] = CharClass::Operator;
  return t;
}
constexpr std::array<CharClass, 256> kClass = makeClassTable();

CharClass classOf(char c) {
  return kClass[static_cast<unsigned char>(c)];
}

bool isIdentChar(char c) {
  CharClass k = classOf(c);
  return k == CharClass::IdentStart || k == CharClass::Digit || c == '$' || c == '#';
}

// Two-character operators, longest match first.
constexpr std::array<std::string_view, 9> kTwoCharOps = {
    "<=", ">=", "<>", "!=", "^=", "||", ":=", "=>", "**"};

}  // namespace

bool Lexer::next(Token& out) {
  produced_ = &out;
  ready_ = false;
  while (!ready_ && pos_ < s_.size()) {
    char c = s_[pos_];
    switch (classOf(c)) {
      case CharClass::Newline:
        ++line_;
        ++pos_;
        break;
      case CharClass::Space:
        ++pos_;
        break;
      case CharClass::IdentStart:
        word();
        break;
      case CharClass::Digit:
        number();
        break;
      case CharClass::Dot:
        if (pos_ + 1 < s_.size() && classOf(s_[pos_ + 1]) == CharClass::Digit)
          number();
        else
          symbol(1);
        break;
      case CharClass::Quote:
        string();
        break;
      case CharClass::DoubleQuote:
        quotedName();
        break;
      case CharClass::Colon:
        colon();
        break;
      case CharClass::Minus:
        if (peek(1) == '-')
          skipLineComment();
        else
          symbol(1);
        break;
      case CharClass::Slash:
        if (peek(1) == '*')
          skipBlockComment();
        else
          symbol(1);
        break;
      case CharClass::Paren:
        paren();
        break;
      case CharClass::Operator:
        op();
        break;
      case CharClass::Invalid:
        throw Error(911, "ORA-00911: invalid character");
    }
  }
  if (ready_) return true;
  out = Token{};
  out.kind = TokenKind::End;
  out.begin = out.end = s_.size();
  out.line = line_;
  return false;
}

void Lexer::skipTo(std::size_t pos) {
  for (; pos_ < pos && pos_ < s_.size(); ++pos_)
    if (s_[pos_] == '\n') ++line_;
}

char Lexer::peek(std::size_t ahead) const {
  return pos_ + ahead < s_.size() ? s_[pos_ + ahead] : '\0';
}

void Lexer::push(TokenKind kind, std::string text, std::size_t begin) {
  Token t;
  t.kind = kind;
  t.text = std::move(text);
  t.begin = begin;
  t.end = pos_;
  t.line = startLine_;
  *produced_ = std::move(t);
  ready_ = true;
}

void Lexer::word() {
  std::size_t b = pos_;
  startLine_ = line_;
  std::string text;
  while (pos_ < s_.size() && isIdentChar(s_[pos_])) {
    text += static_cast<char>(std::toupper(static_cast<unsigned char>(s_[pos_])));
    ++pos_;
  }
  push(TokenKind::Word, std::move(text), b);
}

void Lexer::number() {
  std::size_t b = pos_;
  startLine_ = line_;
  while (pos_ < s_.size() && classOf(s_[pos_]) == CharClass::Digit) ++pos_;
  // "1." is a number, but "1..2" never occurs in Oracle SQL, so one dot is taken when digits or the end
  // of the number follow.
  if (peek(0) == '.' && peek(1) != '.') {
    ++pos_;
    while (pos_ < s_.size() && classOf(s_[pos_]) == CharClass::Digit) ++pos_;
  }
  if ((peek(0) == 'e' || peek(0) == 'E') &&
      (classOf(peek(1)) == CharClass::Digit ||
       ((peek(1) == '+' || peek(1) == '-') && classOf(peek(2)) == CharClass::Digit))) {
    pos_ += 2;
    while (pos_ < s_.size() && classOf(s_[pos_]) == CharClass::Digit) ++pos_;
  }
  push(TokenKind::Number, std::string(s_.substr(b, pos_ - b)), b);
}

void Lexer::string() {
  std::size_t b = pos_;
  startLine_ = line_;
  ++pos_;
  std::string text;
  for (;;) {
    if (pos_ >= s_.size()) throw Error(1756, "ORA-01756: quoted string not properly terminated");
    char c = s_[pos_++];
    if (c == '\n') ++line_;
    // SQLite's text ends at a NUL byte: a literal holding one would be cut short there.
    if (c == '\0') throw Error(911, "ORA-00911: invalid character");
    if (c == '\'') {
      if (peek(0) == '\'') {
        text += '\'';
        ++pos_;
        continue;
      }
      break;
    }
    text += c;
  }
  push(TokenKind::String, std::move(text), b);
}

void Lexer::quotedName() {
  std::size_t b = pos_;
  startLine_ = line_;
  ++pos_;
  std::string text;
  for (;;) {
    if (pos_ >= s_.size()) throw Error(0, "unterminated quoted name at line " + std::to_string(startLine_));
    char c = s_[pos_++];
    if (c == '\n') ++line_;
    if (c == '\0') throw Error(911, "ORA-00911: invalid character");
    if (c == '"') {
      if (peek(0) == '"') {
        text += '"';
        ++pos_;
        continue;
      }
      break;
    }
    text += c;
  }
  if (text.empty()) throw Error(1741, "ORA-01741: illegal zero-length identifier");
  push(TokenKind::QuotedName, std::move(text), b);
}

void Lexer::colon() {
  std::size_t b = pos_;
  startLine_ = line_;
  if (peek(1) == '=') {
    pos_ += 2;
    push(TokenKind::Symbol, ":=", b);
    return;
  }
  std::size_t p = pos_ + 1;
  while (p < s_.size() && classOf(s_[p]) == CharClass::Space) ++p;
  if (p < s_.size() && isIdentChar(s_[p])) {
    std::string name;
    while (p < s_.size() && isIdentChar(s_[p])) {
      // SQLite's parameter names have no '#': ":A#B" would reach it as ":A" followed by "#B".
      if (s_[p] == '#') throw Error(1745, "ORA-01745: invalid host/bind variable name");
      name += static_cast<char>(std::toupper(static_cast<unsigned char>(s_[p])));
      ++p;
    }
    pos_ = p;
    push(TokenKind::Bind, std::move(name), b);
    return;
  }
  symbol(1);
}

void Lexer::skipLineComment() {
  while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
}

void Lexer::skipBlockComment() {
  std::size_t close = s_.find("*/", pos_ + 2);
  if (close == std::string_view::npos)
    throw Error(0, "unterminated comment at line " + std::to_string(line_));
  for (std::size_t i = pos_; i < close; ++i)
    if (s_[i] == '\n') ++line_;
  pos_ = close + 2;
}

void Lexer::paren() {
  // "(+)" with optional blanks inside is the outer-join mark.
  std::size_t p = pos_ + 1;
  while (p < s_.size() && classOf(s_[p]) == CharClass::Space) ++p;
  if (p < s_.size() && s_[p] == '+') {
    std::size_t q = p + 1;
    while (q < s_.size() && classOf(s_[q]) == CharClass::Space) ++q;
    if (q < s_.size() && s_[q] == ')') {
      std::size_t b = pos_;
      startLine_ = line_;
      pos_ = q + 1;
      push(TokenKind::Symbol, "(+)", b);
      return;
    }
  }
  symbol(1);
}

void Lexer::op() {
  for (std::string_view two : kTwoCharOps)
    if (s_.substr(pos_, 2) == two) {
      symbol(2);
      return;
    }
  char c = s_[pos_];
  if (c == '!' || c == '^' || c == '|') throw Error(911, "ORA-00911: invalid character");
  symbol(1);
}

void Lexer::symbol(std::size_t n) {
  std::size_t b = pos_;
  startLine_ = line_;
  pos_ += n;
  push(TokenKind::Symbol, std::string(s_.substr(b, n)), b);
}

std::vector<Token> tokenize(std::string_view text) {
  Lexer lexer(text);
  std::vector<Token> out;
  Token t;
  while (lexer.next(t)) out.push_back(std::move(t));
  out.push_back(std::move(t));
  return out;
}

}  // namespace db::embedded::sql
