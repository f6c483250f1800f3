// Date and number texts; see base/DateText.h.
#include "base/DateText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "base/Env.h"
#include "base/Text.h"

namespace base {

// A null Env means the process-wide POSIX one.
DateTime today(Env* env) { return (env != nullptr ? env : Env::defaultEnv())->today(); }
DateTime now(Env* env) { return (env != nullptr ? env : Env::defaultEnv())->now(); }

// 2024 and 2000 are leap years; 1900 is not, because it is divisible by 100 but not by 400.
bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

bool isValidDate(const DateTime& d) {
  return d.year >= 1 && d.year <= 9999 && d.day >= 1 && d.day <= daysInMonth(d.year, d.month) && d.hour >= 0 &&
         d.hour <= 23 && d.minute >= 0 && d.minute <= 59 && d.second >= 0 && d.second <= 59;
}

// Digits are written from the right, one per place. Any quotient left after width places means the
// value was too wide: 123 at width 2 writes "23" and returns false.
bool putDigits(char* out, int v, int width) {
  if (v < 0) return false;
  for (int i = width - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + v % 10);
    v /= 10;
  }
  return v == 0;
}

// Dates are written for every row a query fetches, so the usual case avoids printf.
std::string formatDate(const DateTime& d) {
  // The buffer starts as the template, so the dots stay at offsets 2 and 5 and only the digit
  // fields are filled in. A negative field, or a year above 9999, falls back to snprintf, which
  // writes the wider text.
  char buf[40] = "dd.mm.yyyy";
  if (putDigits(buf, d.day, 2) && putDigits(buf + 3, d.month, 2) && putDigits(buf + 6, d.year, 4))
    return std::string(buf, 10);
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d.day, d.month, d.year);
  return buf;
}

std::string formatDateTime(const DateTime& d) {
  // The leading blank separates the time from the date once the two are joined.
  char buf[40] = " hh:mi:ss";
  if (!(putDigits(buf + 1, d.hour, 2) && putDigits(buf + 4, d.minute, 2) && putDigits(buf + 7, d.second, 2)))
    std::snprintf(buf, sizeof buf, " %02d:%02d:%02d", d.hour, d.minute, d.second);
  return formatDate(d) + buf;
}

std::string formatDbDate(const DateTime& d) {
  if (d.hour == 0 && d.minute == 0 && d.second == 0) return formatDate(d);
  return formatDateTime(d);
}

namespace {

// Reads 1..maxDigits digits at `pos`.
bool readNumber(std::string_view s, std::size_t& pos, int minDigits, int maxDigits, int* out) {
  // Reading stops after maxDigits, so "123" with a maximum of 2 reads 12 and leaves pos on the
  // "3". When fewer than minDigits are read, pos is still advanced but *out is not written.
  std::size_t start = pos;
  int v = 0;
  while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9' && static_cast<int>(pos - start) < maxDigits) {
    v = v * 10 + (s[pos] - '0');
    ++pos;
  }
  int n = static_cast<int>(pos - start);
  if (n < minDigits) return false;
  *out = v;
  return true;
}

bool expect(std::string_view s, std::size_t& pos, char c) {
  if (pos >= s.size() || s[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

std::optional<DateTime> parseDateTime(std::string_view text) {
  std::string_view s = trimView(text);
  std::size_t pos = 0;
  DateTime d;
  if (!readNumber(s, pos, 1, 2, &d.day) || !expect(s, pos, '.') || !readNumber(s, pos, 1, 2, &d.month) ||
      !expect(s, pos, '.') || !readNumber(s, pos, 4, 4, &d.year)) {
    return std::nullopt;
  }
  // The time part is optional but needs at least one blank before it. "1.2.2024 7:05" parses to
  // day 1, month 2, year 2024, 07:05:00.
  if (pos < s.size()) {
    std::size_t blanks = pos;
    while (pos < s.size() && s[pos] == ' ') ++pos;
    if (pos == blanks) return std::nullopt;
    if (!readNumber(s, pos, 1, 2, &d.hour) || !expect(s, pos, ':') || !readNumber(s, pos, 2, 2, &d.minute)) {
      return std::nullopt;
    }
    if (pos < s.size() && (!expect(s, pos, ':') || !readNumber(s, pos, 2, 2, &d.second))) return std::nullopt;
    // Anything left after the time, such as a third colon field, rejects the whole text.
    if (pos != s.size()) return std::nullopt;
  }
  // This is where the calendar is checked, so "31.02.2024" or hour 24 fail here rather than in the
  // parser.
  if (!isValidDate(d)) return std::nullopt;
  return d;
}

std::string formatFixed(double value, int decimals, char sep) {
  if (decimals < 0) decimals = 0;
  if (decimals > 18) decimals = 18;
  if (!std::isfinite(value)) value = 0;
  // 400 bytes hold the largest finite double in %f form: about 309 integer digits, plus a sign, a
  // point, 18 decimals and the terminator.
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  std::string r = buf;
  // Rounding a small negative value gives "-0.00" (for example -0.001 at two places), and the
  // minus is stripped so the text reads "0.00".
  if (r.size() > 1 && r[0] == '-' && r.find_first_not_of("0.", 1) == std::string::npos) r.erase(0, 1);
  if (sep != '.') {
    for (char& c : r) {
      if (c == '.') c = sep;
    }
  }
  return r;
}

std::string formatShortest(double value, char sep) {
  if (!std::isfinite(value)) return "0";
  if (value == 0) return "0";
  char buf[400];
  // to_chars with fixed format writes the shortest text that reads back as the same double. If it
  // fails, "0" is returned.
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  std::string r = ec == std::errc() ? std::string(buf, ptr) : std::string("0");
  if (sep != '.') {
    for (char& c : r) {
      if (c == '.') c = sep;
    }
  }
  return r;
}

std::optional<double> parseNumber(std::string_view text) { return toFloat(text); }

}  // namespace base
