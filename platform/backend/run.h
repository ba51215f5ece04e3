// The program's entry into the platform: choose a back end, run the
// application object's InitInstance (and Run when it returns TRUE).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"

namespace qm {

struct RunOptions {
  enum class Kind { kWindow, kHeadless };
  Kind kind = Kind::kWindow;
  // Window size: the 240 by 320 screen times `scale` (nearest neighbour).
  int scale = 2;
  // Headless: when the program first waits for input, the screen is
  // written here as PNG and every modal loop ends (IDCANCEL).
  std::string screenshotPath;
  // Headless, for pictures that must not change from one run to the next:
  // the clock stands still at this local time of day (minutes after
  // midnight), and these taps (screen points) come before the screenshot.
  std::optional<int> clockMinutes;
  std::vector<POINT> taps;
};

// Runs the static CWinApp-derived object of the program: InitInstance,
// then Run when it returns TRUE, then ExitInstance. Returns the exit code:
// 0 normally, 1 when no application object exists, 2 when the window
// cannot be opened, 3 when the screenshot cannot be written.
int RunApplication(const RunOptions& options);

// TRUE when a real window can be opened (a display is reachable). `reason`
// receives a one-line explanation when not.
bool CanOpenDisplay(std::string* reason = nullptr);

// Parses --scale N, --screenshot FILE, --clock HH:MM and --tap X,Y (which
// may be given more than once) out of argv into `options`; returns false
// (with a message in `error`) for a bad value.
bool ParseRunArguments(int argc, char** argv, RunOptions& options, std::string* error);

}  // namespace qm
