// The calendar date and wall-clock time value shared by the clock of base/Env.h and the date texts of
// base/DateText.h. A plain value: no time zone, no validation (see isValidDate in base/DateText.h).
#pragma once

namespace base {

struct DateTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;

  friend bool operator==(const DateTime&, const DateTime&) = default;
};

}  // namespace base
