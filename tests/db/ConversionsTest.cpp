// Date and number texts of the database layer: lenient TO_DATE, TO_CHAR of dates, the texts tasks see,
// and the conversion of values given to variables.
#include <gtest/gtest.h>

#include "db/Conversions.h"
#include "db/Error.h"

namespace db {
namespace {

struct DateCase {
  const char* text;
  const char* format;
  const char* storage;
};

TEST(ParseDate, LenientForms) {
  const DateCase cases[] = {
      {"05.03.2024", "DD.MM.YYYY", "2024-03-05 00:00:00"},
      {"05032024", "DD.MM.YYYY", "2024-03-05 00:00:00"},            // punctuation left out
      {"05/03/2024", "DD.MM.YYYY", "2024-03-05 00:00:00"},          // any punctuation matches
      {"5.3.2024", "DD.MM.YYYY", "2024-03-05 00:00:00"},            // leading zeros missing
      {"05.03.2024", "DD.MM.YYYY HH24:MI:SS", "2024-03-05 00:00:00"},  // time left out at the end
      {"05.03.2024 14:07", "DD.MM.YYYY HH24:MI:SS", "2024-03-05 14:07:00"},
      {"05.03.2024 14:07:09", "DD.MM.YYYY HH24:MI:SS", "2024-03-05 14:07:09"},
      {"2024-03-05", "YYYY-MM-DD", "2024-03-05 00:00:00"},
      {"29.02.2024", "dd.mm.yyyy", "2024-02-29 00:00:00"},
      {"  05.03.2024  ", "DD.MM.YYYY", "2024-03-05 00:00:00"},
      {"05.03.2024 02:30:00 PM", "DD.MM.YYYY HH:MI:SS AM", "2024-03-05 14:30:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.format);
    // Each parsed date is checked through storageDate's text, so one string comparison checks
    // every field, including the time set to zero when the text leaves it out.
    EXPECT_EQ(storageDate(parseDate(c.text, c.format)), c.storage);
  }
}

TEST(ParseDate, Errors) {
  struct Case {
    const char* text;
    int code;
    // A default member initializer, so most cases give only text and code and are parsed against
    // the full date-and-time format.
    const char* format = "DD.MM.YYYY HH24:MI:SS";
  };
  const Case cases[] = {
      {"05.03.2024x", 1830, "DD.MM.YYYY"}, {"05.03.20245", 1830, "DD.MM.YYYY"},  // text left after the format
      {"05.03", 1840},                                // too short
      {"ab.03.2024", 1858},                           // letter where a digit is expected
      {"05.13.2024", 1843}, {"32.01.2024", 1847},     // month, day out of range
      {"30.02.2024", 1839}, {"29.02.2023", 1839},     // day beyond the month
      {"05.03.2024 24:00:00", 1850}, {"05.03.2024 10:60:00", 1851}, {"05.03.2024 10:00:60", 1852},
  };
  for (const auto& [text, code, format] : cases) {
    SCOPED_TRACE(text);
    try {
      parseDate(text, format);
      // ADD_FAILURE rather than FAIL, so one case that parses without an error does not stop the
      // loop before the remaining cases.
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.code(), code) << e.what();
      // The message starts with the five-digit code: for 1830 the first nine characters are
      // "ORA-01830"; this holds for the four-digit codes used here.
      EXPECT_EQ(std::string(e.what()).substr(0, 9), "ORA-0" + std::to_string(code));
    }
  }
  // Only that an Error is thrown is checked here, not its code.
  EXPECT_THROW(parseDate("05.03.2024", "DD.QQ.YYYY"), Error);  // unknown format element
}

TEST(FormatDate, KeepsLeadingZerosAndPunctuation) {
  // Fields run year, month, day, hour, minute, second, as the expected texts show.
  DateTime d{2024, 3, 5, 14, 7, 9};
  EXPECT_EQ(formatDate(d, "DD.MM.YYYY HH24:MI:SS"), "05.03.2024 14:07:09");
  EXPECT_EQ(formatDate(d, "YYYYMMDD"), "20240305");
  // Quoted text in the format is copied as it stands, and YY gives the year's last two digits.
  EXPECT_EQ(formatDate(d, "\"dne\" DD/MM/YY"), "dne 05/03/24");
  // HH is the 12-hour clock: 14:07 becomes 02:07 with PM.
  EXPECT_EQ(formatDate(d, "HH:MI AM"), "02:07 PM");
}

TEST(TaskText, DatesNumbersNull) {
  // At 00:00:00 the time is left out; any other time is written in full.
  EXPECT_EQ(taskDateText({2024, 3, 5, 0, 0, 0}), "05.03.2024");
  EXPECT_EQ(taskDateText({2024, 3, 5, 14, 7, 9}), "05.03.2024 14:07:09");
  // 0.1 + 0.2 is not exactly 0.3 as a double, yet its text is "0.3"; 1e-7 is written without an
  // exponent, and 85.0 without a fraction.
  const std::pair<double, const char*> numbers[] = {{12.5, "12.5"}, {85.0, "85"}, {0.5, "0.5"}, {-0.25, "-0.25"},
                                                    {0.1 + 0.2, "0.3"}, {1234567.125, "1234567.125"},
                                                    {1e-7, "0.0000001"}, {123456789012.5, "123456789012.5"}, {-3.75, "-3.75"}};
  for (auto [v, text] : numbers) EXPECT_EQ(numberText(v), text) << v;
  // The second argument is the decimal separator, and the third says whether a zero goes before
  // it.
  EXPECT_EQ(numberText(0.5, ',', true), "0,5");
  EXPECT_EQ(numberText(0.5, '.', false), ".5");
  EXPECT_EQ(taskText(Value(), false), "");
  EXPECT_EQ(taskText(Value(std::int64_t{42}), false), "42");
  // With true, a stored date text comes back in the task's date form; with false, it comes back
  // unchanged.
  EXPECT_EQ(taskText(Value("2024-03-05 00:00:00"), true), "05.03.2024");
  EXPECT_EQ(taskText(Value("2024-03-05 00:00:00"), false), "2024-03-05 00:00:00");
}

TEST(NormalizeVariable, ConvertsByKind) {
  // An empty text becomes null for strings and for integers alike.
  EXPECT_TRUE(normalizeVariable(VarType::String, Value("")).isNull());
  EXPECT_TRUE(normalizeVariable(VarType::Integer, Value("")).isNull());
  EXPECT_EQ(std::get<std::int64_t>(normalizeVariable(VarType::Integer, Value(" 42 ")).raw()), 42);
  // 2.6 rounds to 3 rather than being cut to 2.
  EXPECT_EQ(std::get<std::int64_t>(normalizeVariable(VarType::Integer, Value(2.6)).raw()), 3);
  EXPECT_DOUBLE_EQ(std::get<double>(normalizeVariable(VarType::Float, Value("12.5")).raw()), 12.5);
  EXPECT_EQ(std::get<std::string>(normalizeVariable(VarType::String, Value(std::int64_t{7})).raw()), "7");
  // Date variables take the lenient forms of parseDate: "5.3.2024 8:05" is stored as 08:05:00.
  EXPECT_EQ(std::get<std::string>(normalizeVariable(VarType::Date, Value("5.3.2024 8:05")).raw()),
            "2024-03-05 08:05:00");
  EXPECT_EQ(std::get<std::string>(normalizeVariable(VarType::Date, Value("2024-03-05 08:05:00")).raw()),
            "2024-03-05 08:05:00");
  // "-" and "." contain no digit, and "1.2.3" and "12a" have characters left over; each one fails
  // with code 1722.
  for (const char* bad : {"abc", "1.2.3", "12a", "-", "."}) {
    try {
      normalizeVariable(VarType::Integer, Value(bad));
      ADD_FAILURE() << bad;
    } catch (const Error& e) {
      EXPECT_EQ(e.code(), 1722) << bad;
    }
  }
  EXPECT_THROW(normalizeVariable(VarType::Date, Value("31.04.2024")), Error);
}

}  // namespace
}  // namespace db
