#include "platform/backend/sdl_backend.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>

#include "platform/base/cstring.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/winuser.h"

namespace qm {

// The size of icon a desktop shows in title bars and task lists.
constexpr int kWindowIconSize = 32;

struct SdlBackend::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  bool buttonDown = false;
  POINT pointer{0, 0};  // where the mouse was last seen, for the wheel
  SDL_Cursor* waitCursor = nullptr;
  SDL_Cursor* arrowCursor = nullptr;

  ~Impl() {
    if (waitCursor) SDL_FreeCursor(waitCursor);
    if (arrowCursor) SDL_FreeCursor(arrowCursor);
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void Redraw() {
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
  }
};

int FittingScale(int requested, int usableWidth, int usableHeight) {
  int scale = std::max(1, requested);
  while (scale > 1 && (kScreenWidth * scale > usableWidth || kScreenHeight * scale > usableHeight)) {
    --scale;
  }
  return scale;
}

std::unique_ptr<SdlBackend> SdlBackend::Open(int scale, std::string* error) {
  scale = std::max(1, scale);
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");  // a finger taps as the mouse does
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  // A window taller than the desktop hides the menu bar off the screen.
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    const int fitting = FittingScale(scale, usable.w, usable.h);
    if (fitting != scale) {
      std::fprintf(stderr,
                   "quillmere: a window %d times the screen does not fit the desktop; "
                   "%d times instead\n",
                   scale, fitting);
      scale = fitting;
    }
  }
  auto impl = std::make_unique<Impl>();
  impl->window = SDL_CreateWindow("Quillmere", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  kScreenWidth * scale, kScreenHeight * scale, SDL_WINDOW_SHOWN);
  if (impl->window) impl->renderer = SDL_CreateRenderer(impl->window, -1, 0);
  if (impl->renderer) {
    SDL_RenderSetLogicalSize(impl->renderer, kScreenWidth, kScreenHeight);
    SDL_RenderSetIntegerScale(impl->renderer, SDL_TRUE);
    impl->texture = SDL_CreateTexture(impl->renderer, SDL_PIXELFORMAT_XRGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
  }
  if (!impl->texture) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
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

void SdlBackend::Present(const Surface& screen, const RECT& damage) {
  SDL_Rect r{damage.left, damage.top, damage.right - damage.left, damage.bottom - damage.top};
  SDL_UpdateTexture(impl_->texture, &r, screen.Row(damage.top) + damage.left, screen.stride());
  impl_->Redraw();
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

namespace {

InputEvent Make(InputEvent::Kind kind) {
  InputEvent e;
  e.kind = kind;
  return e;
}

void Translate(const SDL_Event& e, bool& buttonDown, POINT& pointer, std::vector<InputEvent>& out, SDL_Window* w,
               SDL_Renderer* r, SDL_Texture* t) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.button != SDL_BUTTON_LEFT) return;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      buttonDown = down;
      pointer = POINT{e.button.x, e.button.y};
      InputEvent ev = Make(down ? InputEvent::Kind::kPointerDown : InputEvent::Kind::kPointerUp);
      ev.point = POINT{e.button.x, e.button.y};
      out.push_back(std::move(ev));
      return;
    }
    case SDL_MOUSEMOTION:
      pointer = POINT{e.motion.x, e.motion.y};
      if (buttonDown) {
        InputEvent ev = Make(InputEvent::Kind::kPointerMove);
        ev.point = POINT{e.motion.x, e.motion.y};
        out.push_back(std::move(ev));
      }
      return;
    case SDL_MOUSEWHEEL: {
      int notches = e.wheel.y;
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      if (notches == 0) return;
      // The wheel turns what lies under the mouse (its motion is in the
      // screen's own pixels, as the buttons are).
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
        SDL_RenderClear(r);
        SDL_RenderCopy(r, t, nullptr, nullptr);
        SDL_RenderPresent(r);
      }
      return;
    default:
      return;
  }
}

}  // namespace

Backend::WaitResult SdlBackend::Wait(int timeoutMs, std::vector<InputEvent>& events) {
  SDL_Event e;
  const int got = timeoutMs < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, timeoutMs);
  if (!got) return WaitResult::kTimeout;
  const size_t before = events.size();
  Translate(e, impl_->buttonDown, impl_->pointer, events, impl_->window, impl_->renderer, impl_->texture);
  while (SDL_PollEvent(&e)) {
    Translate(e, impl_->buttonDown, impl_->pointer, events, impl_->window, impl_->renderer, impl_->texture);
  }
  return events.size() > before ? WaitResult::kEvents : WaitResult::kTimeout;
}

std::int64_t SdlBackend::NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace qm
