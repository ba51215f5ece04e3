// quillmere-reader: the reader in a window, or headless for a screenshot.
// Started by quillmere with its arguments.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "app/reader_app.h"
#include "app/start_beside_display.h"
#include "app/stored_today.h"
#include "platform/backend/run.h"
#include "platform/base/codepage.h"
#include "platform/files/output_file.h"

CReaderApp theApp;

namespace {

// The desktop entry's StartupWMClass names the same class.
constexpr const char* kWindowClass = "quillmere";

// Why the screenshot cannot be written to `path`, in the system's words
// ("No such file or directory", "Is a directory"), or empty when it can.
// Nothing is made or changed to find out.
std::string WhyNoScreenshot(const std::string& path) {
  const int error = qm::OutputFileProblem(path);
  return error == 0 ? std::string() : std::strerror(error);
}

}  // namespace

int main(int argc, char** argv) {
  if (const std::string refusal = qm::CodePageRefusal(); !refusal.empty()) {
    std::fprintf(stderr, "quillmere: %s\n", refusal.c_str());
    return 2;
  }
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
  // A screenshot that could not be written is told there, in one line.
  return qm::RunApplication(options);
}
