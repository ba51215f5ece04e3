// "quillmere --today": prints the day's verse of the first database listed
// (the install folder's and the user's merged, as the window lists them):
// its title as the window shows it ("(KJV) Isaiah 7:14", the database and
// the location) on one line, its words on the next.
#pragma once

#include <iosfwd>
#include <string>

#include "db/catalogue.h"
#include "platform/base/cstring.h"

// Today's month (0 to 11) and day of the month, in local time.
void LocalMonthAndDay(int& month0, int& day);

// Prints the verse of the given day from the first database of `folders`,
// as UTF-8, every control character as a visible sign. Returns the exit
// status: 0, or 1 with a one-line message on `err` naming the folders when
// there is no database, or each file that cannot be read.
int PrintTodaysVerse(const DatabaseFolders& folders, int month0, int day, std::ostream& out,
                     std::ostream& err);

// As PrintTodaysVerse, from the database `preferred` (the one the reader
// last stored) when it is in one of `folders` and opens, else from the first.
int PrintTodaysVerseOf(const DatabaseFolders& folders, const CString& preferred, int month0, int day,
                       std::ostream& out, std::ostream& err);

// As PrintTodaysVerseOf, appending the text to strings: the command line
// prints them without the streams of the C++ library, whose start costs
// more than reading the verse.
int TodaysVerseOf(const DatabaseFolders& folders, const CString& preferred, int month0, int day,
                  std::string& out, std::string& err);
