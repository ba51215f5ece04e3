// The SDL window lives in a module of its own, modules/quillmere-sdl.so in
// the program's folder, loaded only when a window is shown: a program that paints
// headless (a screenshot, the tests) never loads SDL and the many libraries
// it brings (sound, Wayland, X11). The module calls back into the program
// that loads it, whose symbols it sees (the program exports them).
#pragma once

#include <memory>
#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/screen_placement.h"

namespace qm {

// In modules/ of the program's folder (platform/files/program_module.h).
inline constexpr const char* kSdlModuleFile = "quillmere-sdl.so";

// How the window shows the screen.
struct WindowOptions {
  // A window of the (turned) screen times `scale`, made smaller when it
  // would not fit the desktop; 0: the largest scale whose window fits in
  // kAutomaticScaleShare of the desktop's usable height. The screen is drawn
  // at this scale (at most kMaxDeviceScale), not enlarged.
  int scale = 0;
  // The whole display instead, the screen at the largest whole factor that
  // fits, centred on black, and drawn at it (up to kMaxDeviceScale, then
  // enlarged); `scale` is then not used.
  bool fullscreen = false;
  // For a panel mounted sideways: the screen turned clockwise, and taps
  // turned back the same way. Keys are not turned.
  Rotation rotation = Rotation::k0;
};

// The module's entry points, looked up by these names.
extern "C" {
using OpenSdlWindowFunction = Backend* (*)(const WindowOptions& options, std::string* error);
using SdlDisplayFunction = bool (*)(std::string* reason);
}
inline constexpr const char* kOpenSdlWindowSymbol = "QmOpenSdlWindow";
inline constexpr const char* kSdlDisplaySymbol = "QmCanOpenSdlDisplay";

// In the program: loads the module (once; it stays loaded) and opens the
// window. Null, with a one-line reason in `error`, when there is no module
// or no window can be opened.
std::unique_ptr<Backend> OpenSdlWindow(const WindowOptions& options, std::string* error);

// Names the program to the desktop (X11's WM_CLASS, Wayland's app id),
// which ties its window to its desktop entry; without it the window has the
// executable's name. Called before CanOpenDisplay.
void SetWindowClass(const std::string& name);

// TRUE when a real window can be opened (a display is reachable); the
// connection then stays open for the window. `reason` receives a one-line
// explanation when not. Without SDL_VIDEODRIVER only the displays the
// environment names are tried (DISPLAY, WAYLAND_DISPLAY, else the graphics
// device), so that no other driver adds lines of its own.
bool CanOpenDisplay(std::string* reason = nullptr);

}  // namespace qm
