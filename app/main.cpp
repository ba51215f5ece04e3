// The reader's entry point: the window, a headless screenshot, or the day's
// verse on the terminal.
#include <iostream>
#include <string>
#include <string_view>

#include "app/reader_app.h"
#include "app/today.h"
#include "db/catalogue.h"
#include "platform/backend/run.h"
#include "settings/reader_settings.h"

namespace {

constexpr const char* kUsage =
    "Usage: quillmere [--scale N] [--screenshot FILE.png] [--today] [--help] [--version]\n"
    "A Bible verse reader: one verse at a time, from the verse databases (.gbd\n"
    "files) in the program's own folder.\n"
    "\n"
    "  --scale N              show the 240x320 screen N times as large (default 2)\n"
    "  --screenshot FILE.png  start without a window, paint, write the screen, exit\n"
    "  --today                print the day's verse (its location, then its words)\n"
    "  --help                 show this text\n"
    "  --version              show the version\n"
    "\n"
    "In the window: the arrow keys and taps on the upper or lower half move\n"
    "and scroll; the menu bar holds Bible, View and Action; \"ok\" at the top\n"
    "right keeps what you chose for the next start.\n";

// The day's verse of the database the reader last stored, else the first.
int PrintToday() {
  ReaderSettings settings;
  settings.LoadSettings();
  int month0 = 0, day = 1;
  LocalMonthAndDay(month0, day);
  return PrintTodaysVerseOf(GetInstallDir(), settings.m_strDBName, month0, day, std::cout,
                            std::cerr);
}

}  // namespace

CReaderApp theApp;

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--help" || option == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (option == "--version") {
      std::cout << "quillmere " QM_VERSION "\n";
      return 0;
    }
    if (option == "--today") {
      if (argc > 2) {
        std::cerr << "quillmere: --today takes no other option\n";
        return 2;
      }
      return PrintToday();
    }
  }

  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--scale" || option == "--screenshot") {
      ++i;  // its value is checked below
    } else {
      std::cerr << "quillmere: unknown option " << option << "\n" << kUsage;
      return 2;
    }
  }
  qm::RunOptions options;
  std::string error;
  if (!qm::ParseRunArguments(argc, argv, options, &error)) {
    std::cerr << "quillmere: " << error << "\n" << kUsage;
    return 2;
  }
  if (options.screenshotPath.empty()) {
    std::string reason;
    if (!qm::CanOpenDisplay(&reason)) {
      std::cerr << "quillmere: no window can be opened (" << reason
                << "); here is the day's verse instead.\n";
      return PrintToday();
    }
  } else {
    options.kind = qm::RunOptions::Kind::kHeadless;
  }
  return qm::RunApplication(options);
}
