// The date the day's verse is chosen by.
#pragma once

struct LocalDate {
  int month;  // 0 = January to 11 = December
  int day;    // day of the month, 1 to 31
};

// Today's date in the local time zone.
LocalDate GetLocalDate();
