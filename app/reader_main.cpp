// quillmere-reader: the reader in a window, or headless for a screenshot.
// Started by quillmere with its arguments.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "app/reader_app.h"
#include "app/start_beside_display.h"
#include "app/stored_today.h"
#include "platform/backend/sdl_module.h"
#include "platform/base/codepage.h"
#include "platform/base/inherited_state.h"
#include "platform/files/output_file.h"
#include "platform/gdi/font_engine.h"
#include "platform/ui/framework/run_application.h"

CReaderApp theApp;

namespace {

// The desktop entry's StartupWMClass names the same class.
constexpr const char* kWindowClass = "quillmere";

// The reader's own option, taken out before the platform reads the rest.
constexpr std::string_view kReadTodayOption = "--read-today";

// Removes every kReadTodayOption from argv; true when there was one.
bool TakeReadToday(int& argc, char** argv) {
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (argv[i] != kReadTodayOption) argv[kept++] = argv[i];
  }
  const bool found = kept != argc;
  argc = kept;
  argv[argc] = nullptr;
  return found;
}

// No font could be opened: the program would show only empty windows.
constexpr int kExitNoFont = 4;

// Why the screenshot cannot be written to `path`, in the system's words
// ("No such file or directory", "Is a directory"), or empty when it can.
// Nothing is made or changed to find out.
std::string WhyNoScreenshot(const std::string& path) {
  const int error = qm::OutputFileProblem(path);
  return error == 0 ? std::string() : std::strerror(error);
}

}  // namespace

int main(int argc, char** argv) {
  qm::ResetInheritedState();
  if (const std::string refusal = qm::CodePageRefusal(); !refusal.empty()) {
    std::fprintf(stderr, "quillmere: %s\n", refusal.c_str());
    return 2;
  }
  theApp.m_bReadToday = TakeReadToday(argc, argv) ? TRUE : FALSE;
  qm::RunOptions options;
  std::string error;
  if (!qm::ParseRunArguments(argc, argv, options, &error)) {
    std::fprintf(stderr, "quillmere: %s (see quillmere --help)\n", error.c_str());
    return 2;
  }
  std::optional<StartBesideDisplay> beside;
  if (options.screenshotPath.empty()) {
    qm::SetWindowClass(kWindowClass);
    std::string reason;
    if (!qm::CanOpenDisplay(&reason)) {
      std::fprintf(stderr, "quillmere: no window can be opened (%s); here is the day's verse instead.\n",
                   reason.c_str());
      return PrintTodayOfStoredDatabase();
    }
    // Started once SDL is loaded and connected, so as to run beside the
    // window's making rather than contend with the loading of libraries.
    beside.emplace();
  } else {
    options.kind = qm::RunOptions::Kind::kHeadless;
    // Said before anything is painted, rather than after in silence.
    const std::string why = WhyNoScreenshot(options.screenshotPath);
    if (!why.empty()) {
      std::fprintf(stderr, "quillmere: cannot write the screenshot %s: %s\n",
                   options.screenshotPath.c_str(), why.c_str());
      return qm::kExitScreenshotFailed;
    }
  }
  // Without a font every word would be blank: a window or a picture of
  // empty boxes, and an exit status that says all went well.
  if (const std::string why = qm::WhyNoFontOpens(); !why.empty()) {
    std::fprintf(stderr, "quillmere: no text can be shown: %s\n", why.c_str());
    return kExitNoFont;
  }
  // A screenshot that could not be written is told there, in one line.
  const int code = qm::RunApplication(options);
  // A font that failed later (memory ran short once the window was up, a
  // file damaged since fontconfig listed it) left words blank.
  if (const std::string failure = qm::FirstFontFailure(); !failure.empty()) {
    std::fprintf(stderr, "quillmere: some text could not be shown: %s\n", failure.c_str());
    return code == 0 ? kExitNoFont : code;
  }
  return code;
}
