// The day's verse: the number of the day in the year, counted as the program
// has always counted it. February always has 28 days, so 29 February and
// 1 March are both day 60; 1 January is day 1 and 31 December day 365.
#pragma once

#include "platform/base/wintypes.h"

inline constexpr int kMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// `month0` is 0 for January to 11 for December; `day` the day of the month.
constexpr int DayOfYear(int month0, int day) {
  int days = day;
  for (int m = 0; m < month0 && m < 12; ++m) days += kMonthLengths[m];
  return days;
}

// The index of the day's verse in a database of `count` verses: the day of
// the year, wrapped round for databases of fewer verses. 0 when empty.
constexpr int DayVerseIndex(int month0, int day, DWORD count) {
  if (count == 0) return 0;
  return static_cast<int>(static_cast<DWORD>(DayOfYear(month0, day)) % count);
}
