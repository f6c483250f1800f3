// Date and number texts in the system's fixed forms: dates as "DD.MM.YYYY" (with " HH:MM:SS" where a time
// is wanted), numbers with a decimal separator handed in by the caller (a setting, never a global).
// today() and now() read the clock of an Env, so tests can stop it.
//
// Contract: formatting never fails; parsing returns nullopt for anything that is not a valid date, time
// or number in the accepted forms, and never throws.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/DateTime.h"

namespace base {

class Env;

DateTime today(Env* env = nullptr);  // time fields zero
DateTime now(Env* env = nullptr);

bool isLeapYear(int year);
int daysInMonth(int year, int month);  // 0 for a month outside 1..12
// A calendar date of the years 1..9999 and a time of day 00:00:00..23:59:59.
bool isValidDate(const DateTime& d);

// Writes v as exactly `width` decimal digits at `out` (leading zeros); false, leaving `out` unspecified, when v
// is negative or needs more digits (the caller falls back to printf's form then). For date texts written per
// row, without printf.
bool putDigits(char* out, int v, int width);

std::string formatDate(const DateTime& d);      // "DD.MM.YYYY"
std::string formatDateTime(const DateTime& d);  // "DD.MM.YYYY HH:MM:SS"
// The database's date text: "DD.MM.YYYY", followed by " HH:MM:SS" when the time is not midnight.
std::string formatDbDate(const DateTime& d);
// "DD.MM.YYYY", optionally followed by blanks and "HH:MM" or "HH:MM:SS"; day and month may have one digit.
// Blanks around the whole text are allowed. The result must be a valid date and time.
std::optional<DateTime> parseDateTime(std::string_view text);

// Fixed-point text of `value` with `decimals` places (0..18) and `sep` as the decimal separator.
std::string formatFixed(double value, int decimals, char sep = '.');
// The shortest decimal text that reads back as `value` (no exponent for the magnitudes numbers of a
// database take, "-0" printed as "0"), with `sep` as the decimal separator.
std::string formatShortest(double value, char sep = '.');
// A number text with '.' or ',' as the separator (see toFloat in base/Text.h).
std::optional<double> parseNumber(std::string_view text);

}  // namespace base
