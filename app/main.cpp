// quillmere: the command line. It answers --help, --version, --today,
// --notify and --notify-at-login by itself, quickly, and hands everything
// else to the reader, the program quillmere-reader beside it, which opens
// the window. It prints through the
// C library's stdio: the C++ streams would cost more to start than --today
// takes to read the verse.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "app/notify_today.h"
#include "app/stored_today.h"
#include "db/catalogue.h"
#include "desktop/notify_at_login.h"
#include "db/printable_text.h"
#include "platform/backend/screen_placement.h"
#include "platform/base/codepage.h"
#include "platform/files/native_path.h"
#include "platform/gdi/surface.h"

namespace {

constexpr const char16_t* kReaderProgram = u"quillmere-reader";

constexpr const char* kUsage =
    "Usage: quillmere [--scale N | --fullscreen] [--rotate DEGREES] [--read-today]\n"
    "                 [--screenshot FILE.png]\n"
    "       quillmere --today | --notify | --notify-at-login on|off | --help | --version\n"
    "A Bible verse reader: one verse at a time, from the verse databases (.gbd\n"
    "files) in the program's own folder.\n"
    "\n"
    "  --scale N              show the 240x320 screen N times as large, drawn at\n"
    "                         that size (1 to 6; default: the largest that fits\n"
    "                         the display)\n"
    "  --fullscreen           fill the display: the screen at the largest whole\n"
    "                         factor that fits, centred on black\n"
    "  --rotate DEGREES       turn the screen 90, 180 or 270 degrees clockwise, for\n"
    "                         a panel mounted sideways; taps turn with it, keys do not\n"
    "  --read-today           open on the day's verse, as Goto Today does\n"
    "  --screenshot FILE.png  start without a window, paint, write the screen, exit\n"
    "  --today                print the day's verse: \"(DATABASE) location\", then\n"
    "                         its words\n"
    "  --notify               show the day's verse as a desktop notification; its\n"
    "                         \"Read\" opens the reader on it\n"
    "  --notify-at-login on|off\n"
    "                         show that notification at every login, or no longer\n"
    "  --help                 show this text\n"
    "  --version              show the version\n"
    "\n"
    "In the window: the arrow keys and taps on the upper or lower half move\n"
    "and scroll; the menu bar holds Bible, View and Action; \"ok\" at the top\n"
    "right keeps what you chose for the next start and ends the reader; \"Exit\"\n"
    "and the window's close button keep nothing.\n";

// The reader, opened on the day's verse after the notification's "Read".
constexpr const char* kReadTodayOption = "--read-today";

// The window's scale: a whole number from 1 to kMaxScale.
constexpr long kMaxScale = qm::kMaxDeviceScale;
bool IsScale(const char* text) {
  char* end = nullptr;
  const long scale = std::strtol(text, &end, 10);
  return *text != '\0' && *end == '\0' && scale >= 1 && scale <= kMaxScale;
}

// Nothing a window could be shown on: no desktop session and no graphics
// device for a full-screen one. (The reader makes the real check.)
bool NoDisplayInSight() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return false;
  }
  return ::access("/dev/dri", F_OK) != 0;
}

// Replaces this process with the reader, given `argv`; returns only when
// the reader cannot be started, with the exit status after saying so.
int StartReader(char** argv, bool screenshot) {
  // The install folder's path is carried as the bytes it has, UTF-8 or not.
  const CString reader = GetInstallDir() + u"/" + CString(kReaderProgram);
  ::execv(qm::ToNativePath(reader).c_str(), argv);
  const int reason = errno;
  if (screenshot) {
    std::fprintf(stderr, "quillmere: no screenshot was taken: cannot start %s (%s)\n",
                 PrintableUtf8(reader).c_str(), std::strerror(reason));
    return 1;
  }
  std::fprintf(stderr, "quillmere: cannot start %s (%s); here is the day's verse instead.\n",
               PrintableUtf8(reader).c_str(), std::strerror(reason));
  return PrintTodayOfStoredDatabase();
}

int Notify(char* program) {
  TodayNotice notice = TodayNotice::kClosed;
  const int status = NotifyTodaysVerse(notice);
  if (status >= 0) return status;
  if (notice != TodayNotice::kRead) return kExitNotified;
  std::string readToday = kReadTodayOption;
  char* readerArguments[] = {program, readToday.data(), nullptr};
  return StartReader(readerArguments, false);
}

int SwitchNotifyAtLogin(const char* value) {
  const std::string_view choice = value;
  if (choice != "on" && choice != "off") {
    std::fputs("quillmere: --notify-at-login takes on or off\n", stderr);
    return 2;
  }
  const CString program = GetInstallDir() + u"/quillmere";
  const qm::LoginSwitch result = qm::SwitchNotifyAtLogin(choice == "on", qm::ToNativePath(program));
  const std::string said = "quillmere: " + qm::DescribeLoginSwitch(result) + "\n";
  std::fputs(said.c_str(), result.kind == qm::LoginSwitch::Kind::kFailed ? stderr : stdout);
  return result.kind == qm::LoginSwitch::Kind::kFailed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--help" || option == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (option == "--version") {
      std::fputs("quillmere " QM_VERSION "\n", stdout);
      return 0;
    }
  }
  // Verses read in a code page other than the one asked for would show as
  // nonsense, or as nothing: refused before any is read.
  if (const std::string refusal = qm::CodePageRefusal(); !refusal.empty()) {
    std::fprintf(stderr, "quillmere: %s\n", refusal.c_str());
    return 2;
  }
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--today") {
      if (argc > 2) {
        std::fputs("quillmere: --today takes no other option\n", stderr);
        return 2;
      }
      return PrintTodayOfStoredDatabase();
    }
    if (option == "--notify") {
      if (argc > 2) {
        std::fputs("quillmere: --notify takes no other option\n", stderr);
        return 2;
      }
      return Notify(argv[0]);
    }
    if (option == "--notify-at-login") {
      if (argc != 3 || i != 1) {
        std::fputs("quillmere: --notify-at-login takes on or off, and no other option\n", stderr);
        return 2;
      }
      return SwitchNotifyAtLogin(argv[2]);
    }
  }
  bool screenshot = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--fullscreen" || option == kReadTodayOption) continue;
    if (option == "--scale" || option == "--screenshot" || option == "--rotate") {
      const char* value = i + 1 < argc ? argv[i + 1] : "";
      if (option == "--scale" && !IsScale(value)) {
        std::fprintf(stderr, "quillmere: --scale takes a whole number from 1 to %ld\n", kMaxScale);
        return 2;
      }
      if (option == "--rotate" && !qm::ParseRotation(value)) {
        std::fprintf(stderr, "quillmere: %s\n", qm::kRotateUsage);
        return 2;
      }
      if (*value == '\0') {
        std::fputs("quillmere: --screenshot needs a file name\n", stderr);
        return 2;
      }
      screenshot = screenshot || option == "--screenshot";
      ++i;
    } else {
      std::fprintf(stderr, "quillmere: unknown option %s\n%s", argv[i], kUsage);
      return 2;
    }
  }

  if (!screenshot && NoDisplayInSight()) {
    std::fputs("quillmere: no display to open a window on; here is the day's verse instead.\n", stderr);
    return PrintTodayOfStoredDatabase();
  }

  return StartReader(argv, screenshot);
}
