// The reader's entry point.
#include <iostream>
#include <string>

#include "app/today.h"
#include "db/catalogue.h"

namespace {

constexpr const char* kUsage =
    "Usage: quillmere [--today | --help | --version]\n"
    "A Bible verse reader: one verse a day, from the verse databases (.gbd\n"
    "files) in the program's own folder.\n"
    "\n"
    "  --today     print the day's verse (its location, then its words) and exit\n"
    "  --help      show this text\n"
    "  --version   show the version\n";

int PrintToday() {
  int month0 = 0, day = 1;
  LocalMonthAndDay(month0, day);
  return PrintTodaysVerse(GetInstallDir(), month0, day, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string option = argc > 1 ? argv[1] : "";
  if (argc > 2) {
    std::cerr << kUsage;
    return 2;
  }
  if (option == "--help" || option == "-h") {
    std::cout << kUsage;
    return 0;
  }
  if (option == "--version") {
    std::cout << "quillmere " QM_VERSION "\n";
    return 0;
  }
  if (option == "--today" || option.empty()) return PrintToday();
  std::cerr << "quillmere: unknown option " << option << "\n" << kUsage;
  return 2;
}
