// quillmere-reader: the reader in a window, or headless for a screenshot.
// Started by quillmere with its arguments.
#include <iostream>
#include <string>

#include "app/reader_app.h"
#include "app/stored_today.h"
#include "platform/backend/run.h"

CReaderApp theApp;

int main(int argc, char** argv) {
  qm::RunOptions options;
  std::string error;
  if (!qm::ParseRunArguments(argc, argv, options, &error)) {
    std::cerr << "quillmere: " << error << " (see quillmere --help)\n";
    return 2;
  }
  if (options.screenshotPath.empty()) {
    std::string reason;
    if (!qm::CanOpenDisplay(&reason)) {
      std::cerr << "quillmere: no window can be opened (" << reason
                << "); here is the day's verse instead.\n";
      return PrintTodayOfStoredDatabase();
    }
  } else {
    options.kind = qm::RunOptions::Kind::kHeadless;
  }
  return qm::RunApplication(options);
}
