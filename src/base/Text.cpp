// Text helpers; see base/Text.h.
#include "base/Text.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace base {
namespace {

// Every byte up to and including space counts as whitespace, control characters too. The unsigned
// cast keeps bytes of 0x80 and above, such as UTF-8 sequences, from being trimmed.
bool isTrimmed(char c) { return static_cast<unsigned char>(c) <= ' '; }
// ASCII only: every byte outside a..z or A..Z, including every UTF-8 byte, passes through
// unchanged.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

}  // namespace

std::string_view trimRightView(std::string_view s) {
  std::size_t e = s.size();
  while (e > 0 && isTrimmed(s[e - 1])) --e;
  return s.substr(0, e);
}

std::string_view trimView(std::string_view s) {
  std::size_t b = 0;
  while (b < s.size() && isTrimmed(s[b])) ++b;
  return trimRightView(s.substr(b));
}

std::string trim(std::string_view s) { return std::string(trimView(s)); }
std::string trimRight(std::string_view s) { return std::string(trimRightView(s)); }

std::string trimLeft(std::string_view s) {
  std::size_t b = 0;
  while (b < s.size() && isTrimmed(s[b])) ++b;
  return std::string(s.substr(b));
}

std::string upperAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = upper(c);
  return r;
}

std::string lowerAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = lower(c);
  return r;
}

bool iequalsAscii(std::string_view a, std::string_view b) {
  // Lengths are compared first, then bytes one by one; there is no Unicode case folding.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

// substr clamps its length, so a prefix longer than s simply compares unequal.
bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool endsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && iequalsAscii(s.substr(0, prefix.size()), prefix);
}

// The result always has at least one piece: "" gives [""], "a,,b" gives ["a","","b"], and a
// trailing separator gives an empty last piece.
std::vector<std::string> split(std::string_view s, char sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    std::size_t p = s.find(sep, start);
    if (p == std::string_view::npos) {
      out.emplace_back(s.substr(start));
      return out;
    }
    out.emplace_back(s.substr(start, p - start));
    start = p + 1;
  }
}

std::string join(const std::vector<std::string>& parts, std::string_view sep) {
  std::string r;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) r += sep;
    r += parts[i];
  }
  return r;
}

std::string replaceAll(std::string_view s, std::string_view from, std::string_view to) {
  // An empty from returns a copy. Matches are replaced left to right without overlap, so replacing
  // "aa" in "aaa" gives to + "a".
  if (from.empty()) return std::string(s);
  std::string r;
  std::size_t start = 0;
  for (;;) {
    std::size_t p = s.find(from, start);
    if (p == std::string_view::npos) break;
    r.append(s.substr(start, p - start));
    r.append(to);
    start = p + from.size();
  }
  r.append(s.substr(start));
  return r;
}

std::optional<long long> toInt(std::string_view s) {
  std::string_view t = trimView(s);
  // One leading '+' is accepted and stripped, since from_chars takes only '-'. "+5" gives 5, while
  // "+-5" and "++5" are refused.
  if (!t.empty() && t[0] == '+') {
    t.remove_prefix(1);
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) return std::nullopt;
  }
  if (t.empty()) return std::nullopt;
  long long v = 0;
  auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // Out-of-range values and trailing text both give nullopt, e.g. "12x".
  if (ec != std::errc() || ptr != t.data() + t.size()) return std::nullopt;
  return v;
}

long long toIntDef(std::string_view s, long long def) { return toInt(s).value_or(def); }

std::optional<double> toFloat(std::string_view s) {
  std::string_view t = trimView(s);
  if (!t.empty() && t[0] == '+') t.remove_prefix(1);
  if (t.empty()) return std::nullopt;
  // Only digits, one separator, a sign in front or after the exponent letter, and the exponent letter.
  std::string text(t);
  int separators = 0;
  bool digits = false;
  // Example: in "-1,5e+2" the ',' becomes '.', the '-' is at the start and the '+' follows 'e', so
  // the result is -150.
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' || c == ',') {
      ++separators;
      text[i] = '.';
    } else if (c == '-') {
      if (i != 0 && text[i - 1] != 'e' && text[i - 1] != 'E') return std::nullopt;
    } else if (c == '+') {
      if (i == 0 || (text[i - 1] != 'e' && text[i - 1] != 'E')) return std::nullopt;
    } else if (c != 'e' && c != 'E') {
      return std::nullopt;
    }
  }
  // "1.2.3" and a bare "e" are refused here.
  if (separators > 1 || !digits) return std::nullopt;
  double v = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars must consume the whole text, so "1e" fails. Infinite results are refused.
  if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

double toFloatDef(std::string_view s, double def) { return toFloat(s).value_or(def); }

bool isTableName(std::string_view s) {
  auto delIme = [](std::string_view d) {
    if (d.empty()) return false;
    for (const char c : d) {
      const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                      c == '$' || c == '#';
      if (!ok) return false;
    }
    return true;
  };
  // Letters, digits, '_', '$' and '#' are allowed, with at most one '.' that has a non-empty part
  // on each side. "KA000HED.DBF" passes; "a.b.c" and ".dbf" fail.
  const std::size_t dot = s.find('.');
  if (dot == std::string_view::npos) return delIme(s);
  return delIme(s.substr(0, dot)) && delIme(s.substr(dot + 1));
}

}  // namespace base
