// quillmere-reader: the reader in a window, or headless for a screenshot.
// Started by quillmere with its arguments.
#include <cstdio>
#include <string>

#include "app/reader_app.h"
#include "app/stored_today.h"
#include "platform/backend/run.h"

CReaderApp theApp;

int main(int argc, char** argv) {
  qm::RunOptions options;
  std::string error;
  if (!qm::ParseRunArguments(argc, argv, options, &error)) {
    std::fprintf(stderr, "quillmere: %s (see quillmere --help)\n", error.c_str());
    return 2;
  }
  if (options.screenshotPath.empty()) {
    std::string reason;
    if (!qm::CanOpenDisplay(&reason)) {
      std::fprintf(stderr, "quillmere: no window can be opened (%s); here is the day's verse instead.\n",
                   reason.c_str());
      return PrintTodayOfStoredDatabase();
    }
  } else {
    options.kind = qm::RunOptions::Kind::kHeadless;
  }
  return qm::RunApplication(options);
}
