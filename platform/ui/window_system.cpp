/*
 * Runs an in-process window system. Windows form trees under a list of top-level windows kept
 * bottom-to-top and grouped by band, and each top-level window owns a backing store that its whole
 * tree draws into. Send dispatches a message at once and Post queues it. PumpOne advances the loop
 * by one step: posted messages, then input, timers, the closing chain, the clock, painting,
 * composing onto the screen surface, and finally a wait on the backend. Invalidate grows one
 * damage rectangle per window, PaintPass turns damage into WM_PAINT from parents to children, and
 * Compose copies the stores to the screen in z-order. Focus, activation, capture and an optional
 * grab object decide which window each input event reaches.
 */
#include "platform/ui/window_system.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cwctype>

#include "platform/gdi/gdi.h"
#include "platform/ui/afx_internal.h"
#include "platform/ui/builtin_classes.h"
#include "platform/ui/menu_tracker.h"
#include "platform/ui/theme.h"

namespace qm {

// ---- rectangles ------------------------------------------------------------

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Keeps the overlap of both rectangles. Disjoint inputs give the zero rectangle: {0,0,10,10} and
// {20,0,30,10} yield left 20 and right 10, which is empty, so the result is {0,0,0,0}.
RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  return Empty(r) ? RECT{0, 0, 0, 0} : r;
}

// Returns the bounding box, skipping empty inputs so that a zero rectangle from Intersect does not
// stretch the box to the origin: Union({0,0,0,0},{5,5,8,8}) is {5,5,8,8}.
RECT Union(const RECT& a, const RECT& b) {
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

// Compares one UTF-16 unit at a time through ToLowerWide, so names of different lengths never
// match.
bool SameNameIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (ToLowerWide(a[i]) != ToLowerWide(b[i])) return false;
  }
  return true;
}

// Each class is held by unique_ptr, so growing the vector never moves a WindowClass, and the
// Window::windowClass pointers stay valid.
std::vector<std::unique_ptr<WindowClass>>& Classes() {
  static std::vector<std::unique_ptr<WindowClass>> classes;
  return classes;
}

// A window system without a back end still works: nothing is shown and no
// input ever comes, so modal loops end as soon as they are idle.
class NullBackend final : public Backend {
 public:
  void Present(const Surface&, const RECT&) override {}
  // Reports at once that input has ended, so PumpOne returns kNoMoreInput as soon as its own
  // queues are empty.
  WaitResult Wait(int, std::vector<InputEvent>&) override { return WaitResult::kNoMoreInput; }
  std::int64_t NowMs() override;
};

// Set through SetBackend. While it is null, WindowSystem::backend() uses its own NullBackend.
Backend* g_backend = nullptr;

}  // namespace

std::int64_t NullBackend::NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Names are unique ignoring case. A duplicate returns false and leaves the earlier class
// registered.
bool RegisterWindowClass(WindowClass windowClass) {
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

// The device scale comes from the backend, or is 1 without one. FollowDeviceScale then resizes the
// screen and the stores only if the scale actually changed.
void SetBackend(Backend* backend) {
  g_backend = backend;
  SetDeviceScale(backend ? backend->DeviceScale() : 1);
  WindowSystem::Get().FollowDeviceScale();
}
Backend* GetBackend() { return g_backend; }

// Uses tm_gmtoff from localtime_r, so the offset includes any daylight saving in force at that
// instant. nowMs is truncated to whole seconds first.
int Backend::UtcOffsetSeconds(std::int64_t nowMs) {
  time_t t = static_cast<time_t>(nowMs / 1000);
  struct tm local {};
  localtime_r(&t, &local);
  return static_cast<int>(local.tm_gmtoff);
}

Window* Window::TopLevel() {
  Window* w = this;
  while (w->parent) w = w->parent;
  return w;
}

// An HWND is the Window pointer itself, but it is returned only while the window is in live_. A
// handle to a destroyed window therefore gives nullptr.
Window* ToWindow(HWND hwnd) {
  auto* w = static_cast<Window*>(hwnd);
  return (w && WindowSystem::Get().Alive(w)) ? w : nullptr;
}

// ---- the window system -----------------------------------------------------

WindowSystem& WindowSystem::Get() {
  static WindowSystem system;
  return system;
}

// The screen surface is sized at the device scale current at construction and filled with the
// desktop colour. The built-in classes are registered on the first call to Get.
WindowSystem::WindowSystem()
    : screen_(Surface::Scaled(kScreenWidth, kScreenHeight, DeviceScale(), PixelFromColor(theme::kDesktop))),
      workArea_(theme::kWorkArea) {
  RegisterBuiltinClasses();
}

// Creates the fallback NullBackend lazily, only the first time no backend is set.
Backend& WindowSystem::backend() {
  if (g_backend) return *g_backend;
  if (!fallbackBackend_) fallbackBackend_ = std::make_unique<NullBackend>();
  return *fallbackBackend_;
}

std::int64_t WindowSystem::NowMs() { return backend().NowMs(); }

// The shell is rebuilt only when the nav bar is missing or dead, for example after Reset cleared
// navBar_.
void WindowSystem::EnsureShell() {
  if (navBar_ && Alive(navBar_)) return;
  navBar_ = Create(0, kNavBarClass, u"", WS_POPUP | WS_VISIBLE, theme::kNavBarRect, nullptr,
                   nullptr, 0, Band::kBar);
  menuStrip_ = Create(0, kMenuStripClass, u"", WS_POPUP | WS_VISIBLE, theme::kMenuBarRect,
                      nullptr, nullptr, 0, Band::kBar);
  // The strip lies under every command bar.
  auto it = std::find(topLevels_.begin(), topLevels_.end(), menuStrip_);
  // Create put the strip last in the kBar band. It is moved to the first kBar slot instead,
  // because topLevels_ runs bottom-to-top.
  topLevels_.erase(it);
  auto firstBar = std::find_if(topLevels_.begin(), topLevels_.end(),
                               [](Window* w) { return w->band >= Band::kBar; });
  topLevels_.insert(firstBar, menuStrip_);
  InvalidateScreen(RECT{0, 0, kScreenWidth, kScreenHeight});
}

Window* WindowSystem::Create(DWORD exStyle, std::u16string_view className, LPCWSTR text,
                             DWORD style, RECT rect, Window* parent, Window* owner, int id,
                             Band band) {
  // An empty class name means the plain class. On failure pendingAttach_ is cleared, so a waiting
  // wrapper is not bound to some later window.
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
  // Children are always kNormal. The band only orders top-level windows.
  w->band = parent ? Band::kNormal : band;
  w->owner = owner;
  if (text) w->text = text;
  w->parent = parent;
  if (parent) {
    parent->children.push_back(w);
  } else {
    auto pos = std::find_if(topLevels_.begin(), topLevels_.end(),
                            [&](Window* t) { return t->band > w->band; });
    // Inserted before the first window of a higher band, which makes the new window the topmost of
    // its band.
    topLevels_.insert(pos, w);
    // Only top-level windows own a store. Children draw into their top-level window's store.
    w->store.ResizeScaled(w->Width(), w->Height(), screen_.scale(), PixelFromColor(cls->background));
  }
  // Registered as live before WM_CREATE, because Send drops messages to windows that are not
  // alive.
  live_.insert(w);
  // The waiting wrapper is attached before WM_CREATE, so its WindowProc receives the creation
  // messages.
  if (pendingAttach_) {
    CWndAccess::Attach(pendingAttach_, w);
    pendingAttach_ = nullptr;
  }
  if (cls->make) w->behaviour = cls->make();
  // The whole client area starts damaged with erase, so the first paint pass draws the window.
  w->damage = RECT{0, 0, w->Width(), w->Height()};
  w->eraseDamage = true;
  // A handler returning -1 aborts creation: the window is destroyed and the caller gets nullptr.
  if (Send(w, WM_CREATE, 0, 0) == -1) {
    Destroy(w);
    return nullptr;
  }
  // A WM_CREATE handler may have destroyed the window itself.
  if (!Alive(w)) return nullptr;
  if (w->Visible()) InvalidateScreen(ScreenRect(w));
  return w;
}

// Only normal-band top-level windows that exactly filled the old work area follow the new one. The
// list is copied because the WM_SIZE sent by SetRect may create or destroy windows.
void WindowSystem::SetWorkArea(const RECT& area) {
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

// Destruction runs in a fixed order: owned top-level windows, then focus, then WM_DESTROY, then
// children in reverse order, then WM_NCDESTROY, then bookkeeping, unlinking, repainting and
// freeing. The destroying flag stops a re-entrant Destroy of the same window.
void WindowSystem::Destroy(Window* w) {
  if (!Alive(w) || w->destroying) return;
  w->destroying = true;
  if (!w->parent) {
    // Owned windows are collected before any is destroyed, because each recursive Destroy edits
    // topLevels_.
    std::vector<Window*> owned;
    for (Window* t : topLevels_) {
      if (t->owner == w) owned.push_back(t);
    }
    for (Window* t : owned) Destroy(t);
  }
  // The focus leaves first, while the window and its parent still hear of
  // it (WM_KILLFOCUS and the notifications it causes), as when it is hidden.
  if (focus_ && (focus_ == w || IsChild(w, focus_))) SetFocus(w->parent);
  // Visibility and position are captured now, before handlers can change the tree.
  const bool wasShown = ReallyVisible(w);
  const RECT screenRect = ScreenRect(w);
  Send(w, WM_DESTROY, 0, 0);
  // Iterates over a copy, because each child's Destroy erases that child from w->children.
  std::vector<Window*> children = w->children;
  for (auto it = children.rbegin(); it != children.rend(); ++it) Destroy(*it);
  Send(w, WM_NCDESTROY, 0, 0);

  timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                               [&](const Timer& t) { return t.window == w; }),
                timers_.end());
  // If w was the window being closed by the close chain, this flags the chain to continue.
  NoteClosed(w);
  if (focus_ == w) focus_ = nullptr;
  if (capture_ == w) capture_ = nullptr;
  if (implicitCapture_ == w) implicitCapture_ = nullptr;
  for (Window* t : topLevels_) {
    if (t->lastFocus == w) t->lastFocus = nullptr;
  }
  Window* parent = w->parent;
  DetachFromTree(w);
  if (w->attached) CWndAccess::Detach(w->attached);
  if (w->wrapper) CWndAccess::DropWrapper(w->wrapper.get());
  // Once erased from live_, Send and ToWindow ignore w.
  live_.erase(w);
  if (w->ownedFont) DeleteObject(w->ownedFont);
  // Runs after DetachFromTree, so ActivateNext no longer finds w in topLevels_.
  if (active_ == w) ActivateNext(w);
  // A child's old area is repainted in its parent's client coordinates. A top-level window's old
  // area is repainted in the windows below it and on the screen.
  if (wasShown) {
    if (parent) {
      POINT o = ScreenOrigin(parent);
      RECT r = Offset(screenRect, -o.x, -o.y);
      Invalidate(parent, &r, true);
    } else {
      InvalidateBelow(screenRect, nullptr);
      InvalidateScreen(screenRect);
    }
  }
  delete w;
}

// Adds up rect.left and rect.top up the chain, since a child's rect is relative to its parent. A
// top-level window at (100,50) with a child at (10,20) gives (110,70).
POINT WindowSystem::ScreenOrigin(const Window* w) const {
  POINT p{0, 0};
  for (const Window* c = w; c; c = c->parent) {
    p.x += c->rect.left;
    p.y += c->rect.top;
  }
  return p;
}

RECT WindowSystem::ScreenRect(const Window* w) const {
  POINT o = ScreenOrigin(w);
  return RECT{o.x, o.y, o.x + w->Width(), o.y + w->Height()};
}

// Clips by every ancestor and returns the result in w's own coordinates. A child at screen
// {90,0,130,20} in a 100-wide parent at the origin becomes {90,0,100,20}, which is {0,0,10,20} in
// the child's coordinates.
RECT WindowSystem::VisibleClient(const Window* w) const {
  RECT r = ScreenRect(w);
  for (const Window* a = w->parent; a; a = a->parent) r = Intersect(r, ScreenRect(a));
  POINT o = ScreenOrigin(w);
  return Empty(r) ? RECT{0, 0, 0, 0} : Offset(r, -o.x, -o.y);
}

// An owned bar shows only while it is the active window's bar. Other visible top-level windows
// always show.
bool WindowSystem::ShownOnScreen(const Window* t) const {
  if (!t->Visible()) return false;
  if (t->band == Band::kBar && t->owner) return t == ActiveBar();
  return true;
}

// Requires every ancestor to be visible. The root's own test goes through ShownOnScreen.
bool WindowSystem::ReallyVisible(const Window* w) const {
  const Window* c = w;
  for (; c->parent; c = c->parent) {
    if (!c->Visible()) return false;
  }
  return ShownOnScreen(c);
}

// Finds the topmost visible bar owned by the active window.
Window* WindowSystem::ActiveBar() const {
  if (!active_) return nullptr;
  for (auto it = topLevels_.rbegin(); it != topLevels_.rend(); ++it) {
    Window* t = *it;
    if (t->band == Band::kBar && t->owner == active_ && t->Visible()) return t;
  }
  return nullptr;
}

// Tries top-level windows from topmost down, then descends to the topmost visible child holding
// the point at each level. Enabled state is not checked here.
Window* WindowSystem::HitTest(POINT p) const {
  for (auto it = topLevels_.rbegin(); it != topLevels_.rend(); ++it) {
    Window* t = *it;
    if (!ShownOnScreen(t) || !PtInRect(&t->rect, p)) continue;
    Window* hit = t;
    POINT local{p.x - t->rect.left, p.y - t->rect.top};
    for (bool descended = true; descended;) {
      descended = false;
      for (auto c = hit->children.rbegin(); c != hit->children.rend(); ++c) {
        if ((*c)->Visible() && PtInRect(&(*c)->rect, local)) {
          local.x -= (*c)->rect.left;
          local.y -= (*c)->rect.top;
          hit = *c;
          descended = true;
          break;
        }
      }
    }
    return hit;
  }
  return nullptr;
}

// Moves the window to the top of its own band. Child windows are left where they are.
void WindowSystem::Raise(Window* t) {
  if (t->parent) return;
  auto it = std::find(topLevels_.begin(), topLevels_.end(), t);
  if (it == topLevels_.end()) return;
  topLevels_.erase(it);
  auto pos = std::find_if(topLevels_.begin(), topLevels_.end(),
                          [&](Window* o) { return o->band > t->band; });
  topLevels_.insert(pos, t);
  if (t->Visible()) InvalidateScreen(t->rect);
}

// Showing damages the window and its screen area. Hiding notes the close chain, moves focus out of
// the window, repaints what was under it and, for a top-level window, activates another.
void WindowSystem::SetVisible(Window* w, bool visible) {
  if (w->Visible() == visible) return;
  const bool wasShown = ReallyVisible(w);
  const RECT screenRect = ScreenRect(w);
  if (visible) {
    w->style |= WS_VISIBLE;
    Invalidate(w, nullptr, true);
    InvalidateScreen(screenRect);
    return;
  }
  w->style &= ~WS_VISIBLE;
  NoteClosed(w);
  if (focus_ && (focus_ == w || IsChild(w, focus_))) SetFocus(w->parent ? w->parent : nullptr);
  // A window that was not on screen uncovers nothing.
  if (!wasShown) return;
  if (w->parent) {
    POINT o = ScreenOrigin(w->parent);
    RECT r = Offset(screenRect, -o.x, -o.y);
    Invalidate(w->parent, &r, true);
  } else {
    // InvalidateBelow stops at w, so only the windows beneath it repaint.
    InvalidateBelow(screenRect, w);
    InvalidateScreen(screenRect);
    if (active_ == w) ActivateNext(w);
  }
}

// WM_SIZE is sent only when the size changes, so moving alone sends none. A resized top-level
// window's store is resized with its class background.
void WindowSystem::SetRect(Window* w, RECT rect) {
  const RECT before = ScreenRect(w);
  const bool shown = ReallyVisible(w);
  const bool resized = (rect.right - rect.left) != w->Width() || (rect.bottom - rect.top) != w->Height();
  w->rect = rect;
  if (!w->parent && resized) {
    w->store.ResizeScaled(w->Width(), w->Height(), screen_.scale(),
                          PixelFromColor(w->windowClass->background));
  }
  if (resized) Send(w, WM_SIZE, 0, MAKELPARAM(w->Width(), w->Height()));
  if (!shown) return;
  Invalidate(w, nullptr, true);
  if (w->parent) {
    POINT o = ScreenOrigin(w->parent);
    RECT r = Offset(before, -o.x, -o.y);
    Invalidate(w->parent, &r, true);
  } else {
    // The old area, now possibly uncovered, is repainted below the window and on the screen.
    InvalidateBelow(before, w);
    InvalidateScreen(before);
    InvalidateScreen(ScreenRect(w));
  }
}

// ---- activation and focus ---------------------------------------------------

void WindowSystem::Activate(Window* t) {
  // Activation always applies to the top-level window. It cancels any grab, remembers the focus of
  // the window losing activation, raises the new one and restores its last focus if that window is
  // still alive.
  if (t) t = t->TopLevel();
  if (t == active_) return;
  if (grab_) grab_->Cancel();
  if (active_ && focus_ && focus_->TopLevel() == active_) active_->lastFocus = focus_;
  active_ = t;
  if (t) Raise(t);
  if (navBar_ && Alive(navBar_)) Invalidate(navBar_, nullptr, true);
  InvalidateScreen(theme::kMenuBarRect);
  Window* restore = t ? ToWindow(t->lastFocus) : nullptr;
  SetFocus(restore ? restore : t);
}

// Picks the topmost other visible normal window. active_ is cleared first so that Activate does
// not record focus into the leaving window.
void WindowSystem::ActivateNext(Window* leaving) {
  for (auto it = topLevels_.rbegin(); it != topLevels_.rend(); ++it) {
    Window* t = *it;
    if (t != leaving && t->band == Band::kNormal && t->Visible()) {
      if (active_ == leaving) active_ = nullptr;
      Activate(t);
      return;
    }
  }
  if (active_ == leaving) {
    active_ = nullptr;
    if (focus_ && focus_->TopLevel() == leaving) focus_ = nullptr;
    if (navBar_ && Alive(navBar_)) Invalidate(navBar_, nullptr, true);
    InvalidateScreen(theme::kMenuBarRect);
  }
}

// focus_ changes before any message is sent. If a WM_KILLFOCUS handler moves the focus elsewhere,
// the focus_ == w check skips WM_SETFOCUS.
void WindowSystem::SetFocus(Window* w) {
  if (w == focus_) return;
  Window* old = focus_;
  focus_ = w;
  if (w) w->TopLevel()->lastFocus = w;
  if (old && Alive(old)) Send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(static_cast<HWND>(w)), 0);
  if (w && Alive(w) && focus_ == w) {
    Send(w, WM_SETFOCUS, reinterpret_cast<WPARAM>(static_cast<HWND>(old)), 0);
  }
}

// ---- messages ---------------------------------------------------------------

LRESULT WindowSystem::Send(Window* w, UINT message, WPARAM wParam, LPARAM lParam) {
  // dispatchStack_ holds the nested messages, so CurrentMessage returns the innermost one. A dead
  // window gets nothing and the result is 0.
  if (!Alive(w)) return 0;
  dispatchStack_.push_back(MSG{w, message, wParam, lParam, 0, POINT{0, 0}});
  LRESULT result = DispatchMessageTo(w, message, wParam, lParam);
  dispatchStack_.pop_back();
  return result;
}

// Messages are queued first in, first out. The window is checked only when the message is pumped.
void WindowSystem::Post(Window* w, UINT message, WPARAM wParam, LPARAM lParam) {
  posted_.push_back(MSG{w, message, wParam, lParam, 0, POINT{0, 0}});
}

// Once set, PumpOne returns kQuit on every call until Reset.
void WindowSystem::PostQuit(int code) {
  quit_ = true;
  quitCode_ = code;
}

const MSG* WindowSystem::CurrentMessage() const {
  return dispatchStack_.empty() ? nullptr : &dispatchStack_.back();
}

// Does one step in this priority: quit, one posted message, one input event, timers, the close
// chain, then painting. Only when none of these has work does it wait on the backend.
WindowSystem::PumpResult WindowSystem::PumpOne() {
  if (quit_) return PumpResult::kQuit;
  if (!posted_.empty()) {
    MSG m = posted_.front();
    posted_.pop_front();
    if (Window* w = ToWindow(m.hwnd)) Send(w, m.message, m.wParam, m.lParam);
    return PumpResult::kDispatched;
  }
  if (!input_.empty()) {
    InputEvent e = std::move(input_.front());
    input_.pop_front();
    DeliverInput(e);
    return PumpResult::kDispatched;
  }
  FireTimers();
  // Timers that fired are dispatched before any painting.
  if (!posted_.empty()) return PumpResult::kDispatched;
  if (ContinueClosing()) return PumpResult::kDispatched;

  EnsureShell();
  const std::int64_t now = NowMs();
  // Minute of the local day. With now at 3,600,000 ms and an offset of 7,200 s, (3,600 + 7,200) /
  // 60 gives 180, which is 03:00. A change repaints the nav bar.
  const int minute =
      static_cast<int>(((now / 1000 + backend().UtcOffsetSeconds(now)) / 60) % (24 * 60));
  if (minute != shownMinute_) {
    shownMinute_ = minute;
    if (navBar_) Invalidate(navBar_, nullptr, true);
  }
  // True means damage appeared while painting, so the loop runs again without waiting.
  const bool paintAgain = PaintPass();
  Compose();
  if (!posted_.empty() || paintAgain) return PumpResult::kDispatched;

  std::vector<InputEvent> events;
  Backend::WaitResult r = backend().Wait(NextWaitMs(), events);
  for (auto& e : events) input_.push_back(std::move(e));
  // kNoMoreInput is returned only when the backend says so and no input is still queued.
  if (r == Backend::WaitResult::kNoMoreInput && input_.empty()) return PumpResult::kNoMoreInput;
  return PumpResult::kIdle;
}

void WindowSystem::PumpUntilIdle() {
  for (;;) {
    PumpResult r = PumpOne();
    if (r == PumpResult::kNoMoreInput || r == PumpResult::kQuit) return;
  }
}

// Closing the desktop window closes the program: each window that closed
// uncovers the next to close. One that stays open (it asks first, or
// refuses) ends the chain.
bool WindowSystem::ContinueClosing() {
  // NoteClosed sets closingGone_ when the window being closed went away. The window active now
  // then gets WM_CLOSE and becomes the one being closed. Otherwise the chain is cleared.
  if (!closingGone_) {
    closing_ = nullptr;
    return false;
  }
  closingGone_ = false;
  closing_ = active_;
  if (!active_) return false;
  Post(active_, WM_CLOSE, 0, 0);
  return true;
}

void WindowSystem::NoteClosed(const Window* w) {
  if (w != closing_ || w == nullptr) return;
  closing_ = nullptr;
  closingGone_ = true;
}

// Waits until the next minute boundary for the clock, or until the earliest timer. At now =
// 125,000 the wait is 60,000 - 5,000 = 55,000; a timer due in 300 ms cuts it to 300, and an
// overdue timer cuts it to 0.
int WindowSystem::NextWaitMs() {
  const std::int64_t now = NowMs();
  std::int64_t wait = 60000 - (now % 60000);  // the clock's next minute
  for (const Timer& t : timers_) wait = std::min(wait, std::max<std::int64_t>(0, t.due - now));
  return static_cast<int>(std::max<std::int64_t>(wait, 0));
}

void WindowSystem::DeliverInput(InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::kStep:
      if (e.step) e.step();
      return;
    // Starts the close chain with the active window.
    case InputEvent::Kind::kClose:
      // With no window left to close, closing ends the application.
      closingGone_ = false;
      closing_ = active_;
      if (active_) {
        Post(active_, WM_CLOSE, 0, 0);
      } else {
        PostQuit(0);
      }
      return;
    case InputEvent::Kind::kFocusLost:
      // Alt was part of a switch to another program, not a tap on Alt; the
      // keys held are let go there.
      altAlone_ = false;
      keysDown_.reset();
      return;
    case InputEvent::Kind::kText:
      // While a grab is active, typed text is dropped.
      if (grab_) return;
      for (char16_t unit : e.text) DeliverKey(WM_CHAR, unit);
      return;
    case InputEvent::Kind::kWheel:
      altAlone_ = false;
      if (grab_) {
        grab_->OnWheel(e.point, e.wheel);
        return;
      }
      DeliverWheel(e.point, e.wheel);
      return;
    case InputEvent::Kind::kKeyDown:
      // Key codes beyond the bitset are not tracked.
      if (e.key < keysDown_.size()) keysDown_[e.key] = true;
      // Alt alone (pressed and released with no key between) opens the menu.
      altAlone_ = e.key == VK_MENU && !grab_;
      if (grab_) {
        grab_->OnKey(e.key);
        return;
      }
      // F10 opens the active window's bar when that succeeds. Otherwise the key goes on as usual.
      if (e.key == VK_F10 && OpenMenuBarByKeyboard(ActiveBar())) return;
      // A dialog gets the key first through TranslateDialogKey. If it takes the key, no WM_KEYDOWN
      // is sent.
      if (active_ && IsDialogWindow(active_) && TranslateDialogKey(active_, e.key)) return;
      DeliverKey(WM_KEYDOWN, e.key);
      // As the device's message translation: these keys also type a character.
      if (e.key == VK_BACK || e.key == VK_RETURN || e.key == VK_ESCAPE || e.key == VK_TAB) {
        DeliverKey(WM_CHAR, e.key);
      }
      return;
    case InputEvent::Kind::kKeyUp:
      if (e.key < keysDown_.size()) keysDown_[e.key] = false;
      if (grab_) return;
      // Alt is released with nothing in between, so it opens the menu bar. If nothing opens, it
      // becomes an ordinary WM_KEYUP.
      if (e.key == VK_MENU && altAlone_) {
        altAlone_ = false;
        if (OpenMenuBarByKeyboard(ActiveBar())) return;
      }
      DeliverKey(WM_KEYUP, e.key);
      return;
    case InputEvent::Kind::kPointerDown:
    case InputEvent::Kind::kPointerMove:
    case InputEvent::Kind::kPointerUp:
      altAlone_ = false;
      DeliverPointer(e.kind, e.point);
      return;
  }
}

// Keys go to the focus when it lies in the active window, otherwise to the active window itself. A
// disabled target or ancestor drops the key. The lParam of 1 is a repeat count of one.
void WindowSystem::DeliverKey(UINT message, UINT code) {
  Window* target = (focus_ && active_ && focus_->TopLevel() == active_) ? focus_ : active_;
  if (!target) return;
  for (Window* a = target; a; a = a->parent) {
    if (!a->Enabled()) return;
  }
  Send(target, message, code, 1);
}

// The wheel goes to the window under the pointer; a window that does not
// take it hands it to its parent, and a top-level window turns it into Up
// or Down presses for its focused window (DefWindowProc).
void WindowSystem::DeliverWheel(POINT p, int delta) {
  Window* target = HitTest(p);
  // Only normal-band windows take the wheel from the hit test. Over bars, or over nothing, it
  // falls back to the focus or the active window.
  if (target && target->band != Band::kNormal) target = nullptr;
  if (!target) target = (focus_ && active_ && focus_->TopLevel() == active_) ? focus_ : active_;
  if (!target) return;
  for (Window* a = target; a; a = a->parent) {
    if (!a->Enabled()) return;
  }
  WPARAM keys = 0;
  if (KeyDown(VK_SHIFT)) keys |= MK_SHIFT;
  if (KeyDown(VK_CONTROL)) keys |= MK_CONTROL;
  // The low word carries the modifier flags and the high word the delta. The point stays in screen
  // coordinates.
  Send(target, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<int>(keys), delta), MAKELPARAM(p.x, p.y));
}

// Pushes pairs at the front, down before up, so these presses come before all queued input.
void WindowSystem::PressKeysNext(UINT vk, int count) {
  for (int i = 0; i < count; ++i) {
    InputEvent up;
    up.kind = InputEvent::Kind::kKeyUp;
    up.key = vk;
    input_.push_front(up);
    InputEvent down;
    down.kind = InputEvent::Kind::kKeyDown;
    down.key = vk;
    input_.push_front(down);
  }
}

void WindowSystem::DeliverPointer(InputEvent::Kind kind, POINT p) {
  if (grab_) {
    // A grab receives all pointer input. A release still clears the press state here.
    if (kind == InputEvent::Kind::kPointerUp) {
      implicitCapture_ = nullptr;
      buttonDown_ = false;
    }
    grab_->OnPointer(kind, p);
    return;
  }
  Window* target = nullptr;
  UINT message = WM_MOUSEMOVE;
  switch (kind) {
    case InputEvent::Kind::kPointerDown:
      // An explicit capture wins over the hit test. A disabled target or ancestor swallows the
      // press.
      target = capture_ ? capture_ : HitTest(p);
      if (!target) return;
      for (Window* a = target; a; a = a->parent) {
        if (!a->Enabled()) return;
      }
      implicitCapture_ = target;
      buttonDown_ = true;
      message = WM_LBUTTONDOWN;
      break;
    case InputEvent::Kind::kPointerMove:
      // Moves reach only the capture or the window pressed. With no button held and no capture,
      // moves are dropped.
      target = capture_ ? capture_ : implicitCapture_;
      message = WM_MOUSEMOVE;
      break;
    case InputEvent::Kind::kPointerUp:
      target = capture_ ? capture_ : implicitCapture_;
      implicitCapture_ = nullptr;
      buttonDown_ = false;
      message = WM_LBUTTONUP;
      break;
    default:
      return;
  }
  // The point is converted to the target's client coordinates.
  if (!target || !Alive(target)) return;
  POINT o = ScreenOrigin(target);
  WPARAM keys = buttonDown_ ? MK_LBUTTON : 0;
  if (KeyDown(VK_SHIFT)) keys |= MK_SHIFT;
  if (KeyDown(VK_CONTROL)) keys |= MK_CONTROL;
  Send(target, message, keys, MAKELPARAM(p.x - o.x, p.y - o.y));
}

// ---- timers ------------------------------------------------------------------

void WindowSystem::SetTimer(Window* w, UINT_PTR id, UINT elapse) {
  // Setting an existing id replaces that timer. An elapse of 0 becomes 1 ms.
  KillTimer(w, id);
  timers_.push_back(Timer{w, id, std::max<UINT>(elapse, 1), NowMs() + std::max<UINT>(elapse, 1)});
}

bool WindowSystem::KillTimer(Window* w, UINT_PTR id) {
  auto it = std::remove_if(timers_.begin(), timers_.end(),
                           [&](const Timer& t) { return t.window == w && t.id == id; });
  bool found = it != timers_.end();
  timers_.erase(it, timers_.end());
  return found;
}

// Each due timer posts one WM_TIMER and is rescheduled from now, so missed intervals do not pile
// up. Messages posted to a destroyed window are dropped when pumped.
void WindowSystem::FireTimers() {
  const std::int64_t now = NowMs();
  for (Timer& t : timers_) {
    if (t.due <= now) {
      Post(t.window, WM_TIMER, t.id, 0);
      t.due = now + t.elapse;
    }
  }
}

// ---- painting ------------------------------------------------------------------

void WindowSystem::Invalidate(Window* w, const RECT* clientRect, bool erase) {
  // The rectangle is clipped to the client area and merged into a single bounding rectangle. The
  // erase flag stays set until validated or painted.
  RECT all{0, 0, w->Width(), w->Height()};
  RECT r = clientRect ? Intersect(*clientRect, all) : all;
  if (Empty(r)) return;
  w->damage = Union(w->damage, r);
  if (erase) w->eraseDamage = true;
}

// A partial validation that does not cover the whole damage leaves it unchanged.
void WindowSystem::Validate(Window* w, const RECT* clientRect) {
  if (!clientRect) {
    w->damage = RECT{0, 0, 0, 0};
    w->eraseDamage = false;
    return;
  }
  // One rectangle of damage: validating a part that covers it clears it.
  RECT inter = Intersect(w->damage, *clientRect);
  if (EqualRect(&inter, &w->damage)) {
    w->damage = RECT{0, 0, 0, 0};
    w->eraseDamage = false;
  }
}

// Screen damage is clipped to the screen and merged into one rectangle for Compose.
void WindowSystem::InvalidateScreen(const RECT& r) {
  screenDamage_ = Union(screenDamage_, Intersect(r, RECT{0, 0, kScreenWidth, kScreenHeight}));
}

// Walks from the bottom up to, but not including, above; null means every window. The area is
// converted into each window's coordinates.
void WindowSystem::InvalidateBelow(const RECT& screenRect, const Window* above) {
  for (Window* t : topLevels_) {
    if (t == above) break;
    RECT r = Intersect(screenRect, t->rect);
    if (Empty(r)) continue;
    r = Offset(r, -t->rect.left, -t->rect.top);
    Invalidate(t, &r, true);
  }
}

namespace {

bool DamageShown(const Window* w) {
  if (!w->Visible()) return false;
  if (!Empty(w->damage)) return true;
  return std::any_of(w->children.begin(), w->children.end(), DamageShown);
}

}  // namespace

// Iterates over a copy, because paint handlers may change the list. Each top-level tree gets its
// own painted list.
bool WindowSystem::PaintPass() {
  std::vector<Window*> tops = topLevels_;
  for (Window* t : tops) {
    if (!Alive(t) || !t->Visible()) continue;
    std::vector<RECT> painted;
    PaintTree(t, painted);
  }
  return std::any_of(topLevels_.begin(), topLevels_.end(), DamageShown);
}

// Parents paint first; whatever an earlier window painted over a later one
// (a child, or a sibling above) is damage for the later one.
void WindowSystem::PaintTree(Window* w, std::vector<RECT>& painted) {
  // painted holds rectangles in the top-level window's store coordinates.
  if (!Alive(w) || !w->Visible()) return;
  Window* top = w->TopLevel();
  const RECT visible = VisibleClient(w);
  // A fully clipped window drops its damage. Its children are clipped by it too, so they are
  // skipped as well.
  if (Empty(visible)) {
    w->damage = RECT{0, 0, 0, 0};
    return;
  }
  const POINT o = ScreenOrigin(w);
  // dx and dy give w's offset inside its top-level window's store.
  const int dx = o.x - top->rect.left;
  const int dy = o.y - top->rect.top;
  const RECT visibleInStore = Offset(visible, dx, dy);
  for (const RECT& p : painted) {
    RECT over = Intersect(p, visibleInStore);
    if (Empty(over)) continue;
    over = Offset(over, -dx, -dy);
    Invalidate(w, &over, true);
  }
  const RECT due = Intersect(w->damage, visible);
  if (!Empty(due)) {
    // BeginPaint sets paintBegun.
    w->paintBegun = false;
    Send(w, WM_PAINT, 0, 0);
    if (!Alive(w)) return;
    // BeginPaint took the damage; what is there now came while painting. A
    // handler that never began painting leaves nothing to paint again.
    if (!w->paintBegun) {
      w->damage = RECT{0, 0, 0, 0};
      w->eraseDamage = false;
    }
    // Records what was drawn, so later children or siblings that overlap it are repainted above
    // it.
    painted.push_back(Offset(due, dx, dy));
    InvalidateScreen(Offset(due, o.x, o.y));
  } else {
    // Damage outside the visible part is discarded.
    w->damage = RECT{0, 0, 0, 0};
  }
  std::vector<Window*> children = w->children;
  for (Window* c : children) PaintTree(c, painted);
}

// Resizes the screen and every store only when the scale has changed.
void WindowSystem::FollowDeviceScale() {
  const int scale = DeviceScale();
  if (screen_.scale() == scale) return;
  screen_.ResizeScaled(kScreenWidth, kScreenHeight, scale, PixelFromColor(theme::kDesktop));
  for (Window* t : topLevels_) {
    t->store.ResizeScaled(t->Width(), t->Height(), scale, PixelFromColor(t->windowClass->background));
    Invalidate(t, nullptr, true);  // its children follow when it paints
  }
  InvalidateScreen(RECT{0, 0, kScreenWidth, kScreenHeight});
}

// Clears the damaged area to the desktop colour, then copies each shown top-level window bottom to
// top so upper ones overwrite. It presents the result and shows the big icon of the first
// top-level window in list order that has one.
void WindowSystem::Compose() {
  if (Empty(screenDamage_)) return;
  const RECT d = screenDamage_;
  screenDamage_ = RECT{0, 0, 0, 0};
  const std::uint32_t desktop = PixelFromColor(theme::kDesktop);
  // Screen rectangles, copied in device pixels: the stores have the
  // screen's scale.
  const int n = screen_.scale();
  // The damage is scaled to device pixels: at scale 2, screen row 10 becomes device rows 20 and
  // 21.
  for (int y = d.top * n; y < d.bottom * n; ++y) {
    std::fill(screen_.Row(y) + d.left * n, screen_.Row(y) + d.right * n, desktop);
  }
  for (Window* t : topLevels_) {
    if (!ShownOnScreen(t)) continue;
    RECT r = Intersect(d, t->rect);
    if (Empty(r)) continue;
    for (int y = r.top * n; y < r.bottom * n; ++y) {
      // The source row is the screen row minus the window's top edge, both in device pixels.
      const std::uint32_t* src = t->store.Row(y - t->rect.top * n) + (r.left - t->rect.left) * n;
      std::copy(src, src + (r.right - r.left) * n, screen_.Row(y) + r.left * n);
    }
  }
  backend().Present(screen_, d);
  for (Window* t : topLevels_) {
    if (t->bigIcon == nullptr) continue;
    if (t->bigIcon != shownIcon_) {
      shownIcon_ = t->bigIcon;
      backend().SetIcon(shownIcon_);
    }
    break;
  }
}

// Takes the damage, so anything invalidated while painting counts as new. The DC is clipped to the
// due area in store coordinates. A nonzero WM_ERASEBKGND result means the background was erased.
HDC WindowSystem::BeginPaint(Window* w, PAINTSTRUCT* ps) {
  Window* top = w->TopLevel();
  const RECT visible = VisibleClient(w);
  const RECT due = Intersect(w->damage, visible);
  const bool erase = w->eraseDamage;
  w->damage = RECT{0, 0, 0, 0};
  w->eraseDamage = false;
  const POINT o = ScreenOrigin(w);
  const POINT origin{o.x - top->rect.left, o.y - top->rect.top};
  HDC hdc = CreateSurfaceDC(top->store, origin, Offset(due, origin.x, origin.y));
  *ps = PAINTSTRUCT{};
  ps->hdc = hdc;
  ps->rcPaint = due;
  ps->fErase = erase ? TRUE : FALSE;
  if (erase && hdc && !Empty(due)) {
    ps->fErase = Send(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
  }
  w->painting = true;
  w->paintBegun = true;
  return hdc;
}

void WindowSystem::EndPaint(Window* w, const PAINTSTRUCT* ps) {
  w->painting = false;
  if (ps && ps->hdc) DeleteDC(ps->hdc);
}

// Drawing outside the paint cycle marks the window's whole screen rectangle for Compose. The DC is
// clipped to the visible part.
HDC WindowSystem::GetDC(Window* w) {
  Window* top = w->TopLevel();
  const POINT o = ScreenOrigin(w);
  const POINT origin{o.x - top->rect.left, o.y - top->rect.top};
  InvalidateScreen(ScreenRect(w));
  return CreateSurfaceDC(top->store, origin, Offset(VisibleClient(w), origin.x, origin.y));
}

// Destroys top-level windows from the topmost down. Each Destroy removes its window from the list,
// so the loop ends.
void WindowSystem::Reset() {
  if (grab_) grab_->Cancel();
  grab_ = nullptr;
  while (!topLevels_.empty()) {
    Window* t = topLevels_.back();
    Destroy(t);
  }
  navBar_ = menuStrip_ = nullptr;
  posted_.clear();
  input_.clear();
  timers_.clear();
  quit_ = false;
  quitCode_ = 0;
  closing_ = nullptr;
  closingGone_ = false;
  active_ = focus_ = capture_ = implicitCapture_ = nullptr;
  buttonDown_ = false;
  keysDown_.reset();
  shownMinute_ = -1;
  workArea_ = theme::kWorkArea;
  screen_.Fill(PixelFromColor(theme::kDesktop));
  screenDamage_ = RECT{0, 0, 0, 0};
}

// An attached wrapper gets the message first. Otherwise the class procedure handles it.
LRESULT DispatchMessageTo(Window* w, UINT message, WPARAM wParam, LPARAM lParam) {
  if (w->attached) return CWndAccess::WindowProc(w->attached, message, wParam, lParam);
  return CallClassProcedure(w, message, wParam, lParam);
}

// The window's behaviour handles the message, or DefWindowProc does when there is none.
LRESULT CallClassProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = ToWindow(hwnd);
  if (!w) return 0;
  if (w->behaviour) return w->behaviour->Handle(hwnd, message, wParam, lParam);
  return ::DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace qm
