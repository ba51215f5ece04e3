// quillmere: the command line. It answers --help, --version and --today by
// itself, quickly, and hands everything else to the reader, the program
// quillmere-reader beside it, which opens the window.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

#include "app/stored_today.h"
#include "db/catalogue.h"

namespace {

constexpr const char* kReaderProgram = "quillmere-reader";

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

}  // namespace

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
      return PrintTodayOfStoredDatabase();
    }
  }
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--scale" || option == "--screenshot") {
      ++i;  // the reader checks the value
    } else {
      std::cerr << "quillmere: unknown option " << option << "\n" << kUsage;
      return 2;
    }
  }

  const std::string reader = (GetInstallDir() + u"/").ToUtf8() + kReaderProgram;
  ::execv(reader.c_str(), argv);
  std::cerr << "quillmere: cannot start " << reader << " (" << std::strerror(errno)
            << "); here is the day's verse instead.\n";
  return PrintTodayOfStoredDatabase();
}
