// The window system: window classes, making and destroying windows, the
// message dispatch.
#include "platform/ui/window/window_system.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cwctype>

#include "platform/base/cstring.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/window/builtin_classes.h"
#include "platform/ui/window/menu_tracker.h"
#include "platform/ui/window/theme.h"

namespace qm {

// ---- rectangles ------------------------------------------------------------

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Disjoint rectangles give the all-zero rectangle. For example, {0,0,10,10} and {5,5,20,20} give
// {5,5,10,10}.
RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  return Empty(r) ? RECT{0, 0, 0, 0} : r;
}

RECT Union(const RECT& a, const RECT& b) {
  // Union is the bounding box, so a gap between the two rectangles is covered too: {0,0,10,10} and
  // {20,0,30,10} give {0,0,30,10}.
  if (Empty(a)) return b;
  if (Empty(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

RECT Offset(RECT r, int dx, int dy) {
  r.left += dx;
  r.right += dx;
  r.top += dy;
  r.bottom += dy;
  return r;
}

// ---- window classes --------------------------------------------------------

namespace {

// Compares code unit by code unit after ToLowerWide, so names of different lengths never match.
bool SameNameIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (ToLowerWide(a[i]) != ToLowerWide(b[i])) return false;
  }
  return true;
}

std::vector<std::unique_ptr<WindowClass>>& Classes() {
  // A function-local static, so the list exists before the first registration, however early that
  // comes.
  static std::vector<std::unique_ptr<WindowClass>> classes;
  return classes;
}

// A window system without a back end still works: nothing is shown and no
// input ever comes, so modal loops end as soon as they are idle.
class NullBackend final : public Backend {
 public:
  void Present(const Surface&, const RECT&) override {}
  // Wait reports no more input at once, so PumpUntilIdle returns at the first point where nothing
  // is left to do.
  WaitResult Wait(int, std::vector<InputEvent>&) override { return WaitResult::kNoMoreInput; }
  std::int64_t NowMs() override;
};

Backend* g_backend = nullptr;

}  // namespace

std::int64_t NullBackend::NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

bool RegisterWindowClass(WindowClass windowClass) {
  // A name already taken, ignoring case, is refused, so the first registration of a name stays.
  if (FindWindowClass(windowClass.name)) return false;
  Classes().push_back(std::make_unique<WindowClass>(std::move(windowClass)));
  return true;
}

const WindowClass* FindWindowClass(std::u16string_view name) {
  for (const auto& c : Classes()) {
    if (SameNameIgnoringCase(c->name, name)) return c.get();
  }
  return nullptr;
}

void SetBackend(Backend* backend) {
  g_backend = backend;
  WindowSystem::Get().SetWaker(backend);
  // The device scale is set from the new back end before the screen and stores are resized to it.
  SetDeviceScale(backend ? backend->DeviceScale() : 1);
  WindowSystem::Get().FollowDeviceScale();
}
Backend* GetBackend() { return g_backend; }

int Backend::UtcOffsetSeconds(std::int64_t nowMs) {
  time_t t = static_cast<time_t>(nowMs / 1000);
  struct tm local {};
  // tm_gmtoff is the local offset east of UTC in seconds, daylight saving included, for that
  // moment.
  localtime_r(&t, &local);
  return static_cast<int>(local.tm_gmtoff);
}

Window* Window::TopLevel() {
  Window* w = this;
  while (w->parent) w = w->parent;
  return w;
}

Window* ToWindow(HWND hwnd) {
  auto* w = static_cast<Window*>(hwnd);
  // The handle is a Window pointer. Only a live one is returned, so a stale handle becomes null.
  return (w && WindowSystem::Get().Alive(w)) ? w : nullptr;
}

// ---- the window system -----------------------------------------------------

WindowSystem& WindowSystem::Get() {
  static WindowSystem system;
  return system;
}

WindowSystem::WindowSystem()
    : screen_(Surface::Scaled(kScreenWidth, kScreenHeight, DeviceScale(), PixelFromColor(theme::kDesktop))),
      workArea_(theme::kWorkArea) {
  // The built-in classes are registered when Get first builds the window system.
  RegisterBuiltinClasses();
}

Backend& WindowSystem::backend() {
  if (g_backend) return *g_backend;
  // The fallback is made once, on first need, and kept for later calls.
  if (!fallbackBackend_) fallbackBackend_ = std::make_unique<NullBackend>();
  return *fallbackBackend_;
}

std::int64_t WindowSystem::NowMs() { return backend().NowMs(); }

void WindowSystem::EnsureShell() {
  // The bars are made again when navBar_ is null or dead, for example after Reset.
  if (navBar_ && Alive(navBar_)) return;
  navBar_ = Create(0, kNavBarClass, u"", WS_POPUP | WS_VISIBLE, theme::kNavBarRect, nullptr,
                   nullptr, 0, Band::kBar);
  menuStrip_ = Create(0, kMenuStripClass, u"", WS_POPUP | WS_VISIBLE, theme::kMenuBarRect,
                      nullptr, nullptr, 0, Band::kBar);
  // The strip lies under every command bar.
  auto it = std::find(topLevels_.begin(), topLevels_.end(), menuStrip_);
  // The strip is moved to just before the first window of band kBar or higher, so it lies under
  // the navigation bar and every other bar.
  topLevels_.erase(it);
  auto firstBar = std::find_if(topLevels_.begin(), topLevels_.end(),
                               [](Window* w) { return w->band >= Band::kBar; });
  topLevels_.insert(firstBar, menuStrip_);
  InvalidateScreen(RECT{0, 0, kScreenWidth, kScreenHeight});
}

Window* WindowSystem::Create(DWORD exStyle, std::u16string_view className, LPCWSTR text,
                             DWORD style, RECT rect, Window* parent, Window* owner, int id,
                             Band band) {
  // An empty class name means the plain class. For an unknown class, pendingAttach_ is dropped so
  // that it cannot bind to a later window.
  const WindowClass* cls = FindWindowClass(className.empty() ? kPlainClass : className);
  if (!cls) {
    pendingAttach_ = nullptr;
    return nullptr;
  }
  auto* w = new Window;
  w->windowClass = cls;
  w->exStyle = exStyle;
  w->style = style;
  w->rect = rect;
  w->id = id;
  // Children are always in the normal band. A top-level window goes after every window of its band
  // or lower, so it starts on top of its band.
  w->band = parent ? Band::kNormal : band;
  w->owner = owner;
  if (text) w->text = text;
  w->parent = parent;
  if (parent) {
    parent->children.push_back(w);
  } else {
    auto pos = std::find_if(topLevels_.begin(), topLevels_.end(),
                            [&](Window* t) { return t->band > w->band; });
    topLevels_.insert(pos, w);
    // Only top-level windows own a store; children draw into their top-level window's store at an
    // offset.
    w->store.ResizeScaled(w->Width(), w->Height(), screen_.scale(), PixelFromColor(cls->background));
  }
  live_.insert(w);
  // The object is bound before WM_CREATE, so DispatchMessageTo already routes that message to it.
  if (pendingAttach_) {
    pendingAttach_->WindowBound(w);
    pendingAttach_ = nullptr;
  }
  if (cls->make) w->behaviour = cls->make();
  w->damage = RECT{0, 0, w->Width(), w->Height()};
  w->eraseDamage = true;
  // −1 from WM_CREATE destroys the window and gives null. A handler may also have destroyed it
  // itself, which the next check catches.
  if (Send(w, WM_CREATE, 0, 0) == -1) {
    Destroy(w);
    return nullptr;
  }
  if (!Alive(w)) return nullptr;
  if (w->Visible()) InvalidateScreen(ScreenRect(w));
  return w;
}

void WindowSystem::SetWorkArea(const RECT& area) {
  // Only normal windows that exactly filled the old work area follow it to the new one; the rest
  // keep their rectangles.
  if (EqualRect(&area, &workArea_)) return;
  const RECT old = workArea_;
  workArea_ = area;
  const std::vector<Window*> tops = topLevels_;
  for (Window* t : tops) {
    if (Alive(t) && t->band == Band::kNormal && EqualRect(&t->rect, &old)) SetRect(t, area);
  }
}

void WindowSystem::DetachFromTree(Window* w) {
  if (w->parent) {
    auto& siblings = w->parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), w), siblings.end());
  } else {
    topLevels_.erase(std::remove(topLevels_.begin(), topLevels_.end(), w), topLevels_.end());
  }
}

void WindowSystem::Destroy(Window* w) {
  // The destroying flag makes calls from handlers during the teardown return at once.
  if (!Alive(w) || w->destroying) return;
  w->destroying = true;
  // Top-level windows owned by this one are destroyed before it.
  if (!w->parent) {
    std::vector<Window*> owned;
    for (Window* t : topLevels_) {
      if (t->owner == w) owned.push_back(t);
    }
    for (Window* t : owned) Destroy(t);
  }
  // The focus leaves first, while the window and its parent still hear of
  // it (WM_KILLFOCUS and the notifications it causes), as when it is hidden.
  if (focus_ && (focus_ == w || IsChild(w, focus_))) SetFocus(w->parent);
  // Both values are taken now because the window leaves the tree before the area it covered is
  // damaged.
  const bool wasShown = ReallyVisible(w);
  const RECT screenRect = ScreenRect(w);
  Send(w, WM_DESTROY, 0, 0);
  std::vector<Window*> children = w->children;
  // Children go after WM_DESTROY and before WM_NCDESTROY, last child first.
  for (auto it = children.rbegin(); it != children.rend(); ++it) Destroy(*it);
  Send(w, WM_NCDESTROY, 0, 0);

  timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                               [&](const Timer& t) { return t.window == w; }),
                timers_.end());
  // Lets the closing chain go on to the next window if this was the one being closed.
  NoteClosed(w);
  if (focus_ == w) focus_ = nullptr;
  if (capture_ == w) capture_ = nullptr;
  if (implicitCapture_ == w) implicitCapture_ = nullptr;
  for (Window* t : topLevels_) {
    if (t->lastFocus == w) t->lastFocus = nullptr;
  }
  Window* parent = w->parent;
  DetachFromTree(w);
  if (w->attached) w->attached->WindowDestroyed();
  if (w->wrapper) w->wrapper->HandleGone();
  // From here Alive is false, so ToWindow and Send ignore the pointer.
  live_.erase(w);
  if (w->ownedFont) DeleteObject(w->ownedFont);
  // Activation moves on only after the window has left topLevels_.
  if (active_ == w) ActivateNext(w);
  if (wasShown) {
    if (parent) {
      POINT o = ScreenOrigin(parent);
      RECT r = Offset(screenRect, -o.x, -o.y);
      // The area the window covered is damaged in its parent, in the parent's client coordinates.
      Invalidate(parent, &r, true);
    } else {
      InvalidateBelow(screenRect, nullptr);
      InvalidateScreen(screenRect);
    }
  }
  delete w;
}

void WindowSystem::Reset() {
  if (grab_) grab_->Cancel();
  grab_ = nullptr;
  // Destroy removes each window from topLevels_, so this loop takes the topmost window until none
  // is left.
  while (!topLevels_.empty()) {
    Window* t = topLevels_.back();
    Destroy(t);
  }
  navBar_ = menuStrip_ = nullptr;
  posted_.clear();
  // Cross-thread posts still waiting are thrown away.
  crossPosts_.TakeAll();
  input_.clear();
  timers_.clear();
  children_.clear();
  quit_ = false;
  quitCode_ = 0;
  closing_ = nullptr;
  closingGone_ = false;
  active_ = focus_ = capture_ = implicitCapture_ = nullptr;
  buttonDown_ = false;
  keysDown_.reset();
  // −1 matches no minute, so the next pump repaints the navigation bar.
  shownMinute_ = -1;
  workArea_ = theme::kWorkArea;
  screen_.Fill(PixelFromColor(theme::kDesktop));
  screenDamage_ = RECT{0, 0, 0, 0};
}

LRESULT DispatchMessageTo(Window* w, UINT message, WPARAM wParam, LPARAM lParam) {
  // An attached object takes every message in place of the class procedure.
  if (w->attached) return w->attached->ObjectWindowProc(message, wParam, lParam);
  return CallClassProcedure(w, message, wParam, lParam);
}

LRESULT CallClassProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = ToWindow(hwnd);
  if (!w) return 0;
  // A window without a behaviour falls back to DefWindowProc.
  if (w->behaviour) return w->behaviour->Handle(hwnd, message, wParam, lParam);
  return ::DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace qm
