// quillmere-reader: the reader in a window, or headless for a screenshot.
// Started by quillmere with its arguments.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>

#include "app/reader_app.h"
#include "app/stored_today.h"
#include "platform/backend/run.h"

CReaderApp theApp;

namespace {

// The desktop entry's StartupWMClass names the same class.
constexpr const char* kWindowClass = "quillmere";

// Why the screenshot cannot be written to `path`, in the system's words
// ("No such file or directory", "Is a directory"), or empty when it can.
// A file made only to find out is removed again.
std::string WhyNoScreenshot(const std::string& path) {
  const bool existed = ::access(path.c_str(), F_OK) == 0;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  if (!existed) ::unlink(path.c_str());
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  qm::RunOptions options;
  std::string error;
  if (!qm::ParseRunArguments(argc, argv, options, &error)) {
    std::cerr << "quillmere: " << error << " (see quillmere --help)\n";
    return 2;
  }
  if (options.screenshotPath.empty()) {
    qm::SetWindowClass(kWindowClass);
    std::string reason;
    if (!qm::CanOpenDisplay(&reason)) {
      std::cerr << "quillmere: no window can be opened (" << reason
                << "); here is the day's verse instead.\n";
      return PrintTodayOfStoredDatabase();
    }
  } else {
    options.kind = qm::RunOptions::Kind::kHeadless;
    // Said before anything is painted, rather than after in silence.
    const std::string why = WhyNoScreenshot(options.screenshotPath);
    if (!why.empty()) {
      std::cerr << "quillmere: cannot write the screenshot " << options.screenshotPath << ": "
                << why << "\n";
      return qm::kExitScreenshotFailed;
    }
  }
  const int status = qm::RunApplication(options);
  if (status == qm::kExitScreenshotFailed) {
    std::cerr << "quillmere: the screenshot " << options.screenshotPath
              << " could not be written\n";
  }
  return status;
}
