// The local date, as the day's verse needs it.
#pragma once

struct LocalDate {
  int month;  // 0 = January to 11 = December
  int day;    // day of the month, 1 to 31
};

// Today's date in the local time zone.
LocalDate GetLocalDate();

// The day of the year, 1 January being 1 and 31 December 365. February
// counts 28 days in every year, so 29 February and 1 March are both 60.
int DayNumber(const LocalDate& date);
