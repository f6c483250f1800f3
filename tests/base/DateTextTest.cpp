// Date and number texts: the fixed forms, parsing that refuses what is not a date, and the clock of the Env.
#include <gtest/gtest.h>

#include "base/DateText.h"
#include "base/FaultEnv.h"

namespace {

using base::DateTime;

// The date forms are day.month.year with the day and month padded to two digits and the year to
// four. formatDbDate adds the time for 07:08:09 but leaves it out for the DateTime built from the
// date alone.
TEST(DateText, Formats) {
  DateTime d{2021, 3, 5, 7, 8, 9};
  EXPECT_EQ(base::formatDate(d), "05.03.2021");
  EXPECT_EQ(base::formatDateTime(d), "05.03.2021 07:08:09");
  EXPECT_EQ(base::formatDbDate(d), "05.03.2021 07:08:09");
  EXPECT_EQ(base::formatDbDate(DateTime{2021, 3, 5}), "05.03.2021");
  // Fields at and beyond their width (and negatives) come out as printf writes them.
  EXPECT_EQ(base::formatDate(DateTime{1, 1, 1}), "01.01.0001");
  EXPECT_EQ(base::formatDate(DateTime{9999, 12, 31}), "31.12.9999");
  // Widths are minimums, not limits: day 100 prints all three digits and year 12345 all five, with
  // no clamping or rejection.
  EXPECT_EQ(base::formatDate(DateTime{12345, 1, 100}), "100.01.12345");
  // No field is checked here: hour 123 and second -1 pass straight through, and only the minute is
  // padded to "00".
  EXPECT_EQ(base::formatDateTime(DateTime{2021, 3, 5, 123, 0, -1}), "05.03.2021 123:00:-1");
}

TEST(DateText, Parse) {
  struct Case {
    const char* in;
    std::optional<DateTime> out;
  };
  // Leading and trailing blanks and one-digit day or month are accepted, and seconds may be left
  // out. Refused: a two-digit year, an hour with no minutes, a trailing colon, hour 24, minute 60,
  // and the ISO form. 29.02 is accepted only in a leap year, so 2024 passes and 2023 fails.
  const Case cases[] = {
      {"05.03.2021", DateTime{2021, 3, 5}},
      {" 5.3.2021 ", DateTime{2021, 3, 5}},
      {"29.02.2024 23:59", DateTime{2024, 2, 29, 23, 59, 0}},
      {"01.01.2000 00:00:01", DateTime{2000, 1, 1, 0, 0, 1}},
      {"29.02.2023", std::nullopt}, {"31.04.2021", std::nullopt}, {"00.01.2021", std::nullopt},
      {"01.13.2021", std::nullopt}, {"01.01.21", std::nullopt}, {"01.01.2021 24:00", std::nullopt},
      {"01.01.2021 12:60", std::nullopt}, {"01.01.2021 12:00:", std::nullopt}, {"01.01.2021x", std::nullopt},
      {"2021-01-01", std::nullopt}, {"", std::nullopt}, {"01.01.2021 12", std::nullopt},
  };
  // Streaming c.in names the input of any case that fails.
  for (const Case& c : cases) EXPECT_EQ(base::parseDateTime(c.in), c.out) << c.in;
}

// 2000 is divisible by 400 and so is a leap year; 1900 is divisible by 100 but not by 400 and so
// is not. daysInMonth answers 0 for month 13 rather than failing.
TEST(DateText, Calendar) {
  EXPECT_TRUE(base::isLeapYear(2000));
  EXPECT_FALSE(base::isLeapYear(1900));
  EXPECT_TRUE(base::isLeapYear(2024));
  EXPECT_EQ(base::daysInMonth(2023, 2), 28);
  EXPECT_EQ(base::daysInMonth(2023, 13), 0);
}

TEST(DateText, NumbersWithConfiguredSeparator) {
  EXPECT_EQ(base::formatFixed(123.4, 2), "123.40");
  EXPECT_EQ(base::formatFixed(123.4, 2, ','), "123,40");
  // -0.001 rounds to zero at two places and comes out without a minus sign.
  EXPECT_EQ(base::formatFixed(-0.001, 2), "0.00");
  EXPECT_EQ(base::formatFixed(2.5, 0), "2");  // round half to even, as the C library does
  EXPECT_EQ(base::formatShortest(0.1), "0.1");
  EXPECT_EQ(base::formatShortest(12.5, ','), "12,5");
  EXPECT_EQ(base::formatShortest(100), "100");
  EXPECT_EQ(base::formatShortest(-0.0), "0");
  // parseNumber accepts a comma as the decimal separator; text that is not a number gives nullopt,
  // not an exception.
  EXPECT_EQ(base::parseNumber("12,5"), 12.5);
  EXPECT_EQ(base::parseNumber("a"), std::nullopt);
}

TEST(DateText, ClockComesFromTheEnv) {
  base::FaultEnv env;
  env.setClock(DateTime{2026, 1, 2, 13, 14, 15});
  // The extra parentheses keep the commas of the braced DateTime out of the macro's argument list.
  EXPECT_EQ(base::now(&env), (DateTime{2026, 1, 2, 13, 14, 15}));
  EXPECT_EQ(base::today(&env), (DateTime{2026, 1, 2}));
  // Without an Env, today() reads the real clock, so only the validity of the result can be
  // checked.
  DateTime real = base::today();
  EXPECT_TRUE(base::isValidDate(real));
}

}  // namespace
