// The ora_* SQL functions and the built-in routines; see Functions.h and sql/Translator.h.
//
// Oracle's rules they carry: '' is NULL (a function whose result would be '' returns NULL), most
// functions return NULL for a NULL argument, character positions and lengths count characters of UTF-8
// text while CHAR/VARCHAR2 limits count bytes (an AL32UTF8 database with byte semantics), dates are
// "YYYY-MM-DD HH:MM:SS" texts.
#include "db/embedded/Functions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/CodePage.h"
#include "base/DateText.h"
#include "base/Text.h"
#include "db/Conversions.h"

namespace db::embedded {

// Registers Oracle-style SQL functions (named ora_*) and the ORA_CHAR blank-padded collation on an
// SQLite connection, and runs the catalog's built-in routines for them. Every function gets the
// shared Runtime as its user data, which holds the clock source, the user name, CURRVAL values,
// the trigger depth and a cache of prepared statements. Runtime::stmt looks a statement up by its
// SQL text, prepares it only on first use, and resets it before each hand-out. Each function body
// runs inside guarded, so helpers such as fail and number can throw OraFailure or db::Error from
// any depth and the throw becomes the statement's error. Values come in through isNull, text,
// number and dateOf, and go out through resultText, which turns '' into NULL, and resultNum, which
// turns whole doubles into integers.
Stmt& Runtime::stmt(const std::string& sql) {
  auto it = stmts_.find(sql);
  if (it == stmts_.end()) it = stmts_.emplace(sql, std::make_unique<Stmt>(db, sql, true)).first;
  Stmt& s = *it->second;
  s.reset();
  return s;
}

namespace {

// ------------------------------------------------------------------------------------------- helpers

struct OraFailure {
  // The complete text built by oraMessage, which guarded hands to sqlite3_result_error as it
  // stands.
  std::string message;
};

// Throwing lets a helper leave from any depth. In this file guarded is what turns the throw into
// the statement's error, and callRoutine's throws reach it through fnCall.
[[noreturn]] void fail(int code, const std::string& detail = {}) { throw OraFailure{oraMessage(code, detail)}; }

// registerFunctions passes the Runtime pointer as the user data of every function, so the cast
// back is always to that object.
Runtime& rt(sqlite3_context* ctx) { return *static_cast<Runtime*>(sqlite3_user_data(ctx)); }

// A zero-byte text counts as NULL, following Oracle's rule that '' is NULL. A zero-length blob is
// not treated this way.
bool isNull(sqlite3_value* v) {
  int t = sqlite3_value_type(v);
  return t == SQLITE_NULL || (t == SQLITE_TEXT && sqlite3_value_bytes(v) == 0);
}

// Integers and floats are rendered with numberText rather than SQLite's own text form. A NULL
// pointer from SQLite yields an empty string, so a NULL argument reads as ''.
std::string text(sqlite3_value* v) {
  int t = sqlite3_value_type(v);
  if (t == SQLITE_INTEGER) return numberText(static_cast<std::int64_t>(sqlite3_value_int64(v)));
  if (t == SQLITE_FLOAT) return numberText(sqlite3_value_double(v), '.', false);  // Oracle's own form: ".5"
  const unsigned char* p = sqlite3_value_text(v);
  return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(sqlite3_value_bytes(v))) : std::string();
}

// A number argument: numbers as they are, texts converted (ORA-01722 when they do not).
struct Num {
  // Selects which of i and d holds the value. Integers stay exact in i instead of passing through
  // a double.
  bool isInt = true;
  std::int64_t i = 0;
  double d = 0;
  double value() const { return isInt ? static_cast<double>(i) : d; }
};

// Callers check for NULL first, because a NULL or '' argument reaches parseNumberValue as an empty
// text. Integer and float values are taken unchanged, and any other type is parsed from its text
// form.
Num number(sqlite3_value* v) {
  int t = sqlite3_value_type(v);
  if (t == SQLITE_INTEGER) return {true, sqlite3_value_int64(v), 0};
  if (t == SQLITE_FLOAT) return {false, 0, sqlite3_value_double(v)};
  std::optional<Value> p = parseNumberValue(text(v));
  if (!p) fail(1722);
  if (p->isInteger()) return {true, std::get<std::int64_t>(p->raw()), 0};
  return {false, 0, std::get<double>(p->raw())};
}

// Whole doubles within int64 range come back as integers, so 3.0 becomes 3 while 2.5 and 1e19 stay
// floats. The 9e18 bound keeps the cast below the int64 limit.
void resultNum(sqlite3_context* ctx, double d) {
  if (d == std::floor(d) && std::fabs(d) < 9e18) sqlite3_result_int64(ctx, static_cast<std::int64_t>(d));
  else sqlite3_result_double(ctx, d);
}
void resultNum(sqlite3_context* ctx, const Num& n) {
  if (n.isInt) sqlite3_result_int64(ctx, n.i);
  else resultNum(ctx, n.d);
}
// SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because s is usually a temporary.
void resultText(sqlite3_context* ctx, const std::string& s) {
  if (s.empty()) sqlite3_result_null(ctx);
  else sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// UTF-8 -> code points, for character positions (a malformed byte stands for itself).
std::u32string decode(const std::string& s) {
  // The lead byte gives the sequence length, and each continuation byte adds its low six bits
  // without any check of its top bits. For example, "é" is C3 A9, which gives (0x03 << 6) | 0x29 =
  // 0xE9.
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    int n;
    if (c < 0x80) { cp = c; n = 1; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; n = 2; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; n = 3; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; n = 4; }
    else { cp = c; n = 1; }
    // A sequence cut off by the end of the string keeps its lead byte as a code point of its own,
    // so reading never goes past s.
    if (i + static_cast<size_t>(n) > s.size()) { cp = c; n = 1; }
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out += cp;
    i += static_cast<size_t>(n);
  }
  return out;
}
// The reserve is only a lower bound, since each code point takes at least one byte.
std::string encode(const std::u32string& s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t cp : s) base::appendUtf8(out, cp);
  return out;
}

// Upper/lower case for ASCII, Latin-1 and Latin Extended-A (the letters of Slovene and its neighbours).
char32_t toUpper(char32_t c) {
  // Latin-1 lowercase letters sit 32 above their capitals. The division sign at 0xF7 has no case
  // and is left alone.
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  // In these Latin Extended-A ranges the capital is even and the small letter odd, so clearing bit
  // 0 gives the capital. For example, š (0x161) becomes Š (0x160).
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c & ~char32_t(1);
  // In these ranges the capital is odd, so an even code point steps down by one. For example, ž
  // (0x17E) becomes Ž (0x17D).
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 0) ? c - 1 : c;
  return c;
}
// Mirrors toUpper. The multiplication sign at 0xD7 is skipped, and the Extended-A pairs map to the
// odd or even partner.
char32_t toLower(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c | 1;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 1) ? c + 1 : c;
  return c;
}

// Runs a function body, turning an OraFailure or db::Error into the statement's error.
template <class F>
void guarded(sqlite3_context* ctx, F&& f) {
  // Helpers report errors by throwing rather than by return codes, so every function needs only
  // this wrapper. std::bad_alloc maps to SQLite's out-of-memory result.
  try {
    f();
  } catch (const OraFailure& e) {
    sqlite3_result_error(ctx, e.message.c_str(), static_cast<int>(e.message.size()));
  } catch (const Error& e) {
    std::string m = e.what();
    sqlite3_result_error(ctx, m.c_str(), static_cast<int>(m.size()));
  } catch (const std::bad_alloc&) {
    sqlite3_result_error_nomem(ctx);
  }
}

// Returns true (and sets NULL) when any argument is NULL or ''.
bool anyNull(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  // Stops at the first NULL or '' argument. A true result means the SQL result is already set, so
  // callers return at once.
  for (int i = 0; i < argc; ++i)
    if (isNull(argv[i])) {
      sqlite3_result_null(ctx);
      return true;
    }
  return false;
}

// Only text values can be dates, and a number is never treated as one. The date itself is whatever
// parseStorageDate accepts.
std::optional<DateTime> dateOf(sqlite3_value* v) {
  if (sqlite3_value_type(v) != SQLITE_TEXT) return std::nullopt;
  return parseStorageDate(text(v));
}

// ------------------------------------------------------------------------------------- number formats

// TO_CHAR(number, fmt) for the elements 9 0 . D , G and the FM modifier.
std::string formatNumber(double v, std::string fmt) {
  // Traced for 1234.5 with the format "9,990.00": intPart is "9,990" and the digits are "1234.50".
  // Four digit slots take 1, 2, 3, 4 with a comma after the first, giving "1,234.50". The width is
  // 9, so one leading blank is added for the sign position.
  bool fm = false;
  if (fmt.size() >= 2 && (fmt.compare(0, 2, "FM") == 0 || fmt.compare(0, 2, "fm") == 0)) {
    fm = true;
    fmt.erase(0, 2);
  }
  // The format is split at the first '.' or 'D'. Everything after it counts as decimal places, one
  // per character.
  size_t dot = fmt.find_first_of(".D");
  std::string intPart = fmt.substr(0, dot);
  std::string decPart = dot == std::string::npos ? "" : fmt.substr(dot + 1);
  // Any character outside 9 0 . D , G, such as a currency sign, fails with ORA-01481.
  for (char c : fmt)
    if (!std::strchr("90.D,G", c)) fail(1481, "invalid number format model");
  int decimals = static_cast<int>(decPart.size());
  char buf[128];
  // %.*f rounds to the number of decimal places. The absolute value is used because the sign is
  // added separately further down.
  std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(v));
  std::string digits = buf;
  std::string ip = digits.substr(0, digits.find('.'));
  std::string dp = decimals ? digits.substr(digits.find('.') + 1) : "";
  int intSlots = static_cast<int>(std::count_if(intPart.begin(), intPart.end(), [](char c) { return c == '9' || c == '0'; }));
  size_t firstZero = intPart.find('0');
  if (ip == "0" && firstZero == std::string::npos) ip = "";  // "990.99" keeps the zero, "999.99" does not
  // Too many integer digits gives all '#' at the full width, so 12345 with the format "999"
  // becomes "####".
  if (static_cast<int>(ip.size()) > intSlots) return std::string(fmt.size() + 1, '#');
  // Every digit slot from the first '0' onward must be filled, so 5 with the format "0999" becomes
  // "0005".
  if (firstZero != std::string::npos) {
    int zeros = static_cast<int>(std::count_if(intPart.begin() + static_cast<std::ptrdiff_t>(firstZero), intPart.end(),
                                               [](char c) { return c == '9' || c == '0'; }));
    while (static_cast<int>(ip.size()) < zeros) ip = "0" + ip;
  }
  // Group separators where the format puts them.
  std::string grouped;
  {
    // Digits fill the rightmost slots. A separator is written only after some digit, so 5 with the
    // format "9,999" gives "5" with no leading comma. Both ',' and 'G' write a comma.
    int slotsLeft = static_cast<int>(ip.size());
    int seen = 0;
    for (char c : intPart) {
      if (c == '9' || c == '0') {
        ++seen;
        if (seen > intSlots - static_cast<int>(ip.size())) {
          grouped += ip[static_cast<size_t>(static_cast<int>(ip.size()) - slotsLeft)];
          --slotsLeft;
        }
      } else if ((c == ',' || c == 'G') && !grouped.empty()) {
        grouped += ',';
      }
    }
  }
  std::string out = (v < 0 ? "-" : "") + grouped;
  if (decimals) out += "." + dp;
  // FM drops the padding and strips trailing zeros. With decimals present, stripping stops at the
  // '.', so "2.50" becomes "2.5".
  if (fm) {
    if (decimals) {
      while (!out.empty() && out.back() == '0') out.pop_back();
    }
    return out;
  }
  // One position more than the format, for a sign, right-aligned with blanks.
  size_t width = fmt.size() + 1;
  if (out.size() < width) out = std::string(width - out.size(), ' ') + out;
  return out;
}

// -------------------------------------------------------------------------------------------- functions

void fnSysdate(sqlite3_context* ctx, int, sqlite3_value**) {
  // Declared non-deterministic at registration, so SQLite calls it each time instead of folding
  // it.
  resultText(ctx, storageDate(rt(ctx).env->now()));
}

void fnToDate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  guarded(ctx, [&] {
    if (anyNull(ctx, argc, argv)) return;
    // With one argument, a value already in storage form is only normalized. With a format, even a
    // storage-form value goes through parseDate.
    if (auto d = dateOf(argv[0]); d && argc == 1) return resultText(ctx, storageDate(*d));
    // The format defaults to kSessionDateFormat when only one argument is given.
    std::string fmt = argc > 1 ? text(argv[1]) : std::string(kSessionDateFormat);
    resultText(ctx, storageDate(parseDate(text(argv[0]), fmt, rt(ctx).env)));
  });
}

void fnToChar(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  guarded(ctx, [&] {
    // A NULL format counts as no format here, unlike in functions that use anyNull.
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    int t = sqlite3_value_type(argv[0]);
    std::optional<std::string> fmt;
    if (argc > 1 && !isNull(argv[1])) fmt = text(argv[1]);
    if (t == SQLITE_TEXT) {
      // A date text is formatted with the given format or with "DD.MM.YYYY". Other text with no
      // format is returned as it is.
      if (auto d = dateOf(argv[0])) return resultText(ctx, formatDate(*d, fmt ? *fmt : "DD.MM.YYYY"));
      if (!fmt) return resultText(ctx, text(argv[0]));
    }
    // Anything left must be a number. A non-numeric text with a format fails here with ORA-01722.
    Num n = number(argv[0]);
    if (!fmt) return resultText(ctx, n.isInt ? numberText(n.i) : numberText(n.d, '.', false));
    resultText(ctx, formatNumber(n.value(), *fmt));
  });
}

void fnToNumber(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  guarded(ctx, [&] {
    if (anyNull(ctx, argc, argv)) return;
    // Whole values come back as integers through resultNum, so '3.0' yields 3 if the parser gives
    // a float.
    resultNum(ctx, number(argv[0]));
  });
}

void fnSubstr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  guarded(ctx, [&] {
    if (anyNull(ctx, argc, argv)) return;
    std::u32string s = decode(text(argv[0]));
    // The position counts characters and is truncated toward zero. For example, SUBSTR('abcdef',
    // -2) gives n = 6 and pos = 5, so the result is "ef".
    auto pos = static_cast<std::int64_t>(std::trunc(number(argv[1]).value()));
    auto n = static_cast<std::int64_t>(s.size());
    if (pos == 0) pos = 1;
    if (pos < 0) pos = n + pos + 1;
    if (pos < 1 || pos > n) return sqlite3_result_null(ctx);
    std::int64_t len = n - pos + 1;
    if (argc > 2) {
      double l = std::trunc(number(argv[2]).value());
      // A length below 1 gives NULL. A length past the end is cut to the characters that remain.
      if (l < 1) return sqlite3_result_null(ctx);
      len = std::min<std::int64_t>(len, static_cast<std::int64_t>(l));
    }
    resultText(ctx, encode(s.substr(static_cast<size_t>(pos - 1), static_cast<size_t>(len))));
  });
}

void fnInstr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  guarded(ctx, [&] {
    if (anyNull(ctx, argc, argv)) return;
    std::u32string s = decode(text(argv[0])), sub = decode(text(argv[1]));
    // The position and the occurrence are truncated by the cast. Position 0 or an occurrence below
    // 1 gives 0.
    auto pos = argc > 2 ? static_cast<std::int64_t>(number(argv[2]).value()) : 1;
    auto occ = argc > 3 ? static_cast<std::int64_t>(number(argv[3]).value()) : 1;
    if (pos == 0 || occ < 1) return sqlite3_result_int64(ctx, 0);
    auto n = static_cast<std::int64_t>(s.size());
    if (pos > 0) {
      size_t from = static_cast<size_t>(pos - 1);
      for (std::int64_t k = 0; k < occ; ++k) {
        if (from > s.size()) return sqlite3_result_int64(ctx, 0);
        size_t f = s.find(sub, from);
        if (f == std::u32string::npos) return sqlite3_result_int64(ctx, 0);
        if (k + 1 == occ) return sqlite3_result_int64(ctx, static_cast<std::int64_t>(f) + 1);
        // The next search starts one character after the previous match, so overlapping matches
        // count: INSTR('aaa','aa',1,2) is 2.
        from = f + 1;
      }
    } else {
      // For a negative position, rfind finds a match that begins at or before start. For example,
      // INSTR('abcabc','bc',-1) gives start 5, a match at 4, and a result of 5.
      std::int64_t start = n + pos;  // 0-based index where the backward search starts
      for (std::int64_t k = 0; k < occ; ++k) {
        if (start < 0) return sqlite3_result_int64(ctx, 0);
        size_t f = s.rfind(sub, static_cast<size_t>(start));
        if (f == std::u32string::npos) return sqlite3_result_int64(ctx, 0);
        if (k + 1 == occ) return sqlite3_result_int64(ctx, static_cast<std::int64_t>(f) + 1);
        // Moving start one before the last match lets the next rfind find an earlier match that
        // overlaps it.
        start = static_cast<std::int64_t>(f) - 1;
      }
    }
    sqlite3_result_int64(ctx, 0);
  });
}

void fnLength(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  guarded(ctx, [&] {
    if (anyNull(ctx, argc, argv)) return;
    // Counts characters, not bytes, so 'čas' has length 3 although it is 4 bytes.
    sqlite3_result_int64(ctx, static_cast<std::int64_t>(decode(text(argv[0])).size()));
  });
}

template <char32_t (*Map)(char32_t)>
void fnCase(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  guarded(ctx, [&] {
    if (anyNull(ctx, argc, argv)) return;
    std::u32string s = decode(text(argv[0]));
    // Code points outside the ranges that toUpper and toLower handle come through unchanged.
    for (char32_t& c : s) c = Map(c);
    resultText(ctx, encode(s));
  });
}

// side: 1 left, 2 right, 3 both
template <int Side>
void fnTrim(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  guarded(ctx, [&] {
    if (anyNull(ctx, argc, argv)) return;
    std::u32string s = decode(text(argv[0]));
    // The second argument is a set of characters, not a prefix, so LTRIM('xyxzab','xy') gives
    // 'zab'. The default set is a single blank.
    std::u32string set = argc > 1 ? decode(text(argv[1])) : U" ";
    size_t b = 0, e = s.size();
    // The bits of Side pick the left end, the right end or both. If every character is trimmed,
    // the result is '' and so NULL.
    if (Side & 1)
      while (b < e && set.find(s[b]) != std::u32string::npos) ++b;
    if (Side & 2)
      while (e > b && set.find(s[e - 1]) != std::u32string::npos) --e;
    resultText(ctx, encode(s.substr(b, e - b)));
  });
}

// anyNull is not used here: a NULL search string returns the original text, and a NULL or missing
// replacement deletes each match.
void fnReplace(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  guarded(ctx, [&] {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    std::string s = text(argv[0]);
    // Returning here also keeps `from` non-empty, which the search loop below needs in order to
    // move forward.
    if (isNull(argv[1])) return resultText(ctx, s);
    std::string from = text(argv[1]), to = argc > 2 && !isNull(argv[2]) ? text(argv[2]) : "";
    std::string out;
    size_t p = 0;
    // Searching bytes is enough for UTF-8, since a whole encoded string matches only at character
    // boundaries. For example, REPLACE('a-b-c','-') gives 'abc'.
    for (size_t f; (f = s.find(from, p)) != std::string::npos; p = f + from.size()) out += s.substr(p, f - p) + to;
    out += s.substr(p);
    resultText(ctx, out);
  });
}

template <bool Left>
void fnPad(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  guarded(ctx, [&] {
    if (anyNull(ctx, argc, argv)) return;
    std::u32string s = decode(text(argv[0]));
    double nd = std::trunc(number(argv[1]).value());
    // The target length counts characters. A length below 1 gives NULL, and a longer input is cut
    // to n characters.
    if (nd < 1) return sqlite3_result_null(ctx);
    auto n = static_cast<size_t>(nd);
    std::u32string pad = argc > 2 ? decode(text(argv[2])) : U" ";
    if (s.size() >= n) return resultText(ctx, encode(s.substr(0, n)));
    std::u32string fill;
    while (fill.size() < n - s.size()) fill += pad[fill.size() % pad.size()];
    resultText(ctx, encode(Left ? fill + s : s + fill));
  });
}

void fnNvl(sqlite3_context* ctx, int, sqlite3_value** argv) {
  sqlite3_result_value(ctx, isNull(argv[0]) ? argv[1] : argv[0]);
  // Overrides the result set just above when both values are NULL or '', so an empty text never
  // leaves as a non-NULL value.
  if (isNull(argv[0]) && isNull(argv[1])) sqlite3_result_null(ctx);
}
void fnNvl2(sqlite3_context* ctx, int, sqlite3_value** argv) {
  sqlite3_value* v = isNull(argv[0]) ? argv[2] : argv[1];
  // An empty value chosen from either branch becomes a real NULL.
  if (isNull(v)) sqlite3_result_null(ctx);
  else sqlite3_result_value(ctx, v);
}

// Oracle's comparison of two non-NULL values in DECODE: numbers numerically, otherwise as text.
bool sameValue(sqlite3_value* a, sqlite3_value* b) {
  int ta = sqlite3_value_type(a), tb = sqlite3_value_type(b);
  bool na = ta == SQLITE_INTEGER || ta == SQLITE_FLOAT, nb = tb == SQLITE_INTEGER || tb == SQLITE_FLOAT;
  // Integer and float values compare as doubles, so 1 equals 1.0.
  if (na && nb) return sqlite3_value_double(a) == sqlite3_value_double(b);
  if (na || nb) {
    // For a number against a text, the text must parse as a number or ORA-01722 is raised, so
    // DECODE(1, '1', ...) matches. Two texts compare bytewise, so '1' and '1.0' differ.
    std::optional<double> x = na ? sqlite3_value_double(a) : parseNumber(text(a));
    std::optional<double> y = nb ? sqlite3_value_double(b) : parseNumber(text(b));
    if (!x || !y) fail(1722);
    return *x == *y;
  }
  return text(a) == text(b);
}

void fnDecode(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  guarded(ctx, [&] {
    int i = 1;
    for (; i + 1 < argc; i += 2) {
      // NULL matches NULL here, unlike =. A NULL search value never matches a non-NULL expression.
      bool match = isNull(argv[0]) ? isNull(argv[i]) : !isNull(argv[i]) && sameValue(argv[0], argv[i]);
      if (match) {
        if (isNull(argv[i + 1])) return sqlite3_result_null(ctx);
        return sqlite3_result_value(ctx, argv[i + 1]);
      }
    }
    // With an even argc, the loop stops with i on the trailing default. For example, with argc 4,
    // i ends at 3. With argc 3, i ends at 3 and there is no default, so the result is NULL.
    if (i < argc && !isNull(argv[i])) return sqlite3_result_value(ctx, argv[i]);
    sqlite3_result_null(ctx);
  });
}

// 2.675 times 100 is slightly under 267.5. The nudge lifts it over, so std::round, which rounds
// halves away from zero, gives 268 and the result 2.68. Negative places work as well: 1234 with -2
// gives 12.34, which rounds to 12, giving 1200.
double roundTo(double v, int places, bool truncate) {
  double f = std::pow(10.0, places);
  double x = v * f;
  // Values like 2.675 are stored just below: nudge by the representation error before rounding.
  x = truncate ? std::trunc(x + (x >= 0 ? 1e-9 : -1e-9)) : std::round(x + (x >= 0 ? 1e-9 : -1e-9));
  return x / f;
}

template <bool Truncate>
void fnTruncRound(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  guarded(ctx, [&] {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    if (auto d = dateOf(argv[0])) {
      std::string fmt = argc > 1 && !isNull(argv[1]) ? base::upperAscii(text(argv[1])) : "DD";
      DateTime r = *d;
      // ROUND to the day moves a time from noon onward to the next day, rolling over into the next
      // month and year when needed.
      if (!Truncate && fmt == "DD" && r.hour >= 12) {
        // next day
        if (++r.day > base::daysInMonth(r.year, r.month)) {
          r.day = 1;
          if (++r.month > 12) { r.month = 1; ++r.year; }
        }
      }
      r.hour = r.minute = r.second = 0;
      // The format is upper-cased before these checks. DD, DDD and J keep the day. Month formats
      // set day 1, year formats set January 1, and anything else is ORA-01898.
      if (fmt == "MM" || fmt == "MON" || fmt == "MONTH") r.day = 1;
      else if (fmt == "YYYY" || fmt == "YEAR" || fmt == "YY") r.day = r.month = 1;
      else if (fmt != "DD" && fmt != "DDD" && fmt != "J") fail(1898, "too many precision specifiers");
      return resultText(ctx, storageDate(r));
    }
    Num n = number(argv[0]);
    int places = argc > 1 && !isNull(argv[1]) ? static_cast<int>(number(argv[1]).value()) : 0;
    // An integer with non-negative places is already exact, so ROUND(17,2) is 17. ROUND(17,-1)
    // goes through roundTo and gives 20.
    if (n.isInt && places >= 0) return resultNum(ctx, n);
    resultNum(ctx, roundTo(n.value(), places, Truncate));
  });
}

void fnAbs(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  guarded(ctx, [&] {
    if (anyNull(ctx, argc, argv)) return;
    Num n = number(argv[0]);
    // The integer path keeps an int64 result rather than going through a double.
    if (n.isInt) return sqlite3_result_int64(ctx, n.i < 0 ? -n.i : n.i);
    resultNum(ctx, std::fabs(n.d));
  });
}
void fnMod(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  guarded(ctx, [&] {
    if (anyNull(ctx, argc, argv)) return;
    Num a = number(argv[0]), b = number(argv[1]);
    // Checked first, so neither path below ever divides by zero.
    if (b.value() == 0) return resultNum(ctx, a);  // MOD(m, 0) is m
    // The result takes the sign of the dividend on both paths: MOD(-7,3) is -1, and MOD(7.5,2) is
    // 7.5 - 2*3 = 1.5.
    if (a.isInt && b.isInt) return sqlite3_result_int64(ctx, a.i % b.i);
    double x = a.value(), y = b.value();
    resultNum(ctx, x - y * std::trunc(x / y));
  });
}
void fnSign(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  guarded(ctx, [&] {
    if (anyNull(ctx, argc, argv)) return;
    double v = number(argv[0]).value();
    sqlite3_result_int64(ctx, v > 0 ? 1 : v < 0 ? -1 : 0);
  });
}

template <bool Greatest>
void fnExtreme(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  guarded(ctx, [&] {
    if (anyNull(ctx, argc, argv)) return;
    int t0 = sqlite3_value_type(argv[0]);
    // In numeric mode every other argument goes through number, so a non-numeric text fails with
    // ORA-01722. In text mode, numbers are compared in their rendered text form.
    bool numeric = t0 == SQLITE_INTEGER || t0 == SQLITE_FLOAT;  // the first argument decides, as in Oracle
    int best = 0;
    for (int i = 1; i < argc; ++i) {
      bool better;
      if (numeric) {
        double a = number(argv[i]).value(), b = number(argv[best]).value();
        better = Greatest ? a > b : a < b;
      } else {
        int c = text(argv[i]).compare(text(argv[best]));
        // Comparisons are strict, so on a tie the earliest argument wins. Texts compare bytewise.
        better = Greatest ? c > 0 : c < 0;
      }
      if (better) best = i;
    }
    if (numeric) resultNum(ctx, number(argv[best]));
    else resultText(ctx, text(argv[best]));
  });
}

void fnChr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  guarded(ctx, [&] {
    if (anyNull(ctx, argc, argv)) return;
    // The argument is a code point, not a byte, so CHR(268) gives 'Č'. Values outside 0 to
    // 0x10FFFF fail with ORA-01722.
    auto n = static_cast<std::int64_t>(number(argv[0]).value());
    if (n < 0 || n > 0x10FFFF) fail(1722);
    resultText(ctx, encode(std::u32string(1, static_cast<char32_t>(n))));
  });
}
void fnAscii(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  guarded(ctx, [&] {
    if (anyNull(ctx, argc, argv)) return;
    // Gives the first character's code point, not its first byte, so ASCII('Č') is 268. anyNull
    // has already ruled out an empty string, so index 0 exists.
    sqlite3_result_int64(ctx, static_cast<std::int64_t>(decode(text(argv[0]))[0]));
  });
}

// || : NULL counts as empty; a date operand takes the session's date format (as Oracle converts it).
void fnConcat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  guarded(ctx, [&] {
    std::string out;
    for (int i = 0; i < argc; ++i) {
      if (isNull(argv[i])) continue;
      // Numbers are added in their text form. If every argument is NULL, the empty result becomes
      // NULL.
      if (auto d = dateOf(argv[i])) out += formatDate(*d, "DD.MM.YYYY");
      else out += text(argv[i]);
    }
    resultText(ctx, out);
  });
}

void fnDiv(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  guarded(ctx, [&] {
    if (anyNull(ctx, argc, argv)) return;
    Num a = number(argv[0]), b = number(argv[1]);
    if (b.value() == 0) fail(1476);
    // Exact integer quotients stay integers, so 6/3 gives 2, while 7/2 gives the float 3.5.
    if (a.isInt && b.isInt && b.i != 0 && a.i % b.i == 0) return sqlite3_result_int64(ctx, a.i / b.i);
    resultNum(ctx, a.value() / b.value());
  });
}

// Set directly rather than through resultText, so SQLite sees a zero-length text, not NULL. Passed
// to another ora_ function, it still counts as NULL there.
void fnEmptyClob(sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_text(ctx, "", 0, SQLITE_STATIC); }
// An empty user name comes back as NULL.
void fnUser(sqlite3_context* ctx, int, sqlite3_value**) { resultText(ctx, rt(ctx).user); }

std::pair<std::string, std::string> splitPath(const std::string& path) {
  // Splits at the first dot, so "A.B" gives owner "A" and name "B". A path with no dot gives an
  // empty owner.
  size_t dot = path.find('.');
  if (dot == std::string::npos) return {"", path};
  return {path.substr(0, dot), path.substr(dot + 1)};
}

void fnNextval(sqlite3_context* ctx, int, sqlite3_value** argv) {
  guarded(ctx, [&] {
    Runtime& r = rt(ctx);
    std::string path = text(argv[0]);
    auto [owner, name] = splitPath(path);
    Stmt& s = r.stmt(
        "UPDATE velaris_sequences SET next_value = next_value + increment_by WHERE owner = ?1 AND name = ?2 "
        "RETURNING next_value - increment_by");
    s.bind(1, owner).bind(2, name);
    // No returned row means no sequence with that owner and name matched, which raises ORA-02289.
    if (!s.step()) fail(2289, "sequence does not exist");
    std::int64_t v = s.int64(0);
    s.run();
    // CURRVAL is keyed by the path text exactly as passed, for this Runtime only.
    r.currval[path] = v;
    sqlite3_result_int64(ctx, v);
  });
}

void fnCurrval(sqlite3_context* ctx, int, sqlite3_value** argv) {
  guarded(ctx, [&] {
    Runtime& r = rt(ctx);
    std::string path = text(argv[0]);
    auto it = r.currval.find(path);
    // CURRVAL is only defined after NEXTVAL has been called for the same path text in this
    // Runtime.
    if (it == r.currval.end()) fail(8002, "sequence " + splitPath(path).second + ".CURRVAL is not yet defined in this session");
    sqlite3_result_int64(ctx, it->second);
  });
}

void fnCall(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  guarded(ctx, [&] {
    if (argc < 1) fail(6550, "PLS-00201: identifier must be declared");
    // The first argument names the routine, and the rest go to it unchanged with its count.
    callRoutine(rt(ctx), text(argv[0]), argc - 1, argv + 1, ctx);
  });
}

// ------------------------------------------------------------------------------------ store functions

std::string columnRef(sqlite3_value** where) {
  // Quotes the three name arguments and joins them with dots, as "A"."B"."C", for the ORA-12899
  // message.
  return "\"" + text(where[0]) + "\".\"" + text(where[1]) + "\".\"" + text(where[2]) + "\"";
}

std::string storedText(sqlite3_value* v) {
  if (auto d = dateOf(v)) return formatDate(*d, "DD.MM.YYYY");  // a DATE stored into text: its NLS form
  return text(v);
}

template <bool Pad>
void fnStoreText(sqlite3_context* ctx, int, sqlite3_value** argv) {
  guarded(ctx, [&] {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    // Text is used as it stands, and other types take their text form through storedText.
    std::string s = sqlite3_value_type(argv[0]) == SQLITE_TEXT ? text(argv[0]) : storedText(argv[0]);
    // The arguments are the value, the column's limit in bytes, and then the three name parts.
    // 'čas' is 4 bytes, so it does not fit a limit of 3.
    auto n = static_cast<size_t>(sqlite3_value_int64(argv[1]));
    if (s.size() > n)
      fail(12899, "value too large for column " + columnRef(argv + 2) + " (actual: " + std::to_string(s.size()) +
                      ", maximum: " + std::to_string(n) + ")");
    // A CHAR column is padded with blanks up to its full byte length.
    if (Pad) s.append(n - s.size(), ' ');
    resultText(ctx, s);
  });
}

void fnStoreNumber(sqlite3_context* ctx, int, sqlite3_value** argv) {
  guarded(ctx, [&] {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    Num n = number(argv[0]);
    // argv[1] is the precision and argv[2] the scale. A negative scale skips the rounding step.
    auto p = sqlite3_value_int64(argv[1]);
    auto s = sqlite3_value_int64(argv[2]);
    if (s >= 0 && !(n.isInt)) n = Num{false, 0, roundTo(n.d, static_cast<int>(s), false)};
    if (p > 0) {
      // The integer part may hold p - max(s,0) digits. For NUMBER(5,2) the limit is 1000, so
      // 999.99 fits and 1234.5 raises ORA-01438. A precision of 0 or less skips the check.
      double limit = std::pow(10.0, static_cast<double>(p - std::max<std::int64_t>(s, 0)));
      if (std::fabs(n.value()) >= limit) fail(1438);
    }
    resultNum(ctx, n);
  });
}

void fnStoreDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
  guarded(ctx, [&] {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    // A storage-form date is normalized. Any other text is parsed with the session format, and a
    // number raises ORA-00932.
    if (auto d = dateOf(argv[0])) return resultText(ctx, storageDate(*d));
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) fail(932, "inconsistent datatypes: expected DATE got NUMBER");
    resultText(ctx, storageDate(parseDate(text(argv[0]), kSessionDateFormat, rt(ctx).env)));
  });
}

// Triggers: see EngineCatalog::createTrigger.
void fnTriggerIdle(sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_int(ctx, rt(ctx).triggerDepth == 0); }
void fnTriggerEnter(sqlite3_context* ctx, int, sqlite3_value**) {
  // Each enter raises the depth, and ora_trigger_idle gives 1 only at depth 0.
  ++rt(ctx).triggerDepth;
  sqlite3_result_null(ctx);
}
void fnTriggerLeave(sqlite3_context* ctx, int, sqlite3_value**) {
  // The depth never goes below zero, even if there are more leaves than enters.
  if (rt(ctx).triggerDepth > 0) --rt(ctx).triggerDepth;
  sqlite3_result_null(ctx);
}

}  // namespace

// ------------------------------------------------------------------------------------------- routines

namespace {
void expectArgs(const std::string& path, int argc, int n) {
  // The message names the routine without its owner.
  if (argc != n) fail(6550, "PLS-00306: wrong number or types of arguments in call to '" + splitPath(path).second + "'");
}
}  // namespace

void callRoutine(Runtime& r, const std::string& path, int argc, sqlite3_value** argv, sqlite3_context* ctx) {
  // The routine's path is looked up in the catalog, and its builtin field picks the branch below.
  // An unknown path or builtin raises ORA-00904.
  const RoutineInfo* info = r.catalog ? r.catalog->routine(path) : nullptr;
  if (!info) fail(904, "\"" + path + "\": invalid identifier");
  const std::string& b = info->builtin;
  if (b == "KEY_GENERATOR") {
    // A new key per table name on every call, higher than every key handed out before (kept in
    // SYS.VELARIS_KEYGEN, where a schema script may also set a starting value) and higher than every key
    // stored in the table's numeric primary key (the table of that name in the routine's own schema).
    expectArgs(path, argc, 1);
    if (isNull(argv[0])) fail(6502, "PL/SQL: numeric or value error");
    std::string table = base::upperAscii(text(argv[0]));
    std::int64_t next = 1;
    Stmt& get = r.stmt("SELECT NEXT_KEY FROM \"SYS.VELARIS_KEYGEN\" WHERE TABLE_NAME = ?");
    get.bind(1, table);
    // A missing row or a NULL NEXT_KEY leaves next at 1.
    if (get.step() && !get.isNull(0)) next = get.int64(0);
    get.reset();
    std::string owner = splitPath(path).first;
    // The table's current maximum is read only when the catalog reports a primary key column.
    if (std::string col = r.catalog->primaryKeyColumn(owner, table); !col.empty()) {
      Stmt& top = r.stmt("SELECT max(" + quoteId(col) + ") FROM " + quoteId(physicalName(owner, table)));
      // For example, with a stored value of 10 and a table maximum of 14, next becomes 15 and 16
      // is stored for the following call.
      if (top.step() && !top.isNull(0)) next = std::max(next, top.int64(0) + 1);
      top.reset();
    }
    Stmt& put = r.stmt(
        "INSERT INTO \"SYS.VELARIS_KEYGEN\"(TABLE_NAME, NEXT_KEY) VALUES(?1, ?2) "
        "ON CONFLICT(TABLE_NAME) DO UPDATE SET NEXT_KEY = excluded.NEXT_KEY");
    put.bind(1, table).bind(2, next + 1).run();
    sqlite3_result_int64(ctx, next);
  } else if (b == "LOG_PARAM_INIT") {
    expectArgs(path, argc, 1);
    // A NULL or '' argument clears the tag.
    r.logTag = isNull(argv[0]) ? "" : text(argv[0]);
    sqlite3_result_null(ctx);
  } else if (b == "LOG_PARAM_USER") {
    expectArgs(path, argc, 0);
    // Gives "tag:user", or just the user when no tag is set.
    resultText(ctx, r.logTag.empty() ? r.user : r.logTag + ":" + r.user);
  } else if (b == "LARGE_RB_SWITCH") {
    expectArgs(path, argc, 2);
    std::string segment = isNull(argv[0]) ? "" : base::upperAscii(text(argv[0]));
    std::string state = isNull(argv[1]) ? "" : base::upperAscii(text(argv[1]));
    // Both arguments are upper-cased first, so the state check ignores case.
    if (state != "ONLINE" && state != "OFFLINE")
      fail(20001, "rollback segment state must be ONLINE or OFFLINE, not '" + state + "'");
    Stmt& s = r.stmt("UPDATE \"SYS.VELARIS_RB_SEGMENTS\" SET STATUS = ?2 WHERE SEGMENT_NAME = ?1");
    s.bind(1, segment).bind(2, state).run();
    // sqlite3_changes counts the rows of this UPDATE, so zero means no segment with that name.
    if (sqlite3_changes(r.db) == 0) fail(1534, "rollback segment '" + segment + "' doesn't exist");
    sqlite3_result_null(ctx);
  } else {
    fail(904, "\"" + path + "\": invalid identifier");
  }
}

// ORA_CHAR: Oracle's blank-padded comparison of two CHAR values, the shorter taken as padded with blanks
// to the length of the longer (bytes compare as unsigned, as a binary comparison of UTF-8 text does).
// The translator uses it for IN only; a plain comparison pads its shorter operand instead, since the
// Bloom filters SQLite puts on a join's automatic index hash the bytes and miss values it calls equal.
namespace {
// Compares the common prefix with memcmp, then checks the longer value's tail against blanks. 'ab'
// and 'ab ' are equal. 'ab' sorts before 'ab!' because '!' is above a blank, and after 'ab\t'
// because a tab is below one.
int compareBlankPadded(void*, int na, const void* a, int nb, const void* b) {
  const auto* x = static_cast<const unsigned char*>(a);
  const auto* y = static_cast<const unsigned char*>(b);
  const int common = std::min(na, nb);
  if (int c = std::memcmp(x, y, static_cast<size_t>(common)); c != 0) return c;
  // The longer one's rest against blanks.
  const unsigned char* rest = na > nb ? x : y;
  for (int i = common; i < std::max(na, nb); ++i)
    if (rest[i] != ' ') return (rest[i] < ' ') == (na > nb) ? -1 : 1;
  return 0;
}
}  // namespace

void registerFunctions(sqlite3* db, Runtime* runtime) {
  using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);
  // One row per SQL name and argument count. SQLite treats the same name with a different count as
  // a separate function.
  struct Def {
    const char* name;
    int args;  // -1: variadic
    Fn fn;
    bool deterministic;
  };
  static const Def defs[] = {
      {"ora_sysdate", 0, fnSysdate, false},
      {"ora_to_date", 1, fnToDate, true},
      {"ora_to_date", 2, fnToDate, true},
      {"ora_to_char", 1, fnToChar, true},
      {"ora_to_char", 2, fnToChar, true},
      {"ora_to_number", 1, fnToNumber, true},
      {"ora_substr", 2, fnSubstr, true},
      {"ora_substr", 3, fnSubstr, true},
      {"ora_instr", -1, fnInstr, true},
      {"ora_length", 1, fnLength, true},
      {"ora_upper", 1, fnCase<toUpper>, true},
      {"ora_lower", 1, fnCase<toLower>, true},
      {"ora_rtrim", -1, fnTrim<2>, true},
      {"ora_ltrim", -1, fnTrim<1>, true},
      {"ora_trim", 1, fnTrim<3>, true},
      {"ora_replace", -1, fnReplace, true},
      {"ora_lpad", -1, fnPad<true>, true},
      {"ora_rpad", -1, fnPad<false>, true},
      {"ora_nvl", 2, fnNvl, true},
      {"ora_nvl2", 3, fnNvl2, true},
      {"ora_decode", -1, fnDecode, true},
      {"ora_trunc", -1, fnTruncRound<true>, true},
      {"ora_round", -1, fnTruncRound<false>, true},
      {"ora_abs", 1, fnAbs, true},
      {"ora_mod", 2, fnMod, true},
      {"ora_sign", 1, fnSign, true},
      {"ora_greatest", -1, fnExtreme<true>, true},
      {"ora_least", -1, fnExtreme<false>, true},
      {"ora_chr", 1, fnChr, true},
      {"ora_ascii", 1, fnAscii, true},
      {"ora_concat", -1, fnConcat, true},
      {"ora_div", 2, fnDiv, true},
      {"ora_empty_clob", 0, fnEmptyClob, true},
      {"ora_user", 0, fnUser, false},
      {"ora_nextval", 1, fnNextval, false},
      {"ora_currval", 1, fnCurrval, false},
      {"ora_call", -1, fnCall, false},
      {"ora_store_char", 5, fnStoreText<true>, true},
      {"ora_store_varchar", 5, fnStoreText<false>, true},
      {"ora_store_number", 6, fnStoreNumber, true},
      {"ora_store_date", 1, fnStoreDate, true},
      {"ora_trigger_idle", 0, fnTriggerIdle, false},
      {"ora_trigger_enter", 0, fnTriggerEnter, false},
      {"ora_trigger_leave", 0, fnTriggerLeave, false},
  };
  for (const Def& d : defs) {
    // Deterministic functions are also marked innocuous. Functions that read the clock or session,
    // or change state, get neither flag.
    int flags = SQLITE_UTF8 | (d.deterministic ? SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS : 0);
    int rc = sqlite3_create_function_v2(db, d.name, d.args, flags, runtime, d.fn, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throwSqlite(db, rc, std::string("registering ") + d.name);
  }
  // Unlike the functions, the collation has no user data and does not use the Runtime.
  int rc = sqlite3_create_collation_v2(db, "ORA_CHAR", SQLITE_UTF8, nullptr, compareBlankPadded, nullptr);
  if (rc != SQLITE_OK) throwSqlite(db, rc, "registering the collation ORA_CHAR");
}

}  // namespace db::embedded
