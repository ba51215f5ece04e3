// The program's entry into the platform: choose a back end, run the
// application object's InitInstance (and Run when it returns TRUE).
#pragma once

#include <string>

namespace qm {

struct RunOptions {
  enum class Kind { kWindow, kHeadless };
  Kind kind = Kind::kWindow;
  // Window size: the 240 by 320 screen times `scale` (nearest neighbour).
  int scale = 2;
  // Headless: when the program first waits for input, the screen is
  // written here as PNG and every modal loop ends (IDCANCEL).
  std::string screenshotPath;
};

// Runs the static CWinApp-derived object of the program: InitInstance,
// then Run when it returns TRUE, then ExitInstance. Returns the exit code:
// 0 normally, 1 when no application object exists, 2 when the window
// cannot be opened, 3 when the screenshot cannot be written.
int RunApplication(const RunOptions& options);

// TRUE when a real window can be opened (a display is reachable). `reason`
// receives a one-line explanation when not.
bool CanOpenDisplay(std::string* reason = nullptr);

// Parses --scale N and --screenshot FILE out of argv into `options`;
// returns false (with a message in `error`) for a bad value.
bool ParseRunArguments(int argc, char** argv, RunOptions& options, std::string* error);

}  // namespace qm
