// Text forms of dates and numbers shared by the database API and the embedded engine.
//
// Dates travel inside the engine as "YYYY-MM-DD HH:MM:SS" (the storage form). Tasks see them as
// "DD.MM.YYYY", followed by " HH:MM:SS" when the time is not midnight, and give them as text that is read
// leniently, as Oracle's TO_DATE reads it without FX. Numbers reach tasks as their shortest decimal text.
// Every failure throws db::Error with Oracle's code (ORA-018xx for dates, ORA-01722 for numbers).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/DateTime.h"
#include "db/Value.h"

namespace base {
class Env;
}

namespace db {

// Dates are base's calendar values (base/DateTime.h; the calendar helpers are in base/DateText.h).
using base::DateTime;

// The session's date format: DD.MM.YYYY with an optional time.
inline constexpr std::string_view kSessionDateFormat = "DD.MM.YYYY HH24:MI:SS";

// Oracle's TO_DATE without FX: punctuation may be left out when every digit is there, any
// non-alphanumeric character matches a punctuation character of the format, leading zeros may be missing
// when separated, time elements at the end may be missing. Elements: DD MM YYYY YY RR HH24 HH HH12 MI SS.
// A year or month the format leaves out is the current one, read from `env`'s clock (nullptr: the
// process's).
DateTime parseDate(std::string_view text, std::string_view format = kSessionDateFormat,
                   base::Env* env = nullptr);

// TO_CHAR(date, format): DD MM YYYY YY HH24 HH HH12 MI SS AM/PM, "literal" and punctuation.
// Unknown elements: ORA-01821.
std::string formatDate(const DateTime& d, std::string_view format);

// The storage form "YYYY-MM-DD HH:MM:SS" and back (nullopt when the text is not exactly that form).
std::string storageDate(const DateTime& d);
std::optional<DateTime> parseStorageDate(std::string_view text);

// What a task sees: DD.MM.YYYY[ HH:MM:SS] (base::formatDbDate).
std::string taskDateText(const DateTime& d);

// A number as its shortest decimal text (15 significant digits at most, no exponent for ordinary
// magnitudes). leadingZero=false gives Oracle's server-side form (".5").
std::string numberText(double v, char decimalSeparator = '.', bool leadingZero = true);
std::string numberText(std::int64_t v);

// Oracle's TO_NUMBER of a text: blanks around, sign, digits with one decimal point (or the given
// separator), optional exponent. nullopt when it does not convert.
std::optional<double> parseNumber(std::string_view text, char decimalSeparator = '.');
// As above, keeping integers exact: an integral value within int64 comes back as an integer Value.
std::optional<Value> parseNumberValue(std::string_view text, char decimalSeparator = '.');

// The value a variable of the given kind holds after a task set it to `value` (dates in storage form,
// numbers converted from text, "" as Null). Throws ORA-01722 / ORA-018xx.
Value normalizeVariable(VarType type, const Value& value, char decimalSeparator = '.');

// A value as the text a task reads (NULL as "", numbers shortest, storage dates as task dates when
// `isDate`).
std::string taskText(const Value& v, bool isDate, char decimalSeparator = '.');

// "ORA-01722: invalid number" etc.: the standard message of the codes this layer raises itself.
[[noreturn]] void throwOra(int code, const std::string& detail = {});
std::string oraMessage(int code, const std::string& detail = {});

}  // namespace db
