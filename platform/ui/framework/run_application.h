// The program's entry into the platform: choose a back end, run the
// application object's InitInstance (and Run when it returns TRUE). It
// stands above the framework, whose application object it runs, and the
// back ends, one of which it picks.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/backend/screen_placement.h"
#include "platform/base/wintypes.h"

namespace qm {

struct RunOptions {
  enum class Kind { kWindow, kHeadless };
  Kind kind = Kind::kWindow;
  // The screen drawn at `scale` device pixels per screen pixel (1 to
  // kMaxDeviceScale): a window of 240 by 320 times it, or a screenshot of
  // that size. 0: a window as large as fits the display (see
  // WindowOptions), a screenshot at 1.
  int scale = 0;
  // The whole display instead, at the largest whole factor that fits.
  bool fullscreen = false;
  // The screen turned clockwise on the display, for a panel mounted
  // sideways; also in the screenshot.
  Rotation rotation = Rotation::k0;
  // Headless: when the program first waits for input, the screen is
  // written here as PNG and every modal loop ends (IDCANCEL).
  std::string screenshotPath;
  // Headless, for pictures that must not change from one run to the next:
  // the clock stands still at this local time of day (minutes after
  // midnight), and these taps come before the screenshot: points of the
  // turned 240 by 320 screen, whatever the scale.
  std::optional<int> clockMinutes;
  std::vector<POINT> taps;
};

// RunApplication's exit codes besides the program's own.
inline constexpr int kExitNoApplication = 1;
inline constexpr int kExitNoWindow = 2;
inline constexpr int kExitScreenshotFailed = 3;

// Runs the static CWinApp-derived object of the program: InitInstance,
// then Run when it returns TRUE, then ExitInstance. Returns the exit code:
// 0 normally, or one of the three above. A screenshot that cannot be
// written is told on standard error in one line, with the reason.
int RunApplication(const RunOptions& options);

// Parses --scale N, --fullscreen, --rotate 0|90|180|270, --screenshot FILE,
// --clock HH:MM and --tap X,Y (which may be given more than once) out of
// argv into `options`; returns false (with a message in `error`) for a bad
// value.
bool ParseRunArguments(int argc, char** argv, RunOptions& options, std::string* error);

}  // namespace qm
