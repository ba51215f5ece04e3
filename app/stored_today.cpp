#include "app/stored_today.h"

#include <iostream>

#include "app/today.h"
#include "db/catalogue.h"
#include "settings/reader_settings.h"

int PrintTodayOfStoredDatabase() {
  ReaderSettings settings;
  settings.LoadSettings();
  int month0 = 0, day = 1;
  LocalMonthAndDay(month0, day);
  return PrintTodaysVerseOf(GetInstallDir(), settings.m_strDBName, month0, day, std::cout,
                            std::cerr);
}
