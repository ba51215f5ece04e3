// Which verse of a database is the day's verse, for the window's "Goto
// Today" and for --today alike.
//
// A database of days (366 verses or fewer) gives the day's number, as the
// program has always counted it (day_of_year.h). A whole Bible gives the
// verse of the day's reference in the year of readings the daily databases
// are made from (bible/daily_references.h), found by book, chapter and verse
// in the Bible's own locations, whatever language names its books; where
// that Bible lacks the reference, the day's number again.
#pragma once

#include <functional>
#include <string_view>

#include "platform/base/wintypes.h"

// The most verses a database of days holds: one for the first day, then
// one for each day of the year.
inline constexpr DWORD kMostDailyVerses = 366;

// Gives the stored text of verse `index` (Windows-1252, its location in
// parentheses first); false when that verse cannot be read.
using VerseBytesReader = std::function<bool(DWORD index, std::string_view& text)>;

// The index of the day's verse (`month0` 0 to 11, `day` of the month) in a
// database of `count` verses, read through `verse` in the order of the
// table, and no further than the verse found. 0 when `count` is 0.
int DaysVerseIndex(int month0, int day, DWORD count, const VerseBytesReader& verse);
