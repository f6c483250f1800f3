// Schema-name mapping of SQL texts (see SchemaMap.h).
#include "tools/SchemaMap.h"

#include <cctype>

#include "base/Text.h"

namespace velaris::tools {

namespace {

// Letters and '_' start a name, and a digit never does. So "1x" takes the digit branch of
// mapSchemas and is copied whole.
bool isIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isIdentChar(char c) {
  // Besides letters, digits and '_', the characters '$', '#' and any byte of 0x80 or more continue
  // a name. A UTF-8 letter inside a word therefore keeps the word in one piece.
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#' ||
         static_cast<unsigned char>(c) >= 0x80;
}

std::string trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

// Mapping names must be pure ASCII: the loop turns down bytes of 0x80 or more, although
// isIdentChar lets them through. '$' and '#' are allowed after the first character.
bool isPlainIdentifier(const std::string& s) {
  if (s.empty() || !isIdentStart(s[0])) return false;
  for (char c : s)
    if (!isIdentChar(c) || static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

bool parseSchemaMapping(std::string_view text, SchemaMapping& out) {
  const auto eq = text.find('=');
  if (eq == std::string_view::npos) return false;
  // Both sides are trimmed and upper-cased, so " omra = omra2 " gives {"OMRA", "OMRA2"}. Only the
  // first '=' splits, so "A=B=C" leaves "B=C" on the right, and isPlainIdentifier turns that down.
  SchemaMapping m{base::upperAscii(trim(text.substr(0, eq))), base::upperAscii(trim(text.substr(eq + 1)))};
  if (!isPlainIdentifier(m.from) || !isPlainIdentifier(m.to)) return false;
  // out is written only when both names pass.
  out = m;
  return true;
}

std::string mapSchemas(std::string_view sql, const std::vector<SchemaMapping>& mappings) {
  std::string out;
  out.reserve(sql.size() + 16);
  std::size_t i = 0;
  const std::size_t n = sql.size();
  auto copyUntil = [&](std::size_t end) {
    out.append(sql.substr(i, end - i));
    i = end;
  };
  while (i < n) {
    const char c = sql[i];
    // An unterminated quote runs to the end of the text. Everything up to and including the
    // closing quote is copied unchanged, so "omra".t is never mapped.
    if (c == '\'' || c == '"') {  // literal or quoted identifier: up to the closing quote ('' stays inside)
      std::size_t j = i + 1;
      while (j < n) {
        if (sql[j] == c) {
          if (c == '\'' && j + 1 < n && sql[j + 1] == '\'') {
            j += 2;
            continue;
          }
          ++j;
          break;
        }
        ++j;
      }
      copyUntil(j);
    } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
      // A "--" comment is copied up to, but not including, its line end. The '\n' is then copied
      // by the last branch.
      const std::size_t e = sql.find('\n', i);
      copyUntil(e == std::string_view::npos ? n : e);
    } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
      const std::size_t e = sql.find("*/", i + 2);
      copyUntil(e == std::string_view::npos ? n : e + 2);
    } else if (isIdentStart(c)) {
      std::size_t j = i + 1;
      while (j < n && isIdentChar(sql[j])) ++j;
      const std::string_view word = sql.substr(i, j - i);
      bool replaced = false;
      // Only a word directly followed by '.' is compared. With OMRA=OMRA2, "omra.t" becomes
      // "OMRA2.t", while "omra .t" and a column named omra stay as typed. In "x.omra.t" both x and
      // omra are checked.
      if (j < n && sql[j] == '.') {
        const std::string w = base::upperAscii(word);
        // When several mappings share a from name, the first one in the vector wins.
        for (const auto& m : mappings) {
          if (w == m.from) {
            out += m.to;
            replaced = true;
            break;
          }
        }
      }
      if (!replaced) out.append(word);
      i = j;
    } else if (isIdentChar(c)) {  // digits and the like: part of a number or a longer name, copy as is
      std::size_t j = i + 1;
      while (j < n && isIdentChar(sql[j])) ++j;
      copyUntil(j);
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

}  // namespace velaris::tools

