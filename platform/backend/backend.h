// A back end: where the screen is shown and where input comes from. The
// window system holds one; the SDL window and the headless screen are the
// two kinds. No SDL type passes this interface.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"
#include "platform/gdi/surface.h"

namespace qm {

// One piece of input, in screen coordinates.
struct InputEvent {
  enum class Kind {
    kPointerDown,  // the stylus, the left mouse button or a finger touches
    kPointerUp,
    kPointerMove,
    kKeyDown,      // `key` is a virtual-key code
    kKeyUp,
    kText,         // `text` typed (UTF-16), one WM_CHAR per unit
    kClose,        // the user closes the window: WM_CLOSE to the top window
    kFocusLost,    // the keyboard went to another program (Alt+Tab): keys
                   // held now are let go there, not here
    kWheel,        // the wheel turned at `point` by `wheel` (WHEEL_DELTA a
                   // notch; positive: away from the user)
    kStep,         // headless tests: run `step` now (the loop is idle)
  };
  Kind kind = Kind::kPointerMove;
  POINT point{0, 0};
  UINT key = 0;
  int wheel = 0;
  std::u16string text;
  std::function<void()> step;
};

class Backend {
 public:
  enum class WaitResult {
    kEvents,       // events were appended
    kTimeout,      // nothing came before the time-out
    kNoMoreInput,  // nothing will ever come (a test script used up)
  };

  virtual ~Backend() = default;
  // Device pixels per screen pixel, each way, that the screen is drawn at
  // for this back end (1 to kMaxDeviceScale). Fixed for its life.
  virtual int DeviceScale() const { return 1; }
  // Shows the screen, drawn at DeviceScale(); `damage` (screen
  // coordinates) is the part that changed.
  virtual void Present(const Surface& screen, const RECT& damage) = 0;
  // Waits for input for up to `timeoutMs` milliseconds (negative: no limit)
  // and appends what came to `events`.
  virtual WaitResult Wait(int timeoutMs, std::vector<InputEvent>& events) = 0;
  // The clock: milliseconds since 1970 (the navigation bar's time, timers).
  virtual std::int64_t NowMs() = 0;
  // The local time zone's offset from UTC in seconds at `nowMs`.
  virtual int UtcOffsetSeconds(std::int64_t nowMs);
  // The program's icon, for a desktop that shows one (the first top-level
  // window's big icon). A screen without a desktop has nowhere to show it.
  virtual void SetIcon(HICON /*icon*/) {}
  // Shows the pointer as busy (an hourglass or a watch) or as the usual
  // arrow; it changes at once, also while the program computes.
  virtual void SetWaitCursor(bool /*busy*/) {}
  // Ends a Wait under way at once, from any thread (a message was posted
  // from another thread). A back end whose Wait never blocks needs nothing.
  virtual void Wake() {}
  // The clipboard's text. A back end with a desktop uses the desktop's
  // clipboard, shared with the other programs; one without keeps a
  // clipboard of its own for the program.
  virtual std::u16string ClipboardText() { return clipboard_; }
  virtual void SetClipboardText(const std::u16string& text) { clipboard_ = text; }

 private:
  std::u16string clipboard_;
};

// Installs `backend` for the window system (not owned; null uninstalls),
// and its device scale for the drawing library and the window system.
// Without one, modal loops run on a headless screen with no input and end.
void SetBackend(Backend* backend);
Backend* GetBackend();

}  // namespace qm
