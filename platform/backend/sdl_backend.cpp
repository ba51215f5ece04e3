#include "platform/backend/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/base/cstring.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/window/winuser.h"

namespace qm {

namespace {

// The size of icon a desktop shows in title bars and task lists.
constexpr int kWindowIconSize = 32;

InputEvent Make(InputEvent::Kind kind) {
  InputEvent e;
  e.kind = kind;
  return e;
}

}  // namespace

struct SdlBackend::Impl {
  SDL_Window* window = nullptr;
  Surface shown;  // the screen as last presented, at the device scale
  Rotation rotation = Rotation::k0;
  ScreenPlacement placement;
  std::vector<std::uint32_t> row;  // one window row of the screen
  std::vector<int> columns;        // the turned screen's device column of each
  bool buttonDown = false;
  bool pressOnBorder = false;  // the press went nowhere, and so does its release
  std::optional<SDL_FingerID> finger;  // the finger that is the pointer
  POINT pointer{0, 0};  // where the mouse was last seen, for the wheel
  SDL_Cursor* waitCursor = nullptr;
  SDL_Cursor* arrowCursor = nullptr;
  bool visible = false;  // shown, with its first frame, at the first Present

  ~Impl() {
    if (waitCursor) SDL_FreeCursor(waitCursor);
    if (arrowCursor) SDL_FreeCursor(arrowCursor);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // The stylus touches or leaves the window at window point (x, y). A press
  // on the black border around the screen goes nowhere.
  void Press(bool down, int x, int y, std::vector<InputEvent>& out) {
    if (down) pressOnBorder = !placement.ShowsScreenAt(x, y);
    if (pressOnBorder) {
      if (!down) pressOnBorder = false;
      return;
    }
    buttonDown = down;
    pointer = placement.ScreenPointAt(x, y);
    InputEvent ev = Make(down ? InputEvent::Kind::kPointerDown : InputEvent::Kind::kPointerUp);
    ev.point = pointer;
    out.push_back(std::move(ev));
  }
  // Past the screen's edge while pressed: a drag, which the window that
  // took the press follows.
  void Move(int x, int y, std::vector<InputEvent>& out) {
    pointer = placement.ScreenPointAt(x, y);
    if (!buttonDown) return;
    InputEvent ev = Make(InputEvent::Kind::kPointerMove);
    ev.point = pointer;
    out.push_back(std::move(ev));
  }
  // A finger of a touch screen that SDL reads from the kernel (KMS/DRM):
  // SDL names no window for it and makes no mouse events of it, so the
  // first finger down is the pointer here. Its place is a fraction of the
  // touch screen, which is the panel the window fills. On a desktop SDL
  // names the window and taps with the mouse already.
  void Touch(const SDL_TouchFingerEvent& t, std::vector<InputEvent>& out) {
    if (t.windowID != 0) return;
    if (t.type == SDL_FINGERDOWN && finger) return;  // a second finger
    if (t.type != SDL_FINGERDOWN && finger != t.fingerId) return;
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    const int x = std::clamp(static_cast<int>(t.x * static_cast<float>(width)), 0, std::max(0, width - 1));
    const int y = std::clamp(static_cast<int>(t.y * static_cast<float>(height)), 0, std::max(0, height - 1));
    if (t.type == SDL_FINGERMOTION) {
      Move(x, y, out);
      return;
    }
    const bool down = t.type == SDL_FINGERDOWN;
    finger = down ? std::optional<SDL_FingerID>(t.fingerId) : std::nullopt;
    Press(down, x, y, out);
  }

  // The one place where the screen goes onto the window: the part `damage`
  // of `shown`, turned, into the window's own surface. The window shows
  // each screen pixel as placement.scale window pixels each way; `shown`
  // holds it as its own scale's device pixels, so at the scale it was
  // drawn for the pixels go across one for one, and otherwise (a window
  // made larger than that) each window pixel takes the device pixel it
  // lies on. With `all`, the border is cleared as well.
  void PutOnWindow(RECT damage, bool all) {
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (target == nullptr) return;
    placement = ScreenPlacement::Fitting(target->w, target->h, rotation);
    if (all) {
      SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
      damage = RECT{0, 0, kScreenWidth, kScreenHeight};
    }
    damage.left = std::max<LONG>(damage.left, 0);
    damage.top = std::max<LONG>(damage.top, 0);
    damage.right = std::min<LONG>(damage.right, kScreenWidth);
    damage.bottom = std::min<LONG>(damage.bottom, kScreenHeight);
    if (damage.right <= damage.left || damage.bottom <= damage.top) return;
    const RECT turned = TurnedRect(rotation, damage);
    const int s = placement.scale;
    const int n = shown.scale();
    const int width = (turned.right - turned.left) * s;
    const int windowLeft = placement.left + turned.left * s;
    // The part that fits on the window, should it be smaller than the screen.
    const int shownWidth = std::min(width, target->w - windowLeft);
    const bool direct = rotation == Rotation::k0 && s == n;
    if (!direct) {
      row.resize(static_cast<size_t>(width));
      columns.resize(static_cast<size_t>(width));
      for (int i = 0; i < width; ++i) columns[static_cast<size_t>(i)] = (turned.left * s + i) * n / s;
    }
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
    int filledFor = -1;  // the device row `row` holds
    for (int y = turned.top * s; y < turned.bottom * s; ++y) {
      const int windowY = placement.top + y;
      if (windowY >= target->h || shownWidth <= 0) break;
      const int deviceY = y * n / s;
      const std::uint32_t* from = nullptr;
      if (direct) {
        from = shown.Row(deviceY) + turned.left * n;
      } else {
        if (deviceY != filledFor) {
          for (int i = 0; i < width; ++i) {
            const POINT p = ScreenPointOfTurned(rotation, POINT{columns[static_cast<size_t>(i)], deviceY}, n);
            row[static_cast<size_t>(i)] = shown.Pixel(p.x, p.y);
          }
          filledFor = deviceY;
        }
        from = row.data();
      }
      auto* to = static_cast<BYTE*>(target->pixels) + static_cast<size_t>(windowY) * target->pitch +
                 static_cast<size_t>(windowLeft) * target->format->BytesPerPixel;
      SDL_ConvertPixels(shownWidth, 1, SDL_PIXELFORMAT_XRGB8888, from, width * 4, target->format->format, to,
                        target->pitch);
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    SDL_Rect changed{windowLeft, placement.top + turned.top * s, width, (turned.bottom - turned.top) * s};
    if (all) changed = SDL_Rect{0, 0, target->w, target->h};
    SDL_UpdateWindowSurfaceRects(window, &changed, 1);
  }
};

int FittingScale(int requested, int usableWidth, int usableHeight, Rotation rotation) {
  const SIZE turned = TurnedSize(rotation);
  int scale = std::max(1, requested);
  while (scale > 1 && (turned.cx * scale > usableWidth || turned.cy * scale > usableHeight)) --scale;
  return scale;
}

int AutomaticScale(int usableWidth, int usableHeight, Rotation rotation) {
  const int height = static_cast<int>(usableHeight * kAutomaticScaleShare);
  return FittingScale(kMaxDeviceScale, usableWidth, height, rotation);
}

namespace {

// SDL's driver for a panel without a desktop (KMS/DRM), as opposed to a
// window system.
bool DriverWithoutDesktop() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && SDL_strcasecmp(driver, "kmsdrm") == 0;
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::Open(const WindowOptions& options, std::string* error) {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");  // a finger taps as the mouse does
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  const bool withoutDesktop = DriverWithoutDesktop();
  // The window's surface in plain memory, never through OpenGL: a small
  // screen needs no graphics driver, and Mesa's would cost a hundred
  // megabytes and many threads. On KMS/DRM SDL has no such surface; there
  // it shows the window's surface through OpenGL ES, its only way.
  if (!withoutDesktop) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

  SDL_Rect area{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 0, 0};
  // Hidden until its first frame is painted: the first thing shown is that
  // frame, never an empty window.
  Uint32 flags = SDL_WINDOW_HIDDEN;
  // Without a desktop the window is always the whole panel, in the mode the
  // panel has: a window of another size would switch the panel to the mode
  // nearest that size.
  if (options.fullscreen || withoutDesktop) {
    if (SDL_GetDisplayBounds(0, &area) != 0) {
      if (error) *error = SDL_GetError();
      return nullptr;
    }
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  } else {
    int scale = std::clamp(options.scale, 1, kMaxDeviceScale);
    // A window taller than the desktop hides the menu bar off the screen.
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
      scale = options.scale > 0 ? scale : 1;
    } else if (options.scale <= 0) {
      scale = AutomaticScale(usable.w, usable.h, options.rotation);
    } else {
      const int fitting = FittingScale(scale, usable.w, usable.h, options.rotation);
      if (fitting != scale) {
        std::fprintf(stderr,
                     "quillmere: a window %d times the screen does not fit the desktop; "
                     "%d times instead\n",
                     scale, fitting);
        scale = fitting;
      }
    }
    const SIZE turned = TurnedSize(options.rotation);
    area.w = turned.cx * scale;
    area.h = turned.cy * scale;
  }
  auto impl = std::make_unique<Impl>();
  impl->rotation = options.rotation;
  impl->window = SDL_CreateWindow("Quillmere", area.x, area.y, area.w, area.h, flags);
  SDL_Surface* surface = impl->window ? SDL_GetWindowSurface(impl->window) : nullptr;
  if (surface == nullptr) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  // The screen is drawn at the factor the window shows it at, so that text
  // and lines are as sharp as the display allows; a window too large for
  // that still shows it, enlarged. Where it lies on the window is known
  // now, for input that comes before the first frame; the window appears
  // with that frame.
  const ScreenPlacement placement = ScreenPlacement::Fitting(surface->w, surface->h, options.rotation);
  impl->placement = placement;
  impl->shown.ResizeScaled(kScreenWidth, kScreenHeight, std::min(placement.scale, kMaxDeviceScale));
  SDL_StartTextInput();
  return std::unique_ptr<SdlBackend>(new SdlBackend(std::move(impl)));
}

SdlBackend::SdlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlBackend::~SdlBackend() = default;

void SdlBackend::SetIcon(HICON icon) {
  const std::vector<IconImage>* images = IconImagesOf(icon);
  if (images == nullptr || images->empty()) return;
  // The images come largest first; a desktop scales the 32-pixel one well.
  const IconImage* chosen = &images->front();
  for (const IconImage& image : *images) {
    if (image.width >= kWindowIconSize) chosen = &image;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint32_t*>(chosen->argb.data()), chosen->width, chosen->height, 32,
      chosen->width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(impl_->window, surface);
  SDL_FreeSurface(surface);
}

void SdlBackend::SetWaitCursor(bool busy) {
  SDL_Cursor*& cursor = busy ? impl_->waitCursor : impl_->arrowCursor;
  if (cursor == nullptr) {
    cursor = SDL_CreateSystemCursor(busy ? SDL_SYSTEM_CURSOR_WAIT : SDL_SYSTEM_CURSOR_ARROW);
  }
  if (cursor != nullptr) SDL_SetCursor(cursor);
}

int SdlBackend::DeviceScale() const { return impl_->shown.scale(); }

std::u16string SdlBackend::ClipboardText() {
  char* utf8 = SDL_GetClipboardText();  // "" when empty or on failure
  if (utf8 == nullptr) return {};
  std::u16string text = Utf8ToWide(utf8);
  SDL_free(utf8);
  return text;
}

void SdlBackend::SetClipboardText(const std::u16string& text) {
  SDL_SetClipboardText(WideToUtf8(text).c_str());
}

void SdlBackend::Present(const Surface& screen, const RECT& damage) {
  Surface& shown = impl_->shown;
  if (screen.scale() != shown.scale()) return;  // drawn for another back end
  const int n = shown.scale();
  const int left = std::max<LONG>(damage.left, 0) * n;
  const int right = std::min<LONG>(damage.right, kScreenWidth) * n;
  for (int y = std::max<LONG>(damage.top, 0) * n; y < std::min<LONG>(damage.bottom, kScreenHeight) * n; ++y) {
    if (right > left) std::copy(screen.Row(y) + left, screen.Row(y) + right, shown.Row(y) + left);
  }
  if (impl_->visible) {
    impl_->PutOnWindow(damage, false);
    return;
  }
  // The first frame: the window appears with it, in one present of the
  // whole window. The exposure its appearing caused, already queued, asks
  // for what that present gives.
  impl_->visible = true;
  SDL_ShowWindow(impl_->window);
  SDL_PumpEvents();
  SDL_FilterEvents(
      [](void*, SDL_Event* e) {
        return e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_EXPOSED ? 0 : 1;
      },
      nullptr);
  impl_->PutOnWindow(RECT{}, true);
}

UINT VirtualKeyFromSdl(int key, bool numLock) {
  if (!numLock) {
    switch (key) {
      case SDLK_KP_8: return VK_UP;
      case SDLK_KP_2: return VK_DOWN;
      case SDLK_KP_4: return VK_LEFT;
      case SDLK_KP_6: return VK_RIGHT;
      case SDLK_KP_7: return VK_HOME;
      case SDLK_KP_1: return VK_END;
      case SDLK_KP_9: return VK_PRIOR;
      case SDLK_KP_3: return VK_NEXT;
      case SDLK_KP_PERIOD: return VK_DELETE;
      default: break;
    }
  }
  switch (key) {
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_INSERT: return 0x2D;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_F10: return VK_F10;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    default: break;
  }
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<UINT>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<UINT>('0' + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<UINT>(VK_F1 + (key - SDLK_F1));
  return 0;
}

void SdlBackend::Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
  const POINT& pointer = impl_->pointer;
  SDL_Window* w = impl_->window;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT) impl_->Press(e.type == SDL_MOUSEBUTTONDOWN, e.button.x, e.button.y, out);
      return;
    case SDL_MOUSEMOTION:
      impl_->Move(e.motion.x, e.motion.y, out);
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      impl_->Touch(e.tfinger, out);
      return;
    case SDL_MOUSEWHEEL: {
      int notches = e.wheel.y;
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      if (notches == 0) return;
      // The wheel turns what lies under the mouse, at the screen point
      // where the mouse was last seen.
      InputEvent ev = Make(InputEvent::Kind::kWheel);
      ev.point = pointer;
      ev.wheel = notches * WHEEL_DELTA;
      out.push_back(std::move(ev));
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const UINT vk = VirtualKeyFromSdl(e.key.keysym.sym, (e.key.keysym.mod & KMOD_NUM) != 0);
      if (!vk) return;
      // When the keyboard leaves the window (Alt+Tab), SDL lets go of the
      // keys still held before it reports the focus lost; those releases
      // happened elsewhere.
      if (e.type == SDL_KEYUP && SDL_GetKeyboardFocus() != w) {
        out.push_back(Make(InputEvent::Kind::kFocusLost));
      }
      InputEvent ev = Make(e.type == SDL_KEYDOWN ? InputEvent::Kind::kKeyDown : InputEvent::Kind::kKeyUp);
      ev.key = vk;
      out.push_back(std::move(ev));
      return;
    }
    case SDL_TEXTINPUT: {
      InputEvent ev = Make(InputEvent::Kind::kText);
      ev.text = CString::FromUtf8(e.text.text).str();
      if (!ev.text.empty()) out.push_back(std::move(ev));
      return;
    }
    case SDL_QUIT:
      out.push_back(Make(InputEvent::Kind::kClose));
      return;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        out.push_back(Make(InputEvent::Kind::kFocusLost));
      }
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        impl_->PutOnWindow(RECT{}, true);
      }
      return;
    default:
      return;
  }
}

Backend::WaitResult SdlBackend::Wait(int timeoutMs, std::vector<InputEvent>& events) {
  SDL_Event e;
  const int got = timeoutMs < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, timeoutMs);
  if (!got) return WaitResult::kTimeout;
  const size_t before = events.size();
  Translate(e, events);
  while (SDL_PollEvent(&e)) Translate(e, events);
  return events.size() > before ? WaitResult::kEvents : WaitResult::kTimeout;
}

// SDL's queue may be pushed to from any thread, and a push ends its wait.
void SdlBackend::Wake() {
  SDL_Event e{};
  e.type = SDL_USEREVENT;
  SDL_PushEvent(&e);
}

std::int64_t SdlBackend::NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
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

bool CanOpenSdlDisplay(std::string* reason) {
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

}  // namespace qm

// The module's entry points (platform/backend/sdl_module.h).
extern "C" qm::Backend* QmOpenSdlWindow(const qm::WindowOptions& options, std::string* error) {
  return qm::SdlBackend::Open(options, error).release();
}

extern "C" bool QmCanOpenSdlDisplay(std::string* reason) { return qm::CanOpenSdlDisplay(reason); }
