/*
 * Fills today's local month and day, starting from 1 January.
 */
#include "app/local_date.h"

#include "app/today.h"

LocalDate GetLocalDate() {
  LocalDate date{0, 1};
  LocalMonthAndDay(date.month, date.day);
  return date;
}
