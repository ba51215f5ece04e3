/*
 * Finds the day's verse from the database named in the reader's stored settings, by way of
 * TodaysVerseOf, and prints it: messages to standard error first, then the verse to standard
 * output.
 */
#include "app/stored_today.h"

#include <cstdio>
#include <string>

#include "app/today.h"
#include "db/catalogue.h"
#include "settings/reader_settings.h"

int TodayOfStoredDatabase(std::string& verse, std::string& messages) {
  ReaderSettings settings;
  settings.LoadSettings();
  int month0 = 0, day = 1;
  LocalMonthAndDay(month0, day);
  return TodaysVerseOf(GetDatabaseFolders(), settings.m_strDBName, month0, day, verse, messages);
}

int PrintTodayOfStoredDatabase() {
  std::string verse, messages;
  int status = TodayOfStoredDatabase(verse, messages);
  std::fputs(messages.c_str(), stderr);
  // A short write or a failed flush makes the status 1, even when the verse was found.
  if (std::fwrite(verse.data(), 1, verse.size(), stdout) != verse.size() || std::fflush(stdout) != 0) {
    status = 1;
  }
  return status;
}
