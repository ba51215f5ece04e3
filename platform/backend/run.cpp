#include "platform/backend/run.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/backend/headless_backend.h"
#include "platform/backend/sdl_backend.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/window_system.h"

namespace qm {

namespace {
constexpr int kMaxScale = 16;
}  // namespace

int RunApplication(const RunOptions& options) {
  CWinApp* app = AfxGetApp();
  if (!app) return kExitNoApplication;

  std::unique_ptr<HeadlessBackend> headless;
  std::unique_ptr<SdlBackend> window;
  if (options.kind == RunOptions::Kind::kHeadless || !options.screenshotPath.empty()) {
    headless = std::make_unique<HeadlessBackend>(options.clockMinutes ? HeadlessBackend::Clock::kFixed
                                                                      : HeadlessBackend::Clock::kReal);
    if (options.clockMinutes) headless->SetFixedTime(std::int64_t{*options.clockMinutes} * 60 * 1000);
    for (const POINT& tap : options.taps) {
      for (InputEvent::Kind kind : {InputEvent::Kind::kPointerDown, InputEvent::Kind::kPointerUp}) {
        InputEvent event;
        event.kind = kind;
        event.point = tap;
        headless->Push(std::move(event));
      }
    }
    headless->SetScreenshotPath(options.screenshotPath);
    SetBackend(headless.get());
  } else {
    std::string error;
    window = SdlBackend::Open(options.scale, &error);
    if (!window) {
      std::fprintf(stderr, "quillmere: cannot open a window: %s\n", error.c_str());
      return kExitNoWindow;
    }
    SetBackend(window.get());
  }

  int code = app->InitInstance() ? app->Run() : app->ExitInstance();

  // A program that never waited for input is photographed as it ends.
  if (headless && !options.screenshotPath.empty() && !headless->ScreenshotWritten()) {
    WindowSystem::Get().PaintPass();
    WindowSystem::Get().Compose();
    if (!headless->WriteScreenshot(options.screenshotPath)) code = kExitScreenshotFailed;
  }
  WindowSystem::Get().Reset();
  SetBackend(nullptr);
  return code;
}

namespace {

// The video drivers to try when the user named none: those whose display
// the environment names (X before Wayland, as SDL orders them), else the
// graphics device of a handheld without a desktop; empty when none of them
// can answer. `tried` says why no window could be opened through them.
// Trying only these keeps SDL from falling back to drivers that show
// nothing, or that print lines of their own (Wayland's client library
// complains of XDG_RUNTIME_DIR when it is tried outside a session).
std::string DriversFromEnvironment(std::string* tried) {
  auto named = [](const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0' ? std::string(value) : std::string();
  };
  const std::string x11 = named("DISPLAY"), wayland = named("WAYLAND_DISPLAY");
  std::string drivers;
  if (!x11.empty()) {
    drivers = "x11";
    *tried = "the X display \"" + x11 + "\" does not answer";
  }
  if (!wayland.empty()) {
    // Wayland finds a display by name only in the session's runtime folder.
    const bool reachable = wayland[0] == '/' || !named("XDG_RUNTIME_DIR").empty();
    if (reachable) drivers += drivers.empty() ? "wayland" : ",wayland";
    *tried += (tried->empty() ? "" : "; ") + std::string("the Wayland display \"") + wayland +
              (reachable ? "\" does not answer" : "\" cannot be reached without XDG_RUNTIME_DIR");
  }
  if (drivers.empty() && !tried->empty()) return {};  // nothing can answer
  if (drivers.empty()) {
    drivers = "kmsdrm";
    *tried = "DISPLAY is not set and no graphics device can show a window";
  }
  return drivers;
}

}  // namespace

void SetWindowClass(const std::string& name) {
  // SDL reads these from the environment when its video driver starts; a
  // class the user set there is kept.
  ::setenv("SDL_VIDEO_X11_WMCLASS", name.c_str(), 0);
  ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", name.c_str(), 0);
}

bool CanOpenDisplay(std::string* reason) {
  std::string explanation;
  const bool driverChosenByUser = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
  if (!driverChosenByUser) {
    const std::string drivers = DriversFromEnvironment(&explanation);
    if (drivers.empty()) {
      if (reason) *reason = explanation;
      return false;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (reason) *reason = explanation.empty() ? std::string(SDL_GetError()) : explanation;
    return false;
  }
  if (SDL_GetNumVideoDisplays() <= 0) {
    if (reason) *reason = explanation.empty() ? std::string("no display found") : explanation;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  // The connection stays open for the window that follows. Closing it and
  // connecting again would leave a display server without clients for a
  // moment, and an X server resets then, refusing the next connection.
  return true;
}

bool ParseRunArguments(int argc, char** argv, RunOptions& options, std::string* error) {
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--scale") == 0) {
      if (i + 1 >= argc) {
        if (error) *error = "--scale needs a number";
        return false;
      }
      char* end = nullptr;
      const long scale = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || scale < 1 || scale > kMaxScale) {
        if (error) *error = "--scale takes a whole number from 1 to 16";
        return false;
      }
      options.scale = static_cast<int>(scale);
    } else if (std::strcmp(arg, "--screenshot") == 0) {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        if (error) *error = "--screenshot needs a file name";
        return false;
      }
      options.screenshotPath = argv[++i];
      options.kind = RunOptions::Kind::kHeadless;
    } else if (std::strcmp(arg, "--clock") == 0) {
      int hours = -1, minutes = -1;
      char end = 0;
      if (i + 1 >= argc || std::sscanf(argv[i + 1], "%2d:%2d%c", &hours, &minutes, &end) != 2 || hours < 0 ||
          hours > 23 || minutes < 0 || minutes > 59) {
        if (error) *error = "--clock takes a time of day HH:MM";
        return false;
      }
      options.clockMinutes = hours * 60 + minutes;
      ++i;
    } else if (std::strcmp(arg, "--tap") == 0) {
      int x = -1, y = -1;
      char end = 0;
      if (i + 1 >= argc || std::sscanf(argv[i + 1], "%d,%d%c", &x, &y, &end) != 2 || x < 0 || y < 0 ||
          x >= kScreenWidth || y >= kScreenHeight) {
        if (error) *error = "--tap takes a point X,Y of the 240x320 screen";
        return false;
      }
      options.taps.push_back(POINT{x, y});
      ++i;
    }
  }
  return true;
}

}  // namespace qm
