/*
 * Runs the program's CWinApp on either a headless backend or an SDL window, and parses the
 * command-line options that choose between them. ParseRunArguments fills RunOptions, and
 * RunApplication then installs one backend with SetBackend, runs InitInstance and then Run, or
 * ExitInstance when InitInstance fails, takes a closing screenshot if one is still owed, and
 * resets the window system. A screenshot path forces the headless backend even when a window was
 * asked for. Taps are points of the turned picture, mapped to screen points and queued as pointer
 * down/up pairs before the program starts.
 */
#include "platform/ui/framework/run_application.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/backend/headless_backend.h"
#include "platform/backend/sdl_module.h"
#include "platform/ui/framework/afxwin.h"
#include "platform/ui/window/window_system.h"

namespace qm {

namespace {


// Builds the --tap error text from the rotated picture size. If TurnedSize gave 320x240 for a
// turned screen, it would read "of the turned 320x240 screen".
std::string TapValues(Rotation rotation) {
  const SIZE picture = TurnedSize(rotation);
  const bool turned = rotation != Rotation::k0;
  return "--tap takes a point X,Y of the " + std::string(turned ? "turned " : "") +
         std::to_string(picture.cx) + "x" + std::to_string(picture.cy) + " screen";
}

}  // namespace

int RunApplication(const RunOptions& options) {
  CWinApp* app = AfxGetApp();
  if (!app) return kExitNoApplication;

  std::unique_ptr<HeadlessBackend> headless;
  std::unique_ptr<Backend> window;
  // Asking for a screenshot forces the headless backend even without --headless.
  if (options.kind == RunOptions::Kind::kHeadless || !options.screenshotPath.empty()) {
    headless = std::make_unique<HeadlessBackend>(
        options.clockMinutes ? HeadlessBackend::Clock::kFixed : HeadlessBackend::Clock::kReal,
        std::max(1, options.scale));
    // Minutes become milliseconds in 64 bits: 13:30 is 810 minutes, so 48,600,000.
    if (options.clockMinutes) headless->SetFixedTime(std::int64_t{*options.clockMinutes} * 60 * 1000);
    for (const POINT& tap : options.taps) {
      // Each tap is queued as a down then an up at the same point, all before the program runs.
      for (InputEvent::Kind kind : {InputEvent::Kind::kPointerDown, InputEvent::Kind::kPointerUp}) {
        InputEvent event;
        event.kind = kind;
        event.point = ScreenPointOfTurned(options.rotation, tap);
        headless->Push(std::move(event));
      }
    }
    headless->SetScreenshotPath(options.screenshotPath);
    headless->SetRotation(options.rotation);
    SetBackend(headless.get());
  } else {
    std::string error;
    WindowOptions shown;
    shown.scale = options.scale;
    shown.fullscreen = options.fullscreen;
    shown.rotation = options.rotation;
    window = OpenSdlWindow(shown, &error);
    if (!window) {
      std::fprintf(stderr, "quillmere: cannot open a window: %s\n", error.c_str());
      return kExitNoWindow;
    }
    SetBackend(window.get());
  }

  // The exit code comes from Run, or from ExitInstance when InitInstance fails.
  int code = app->InitInstance() ? app->Run() : app->ExitInstance();

  // A program that never waited for input is photographed as it ends.
  int screenshotError = headless ? headless->ScreenshotError() : 0;
  // Only when the program wrote no screenshot of its own and no earlier write failed.
  if (headless && !options.screenshotPath.empty() && !headless->ScreenshotWritten() && screenshotError == 0) {
    WindowSystem::Get().PaintPass();
    WindowSystem::Get().Compose();
    headless->WriteScreenshot(options.screenshotPath, &screenshotError);
  }
  // A failed screenshot replaces the program's exit code.
  if (screenshotError != 0) {
    std::fprintf(stderr, "quillmere: cannot write the screenshot %s: %s\n", options.screenshotPath.c_str(),
                 std::strerror(screenshotError));
    code = kExitScreenshotFailed;
  }
  // The backend is detached here, before the local unique_ptrs destroy it on return.
  WindowSystem::Get().Reset();
  SetBackend(nullptr);
  return code;
}

bool ParseRunArguments(int argc, char** argv, RunOptions& options, std::string* error) {
  // Unknown arguments are skipped without an error.
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--scale") == 0) {
      if (i + 1 >= argc) {
        if (error) *error = "--scale needs a number";
        return false;
      }
      char* end = nullptr;
      const long scale = std::strtol(argv[++i], &end, 10);
      // Text after the digits is rejected: "3x" fails, as do "0" and an empty value.
      if (*end != '\0' || scale < 1 || scale > kMaxDeviceScale) {
        if (error) *error = "--scale takes a whole number from 1 to " + std::to_string(kMaxDeviceScale);
        return false;
      }
      options.scale = static_cast<int>(scale);
    } else if (std::strcmp(arg, "--screenshot") == 0) {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        if (error) *error = "--screenshot needs a file name";
        return false;
      }
      options.screenshotPath = argv[++i];
      // A screenshot run is always headless.
      options.kind = RunOptions::Kind::kHeadless;
    } else if (std::strcmp(arg, "--clock") == 0) {
      int hours = -1, minutes = -1;
      char end = 0;
      // %2d reads at most two digits each, and the trailing %c turns any leftover text into a
      // third conversion. So "7:05" gives 425 minutes, while "07:05pm" and "123:00" are rejected.
      if (i + 1 >= argc || std::sscanf(argv[i + 1], "%2d:%2d%c", &hours, &minutes, &end) != 2 || hours < 0 ||
          hours > 23 || minutes < 0 || minutes > 59) {
        if (error) *error = "--clock takes a time of day HH:MM";
        return false;
      }
      options.clockMinutes = hours * 60 + minutes;
      ++i;
    } else if (std::strcmp(arg, "--fullscreen") == 0) {
      options.fullscreen = true;
    } else if (std::strcmp(arg, "--rotate") == 0) {
      // With no value after --rotate, ParseRotation gets null.
      const std::optional<Rotation> rotation = ParseRotation(i + 1 < argc ? argv[i + 1] : nullptr);
      if (!rotation) {
        if (error) *error = kRotateUsage;
        return false;
      }
      options.rotation = *rotation;
      ++i;
    } else if (std::strcmp(arg, "--tap") == 0) {
      int x = -1, y = -1;
      char end = 0;
      // The %c rejects extra text, so "10,20" passes and "10,20,30" fails.
      if (i + 1 >= argc || std::sscanf(argv[i + 1], "%d,%d%c", &x, &y, &end) != 2) {
        if (error) *error = TapValues(options.rotation);
        return false;
      }
      options.taps.push_back(POINT{x, y});
      ++i;
    }
  }
  // A tap is a point of the picture, which --rotate (before or after) turns.
  const SIZE picture = TurnedSize(options.rotation);
  // Taps are checked only after all arguments are read, so a --rotate after --tap still sets the
  // bounds: each coordinate must be at least 0 and below the turned width or height.
  for (const POINT& tap : options.taps) {
    if (tap.x < 0 || tap.y < 0 || tap.x >= picture.cx || tap.y >= picture.cy) {
      if (error) *error = TapValues(options.rotation);
      return false;
    }
  }
  return true;
}

}  // namespace qm
