// The day's verse on the terminal, from the database the reader last
// stored (else the first listed).
#pragma once

#include <string>

// Prints it to standard output; the exit status, as PrintTodaysVerse.
int PrintTodayOfStoredDatabase();

// The same verse appended to `verse` (the title on one line, the words on
// the next) and what kept a database from being read to `messages`; the
// exit status, as TodaysVerseOf.
int TodayOfStoredDatabase(std::string& verse, std::string& messages);
