// Date and number texts of the database layer; see Conversions.h.
#include "db/Conversions.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/DateText.h"
#include "db/Error.h"

namespace db {

// Builds "ORA-", the code padded to five digits, ": ", then detail when given, else the fixed text
// for the code; 1722 without detail gives "ORA-01722: invalid number", and a code not listed gives
// "ORA-nnnnn: error".
std::string oraMessage(int code, const std::string& detail) {
  const char* text = nullptr;
  switch (code) {
    case 1008: text = "not all variables bound"; break;
    case 1438: text = "value larger than specified precision allowed for this column"; break;
    case 1476: text = "divisor is equal to zero"; break;
    case 1722: text = "invalid number"; break;
    case 1821: text = "date format not recognized"; break;
    case 1830: text = "date format picture ends before converting entire input string"; break;
    case 1839: text = "date not valid for month specified"; break;
    case 1840: text = "input value not long enough for date format"; break;
    case 1841: text = "(full) year must be between -4713 and +9999, and not be 0"; break;
    case 1843: text = "not a valid month"; break;
    case 1847: text = "day of month must be between 1 and last day of month"; break;
    case 1850: text = "hour must be between 0 and 23"; break;
    case 1851: text = "minutes must be between 0 and 59"; break;
    case 1852: text = "seconds must be between 0 and 59"; break;
    case 1858: text = "a non-numeric character was found where a numeric was expected"; break;
    default: text = "error"; break;
  }
  char head[16];
  std::snprintf(head, sizeof head, "ORA-%05d: ", code);
  std::string m = head;
  m += detail.empty() ? text : detail;
  return m;
}

// Every date and number failure below leaves through here, so callers get a db::Error carrying the
// code and its text.
void throwOra(int code, const std::string& detail) { throw Error(code, oraMessage(code, detail)); }

// ------------------------------------------------------------------------------------------------ dates

using base::daysInMonth;

namespace {

// The items a date format picture is split into; only Punct and Literal use the text of FormatItem
// when parsing or writing.
enum class El { Day, Month, Year4, Year2, Hour24, Hour12, Minute, Second, Meridian, Punct, Literal };

struct FormatItem {
  El el;
  std::string text;  // Punct: the character; Literal: the quoted text
};

bool isAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// word must already be upper case: only the characters of s are upper-cased, so lower-case format
// letters still match.
bool startsWithCi(std::string_view s, size_t pos, std::string_view word) {
  if (pos + word.size() > s.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(s[pos + i])) != word[i]) return false;
  return true;
}

std::vector<FormatItem> parseFormat(std::string_view f) {
  // The first prefix that matches wins, so YYYY stands before YY and HH24, HH12 before HH; with HH
  // first, "HH24" would leave "24", which matches nothing and raises ORA-01821.
  static const std::pair<std::string_view, El> kElements[] = {
      {"YYYY", El::Year4}, {"HH24", El::Hour24}, {"HH12", El::Hour12}, {"YY", El::Year2}, {"RR", El::Year2},
      {"DD", El::Day},     {"MM", El::Month},    {"MI", El::Minute},   {"SS", El::Second}, {"HH", El::Hour12},
      {"AM", El::Meridian}, {"PM", El::Meridian}};
  std::vector<FormatItem> out;
  size_t i = 0;
  while (i < f.size()) {
    char c = f[i];
    if (c == '"') {
      size_t end = f.find('"', i + 1);
      // An unclosed quote makes the whole format invalid.
      if (end == std::string_view::npos) throwOra(1821);
      out.push_back({El::Literal, std::string(f.substr(i + 1, end - i - 1))});
      i = end + 1;
      continue;
    }
    // Every non-alphanumeric character, a blank included, becomes a Punct of its own.
    if (!isAlnum(c)) {
      out.push_back({El::Punct, std::string(1, c)});
      ++i;
      continue;
    }
    if (startsWithCi(f, i, "FM") || startsWithCi(f, i, "FX")) {  // modifiers: accepted, leniency kept
      i += 2;
      continue;
    }
    bool found = false;
    for (auto& [word, el] : kElements) {
      if (startsWithCi(f, i, word)) {
        out.push_back({el, std::string(word)});
        i += word.size();
        found = true;
        break;
      }
    }
    // Any other letter or digit run, for example "MON" or "DY", raises ORA-01821.
    if (!found) throwOra(1821);
  }
  return out;
}

// The items a text may stop before: time elements and separators, which keep their defaults; a
// missing date element is an error.
bool isTimeElement(El e) {
  return e == El::Hour24 || e == El::Hour12 || e == El::Minute || e == El::Second || e == El::Meridian ||
         e == El::Punct || e == El::Literal;
}

// The most digits read for one element: four for YYYY, two for every other element.
int width(El e) { return e == El::Year4 ? 4 : 2; }

}  // namespace

// Reads the text against the picture one item at a time, with p as the position in the text, then
// checks the whole date; any mismatch throws.
DateTime parseDate(std::string_view text, std::string_view format, base::Env* env) {
  std::vector<FormatItem> items = parseFormat(format);
  // Parts the format leaves out come from now: this year and month, day 1, time 00:00:00; "15:30"
  // read with "HH24:MI" gives the first day of this month at 15:30.
  DateTime now_ = base::now(env);
  DateTime d{now_.year, now_.month, 1, 0, 0, 0};
  bool pm = false, hasMeridian = false;
  // Leading blanks are ignored, as Oracle does.
  size_t p = 0;
  while (p < text.size() && text[p] == ' ') ++p;
  for (size_t k = 0; k < items.size(); ++k) {
    const FormatItem& it = items[k];
    // A text that ends early is accepted only when the rest of the format is time items; a full
    // day, month and year read with "DD.MM.YYYY HH24:MI" gives midnight, while "5.3" read with
    // "DD.MM.YYYY" raises ORA-01840.
    if (p >= text.size()) {
      // The rest of the format may only be time elements (they default to zero).
      for (size_t r = k; r < items.size(); ++r)
        if (!isTimeElement(items[r].el)) throwOra(1840);
      break;
    }
    switch (it.el) {
      case El::Punct:
        if (!isAlnum(text[p])) ++p;  // any punctuation matches; a digit means it was left out
        break;
      case El::Literal:
        // A literal that is not found is passed over and p stays where it was.
        if (text.substr(p, it.text.size()) == it.text) p += it.text.size();
        break;
      case El::Meridian:
        if (startsWithCi(text, p, "AM") || startsWithCi(text, p, "PM")) {
          pm = startsWithCi(text, p, "PM");
          hasMeridian = true;
          p += 2;
        } else {
          throwOra(1858);
        }
        break;
      default: {
        // Digits are read greedily up to the width, so "0503" read with "DDMM" splits into 05 and
        // 03; an element with no digit at all raises ORA-01858.
        int w = width(it.el), n = 0, v = 0;
        while (n < w && p < text.size() && isDigit(text[p])) {
          v = v * 10 + (text[p] - '0');
          ++p;
          ++n;
        }
        if (n == 0) throwOra(1858);
        switch (it.el) {
          case El::Day: d.day = v; break;
          case El::Month: d.month = v; break;
          // A YYYY element of one or two digits is added to 2000, so "7" reads as 2007; three or
          // four digits stand as they are.
          case El::Year4: d.year = n <= 2 ? 2000 + v : v; break;
          // The century of the current year is kept and only its last two digits replaced; RR is
          // read exactly like YY.
          case El::Year2: d.year = (now_.year / 100) * 100 + v; break;
          case El::Hour24: d.hour = v; break;
          case El::Hour12:
            // HH and HH12 take only 1 to 12; the hour is stored as read and moved to 24-hour time
            // after the loop.
            if (v < 1 || v > 12) throwOra(1850, "hour must be between 1 and 12");
            d.hour = v;
            break;
          case El::Minute: d.minute = v; break;
          case El::Second: d.second = v; break;
          default: break;
        }
      }
    }
  }
  while (p < text.size() && text[p] == ' ') ++p;
  if (p < text.size()) throwOra(1830);
  // With a meridian, 12 AM becomes 0 (12 % 12 + 0) and 12 PM stays 12 (12 % 12 + 12); 3 PM gives
  // 15. Without one, an HH12 value keeps its face value.
  if (hasMeridian) d.hour = d.hour % 12 + (pm ? 12 : 0);
  // The checks run only after all items are read and in this order, so a text with several bad
  // parts reports the first of year, month, day range, day for the month, hour, minute, second.
  if (d.year == 0) throwOra(1841);
  if (d.month < 1 || d.month > 12) throwOra(1843);
  if (d.day < 1 || d.day > 31) throwOra(1847);
  // The day is checked against the month's real length: day 30 in month 2 raises ORA-01839, while
  // day 32 raises ORA-01847 above.
  if (d.day > daysInMonth(d.year, d.month)) throwOra(1839);
  if (d.hour > 23) throwOra(1850);
  if (d.minute > 59) throwOra(1851);
  if (d.second > 59) throwOra(1852);
  return d;
}

// Writes each element zero-padded and each literal without its quotes; YY prints the year's last
// two digits and HH12 turns hour 0 into 12, so 00:30 with "HH12:MI AM" gives "12:30 AM".
std::string formatDate(const DateTime& d, std::string_view format) {
  std::string out;
  char buf[16];
  for (const FormatItem& it : parseFormat(format)) {
    switch (it.el) {
      case El::Punct:
      case El::Literal: out += it.text; break;
      case El::Day: std::snprintf(buf, sizeof buf, "%02d", d.day); out += buf; break;
      case El::Month: std::snprintf(buf, sizeof buf, "%02d", d.month); out += buf; break;
      case El::Year4: std::snprintf(buf, sizeof buf, "%04d", d.year); out += buf; break;
      case El::Year2: std::snprintf(buf, sizeof buf, "%02d", d.year % 100); out += buf; break;
      case El::Hour24: std::snprintf(buf, sizeof buf, "%02d", d.hour); out += buf; break;
      case El::Hour12: std::snprintf(buf, sizeof buf, "%02d", d.hour % 12 == 0 ? 12 : d.hour % 12); out += buf; break;
      case El::Minute: std::snprintf(buf, sizeof buf, "%02d", d.minute); out += buf; break;
      case El::Second: std::snprintf(buf, sizeof buf, "%02d", d.second); out += buf; break;
      case El::Meridian: out += d.hour < 12 ? "AM" : "PM"; break;
    }
  }
  return out;
}

std::string storageDate(const DateTime& d) {
  // Written for every date bound or stored, so the usual case avoids printf.
  char buf[32] = "yyyy-mm-dd hh:mi:ss";
  // putDigits fills the fixed slots of the template; when any call returns false, snprintf writes
  // the same layout, printing a value that does not fit its slot in full.
  if (base::putDigits(buf, d.year, 4) && base::putDigits(buf + 5, d.month, 2) && base::putDigits(buf + 8, d.day, 2) &&
      base::putDigits(buf + 11, d.hour, 2) && base::putDigits(buf + 14, d.minute, 2) &&
      base::putDigits(buf + 17, d.second, 2))
    return std::string(buf, 19);
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute,
                d.second);
  return buf;
}

// Accepts only the exact 19-character storage layout with digits in every numeric slot and valid
// ranges; anything else gives nullopt, which lets callers fall back to another parser.
std::optional<DateTime> parseStorageDate(std::string_view t) {
  if (t.size() != 19 || t[4] != '-' || t[7] != '-' || t[10] != ' ' || t[13] != ':' || t[16] != ':')
    return std::nullopt;
  auto num = [&](size_t pos, size_t n, int& out) {
    int v = 0;
    for (size_t i = pos; i < pos + n; ++i) {
      if (!isDigit(t[i])) return false;
      v = v * 10 + (t[i] - '0');
    }
    out = v;
    return true;
  };
  DateTime d;
  if (!num(0, 4, d.year) || !num(5, 2, d.month) || !num(8, 2, d.day) || !num(11, 2, d.hour) ||
      !num(14, 2, d.minute) || !num(17, 2, d.second))
    return std::nullopt;
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > daysInMonth(d.year, d.month) || d.hour > 23 ||
      d.minute > 59 || d.second > 59)
    return std::nullopt;
  return d;
}

std::string taskDateText(const DateTime& d) { return base::formatDbDate(d); }

// ---------------------------------------------------------------------------------------------- numbers

std::string numberText(std::int64_t v) { return std::to_string(v); }

// Integral values below 1e15 in magnitude print as integers; others are rebuilt from a
// 15-significant-digit mantissa and exponent. For 1234.5, "%.14e" gives 1.23450000000000e+03, the
// mantissa trims to 12345, exp is 3, and s becomes "1234" + "." + "5".
std::string numberText(double v, char decimalSeparator, bool leadingZero) {
  if (std::isnan(v) || std::isinf(v)) return v > 0 ? "~" : "-~";  // Oracle's text for +-infinity
  if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<std::int64_t>(v));
  // 15 significant digits (what a double holds reliably), written out without an exponent.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
  std::string mant;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p != '.') mant += *p;
  int exp = std::atoi(p + 1);
  while (mant.size() > 1 && mant.back() == '0') mant.pop_back();
  std::string s;
  if (exp >= 0) {
    // A mantissa no longer than exp + 1 digits is padded with zeros: 1e20 gives "1" followed by 20
    // zeros.
    if (static_cast<int>(mant.size()) <= exp + 1) s = mant + std::string(static_cast<size_t>(exp + 1) - mant.size(), '0');
    else s = mant.substr(0, static_cast<size_t>(exp + 1)) + "." + mant.substr(static_cast<size_t>(exp + 1));
  } else {
    // A negative exponent puts zeros after the point: 0.05 has mantissa "5" and exp -2, giving
    // "0." + one zero + "5".
    s = "0." + std::string(static_cast<size_t>(-exp - 1), '0') + mant;
  }
  if (v < 0) s = "-" + s;
  // Without a leading zero, "0.5" becomes ".5" and "-0.5" becomes "-.5".
  if (!leadingZero) {
    if (s.rfind("0.", 0) == 0) s.erase(0, 1);
    else if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
  }
  // The separator is swapped last, so the steps above can rely on '.' as the point.
  if (decimalSeparator != '.') {
    size_t dot = s.find('.');
    if (dot != std::string::npos) s[dot] = decimalSeparator;
  }
  return s;
}

// Accepts blanks or tabs around the number, an optional sign, digits with at most one point ('.'
// or sep) and an optional exponent with at least one digit; "+1,5e3" with sep ',' is rebuilt as
// "+1.5e3" for strtod.
std::optional<double> parseNumber(std::string_view t, char sep) {
  size_t b = 0, e = t.size();
  while (b < e && (t[b] == ' ' || t[b] == '\t')) ++b;
  while (e > b && (t[e - 1] == ' ' || t[e - 1] == '\t')) --e;
  if (b == e) return std::nullopt;
  std::string s;
  size_t i = b;
  if (t[i] == '+' || t[i] == '-') s += t[i++];
  int digits = 0;
  bool dot = false;
  for (; i < e; ++i) {
    char c = t[i];
    if (isDigit(c)) {
      s += c;
      ++digits;
    } else if ((c == '.' || c == sep) && !dot) {
      s += '.';
      dot = true;
    } else {
      // A second point stops the scan unconsumed, so the check i != e below fails: "1.2.3" gives
      // nullopt.
      break;
    }
  }
  // A text with no digit before any exponent, such as "." or "-", is no number.
  if (digits == 0) return std::nullopt;
  if (i < e && (t[i] == 'e' || t[i] == 'E')) {
    s += 'e';
    ++i;
    if (i < e && (t[i] == '+' || t[i] == '-')) s += t[i++];
    int ed = 0;
    for (; i < e && isDigit(t[i]); ++i, ++ed) s += t[i];
    if (ed == 0) return std::nullopt;
  }
  if (i != e) return std::nullopt;
  return std::strtod(s.c_str(), nullptr);
}

std::optional<Value> parseNumberValue(std::string_view t, char sep) {
  std::optional<double> d = parseNumber(t, sep);
  std::optional<Value> out;
  if (!d) return out;
  // Integral values within the int64 range become Integer values, others Float; "3.0" becomes the
  // integer 3.
  if (*d == std::floor(*d) && std::fabs(*d) < 9.2e18) {
    // Exact for integer texts longer than a double's mantissa.
    std::string s(t);
    char* end = nullptr;
    long long ll = std::strtoll(s.c_str(), &end, 10);
    while (end && *end == ' ') ++end;
    // strtoll's result is used only when it consumed the whole text apart from trailing blanks;
    // otherwise the double is cast, so "1e3" gives 1000 and "3.0" gives 3.
    out.emplace(static_cast<std::int64_t>(end && *end == '\0' ? ll : static_cast<long long>(*d)));
  } else {
    out.emplace(*d);
  }
  return out;
}

// Null and the empty string both normalise to Null for every type; String and Clob keep strings
// and print any other value as task text.
Value normalizeVariable(VarType type, const Value& v, char sep) {
  if (v.isNull()) return {};
  if (v.isString() && std::get<std::string>(v.raw()).empty()) return {};
  switch (type) {
    case VarType::String:
    case VarType::Clob:
      if (v.isString()) return v;
      return Value(taskText(v, false, sep));
    case VarType::Integer:
    case VarType::Float: {
      Value n = v;
      if (v.isString()) {
        std::optional<Value> p = parseNumberValue(std::get<std::string>(v.raw()), sep);
        // A text that is not a number raises ORA-01722.
        if (!p) throwOra(1722);
        n = *p;
      }
      if (type == VarType::Float) return n.isInteger() ? Value(static_cast<double>(std::get<std::int64_t>(n.raw()))) : n;
      // An Integer variable rounds a float to the nearest integer, halves away from zero: 2.5
      // becomes 3 and -2.5 becomes -3.
      if (n.isFloat()) return Value(static_cast<std::int64_t>(std::llround(std::get<double>(n.raw()))));
      return n;
    }
    case VarType::Date: {
      // A Date variable takes only text: a number raises ORA-01858.
      if (!v.isString()) throwOra(1858);
      const std::string& s = std::get<std::string>(v.raw());
      // Storage text is tried first, then the session date format; either way the stored value is
      // storage text.
      if (auto d = parseStorageDate(s)) return Value(storageDate(*d));
      return Value(storageDate(parseDate(s, kSessionDateFormat)));
    }
  }
  return v;
}

// Null gives an empty text, numbers print with sep and a leading zero, and a string in storage
// form becomes task date text only when isDate is set; any other string passes unchanged.
std::string taskText(const Value& v, bool isDate, char sep) {
  if (v.isNull()) return {};
  if (v.isInteger()) return numberText(std::get<std::int64_t>(v.raw()));
  if (v.isFloat()) return numberText(std::get<double>(v.raw()), sep, true);
  const std::string& s = std::get<std::string>(v.raw());
  if (isDate)
    if (auto d = parseStorageDate(s)) return taskDateText(*d);
  return s;
}

}  // namespace db
