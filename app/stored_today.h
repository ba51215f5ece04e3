// The day's verse on the terminal, from the database the reader last
// stored (else the first listed).
#pragma once

// Prints it to standard output; the exit status, as PrintTodaysVerse.
int PrintTodayOfStoredDatabase();
