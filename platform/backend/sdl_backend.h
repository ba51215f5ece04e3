// The SDL2 back end: a real window, or the whole display, showing the
// screen turned as asked; the screen is drawn at the window's whole factor
// (its device scale), so each of its pixels is one of the window's, and
// drawn into the window's own surface (without OpenGL where the driver
// allows); mouse and touch as taps, keys, text and wheel. Works wherever SDL
// has a video driver (X11, Wayland, KMSDRM). Built into the module that the
// program loads for a window (platform/backend/sdl_module.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/sdl_module.h"

union SDL_Event;

namespace qm {

class SdlBackend final : public Backend {
 public:
  // Null, with a one-line reason in `error`, when no window can be opened.
  static std::unique_ptr<SdlBackend> Open(const WindowOptions& options, std::string* error);
  ~SdlBackend() override;

  int DeviceScale() const override;
  void Present(const Surface& screen, const RECT& damage) override;
  // The wheel arrives with the pointer's place: the window under it
  // scrolls, or else it presses Up or Down once a notch.
  WaitResult Wait(int timeoutMs, std::vector<InputEvent>& events) override;
  std::int64_t NowMs() override;
  void SetIcon(HICON icon) override;
  // SDL's system cursors: the watch and the arrow.
  void SetWaitCursor(bool busy) override;
  void Wake() override;
  // The desktop's clipboard, through SDL.
  std::u16string ClipboardText() override;
  void SetClipboardText(const std::u16string& text) override;

 private:
  struct Impl;
  explicit SdlBackend(std::unique_ptr<Impl> impl);
  void Translate(const SDL_Event& e, std::vector<InputEvent>& out);
  std::unique_ptr<Impl> impl_;
};

// The largest whole factor, at most `requested`, at which the screen, turned
// by `rotation`, fits in a desktop area of usableWidth by usableHeight; 1
// when none does.
int FittingScale(int requested, int usableWidth, int usableHeight, Rotation rotation);

// A window opened without a scale takes at most this share of the desktop's
// usable height, leaving room for its frame and a look at what lies around.
inline constexpr double kAutomaticScaleShare = 0.85;
// The scale of a window opened without one: the largest whole factor, up to
// kMaxDeviceScale, whose window fits kAutomaticScaleShare of the usable
// height and the usable width; 1 when none does.
int AutomaticScale(int usableWidth, int usableHeight, Rotation rotation);

// Whether SDL can show a window here; `reason` says why not.
bool CanOpenSdlDisplay(std::string* reason);

// Maps an SDL key code to a virtual-key code; 0 when it has none. With
// Num Lock off, the keypad's digits are its arrows, Home, End and so on.
UINT VirtualKeyFromSdl(int sdlKeycode, bool numLock = true);

}  // namespace qm
