/*
 * Drives the window system in tests through a headless back end with a fixed clock. Each scripting
 * call queues an input event or a step on that back end and returns the driver, so calls chain
 * into a script the event loop plays in order. Steps are functions that run when the loop reaches
 * them. Taps that depend on the live UI (a client point, a menu item, a soft key) find their point
 * only then, and push their press and release to the front of the queue so those come next.
 * Construction resets the window system, fixes the local time and installs the back end;
 * destruction resets it and removes the back end.
 */
#include "platform/backend/test_driver.h"

#include <ctime>

#include "platform/backend/headless_backend.h"
#include "platform/ui/window/command_bar_window.h"
#include "platform/ui/window/input_panel.h"
#include "platform/ui/window/menu_tracker.h"
#include "platform/ui/window/soft_keyboard.h"
#include "platform/ui/window/window_system.h"

namespace qm {

namespace {

InputEvent Pointer(InputEvent::Kind kind, int x, int y) {
  InputEvent e;
  e.kind = kind;
  e.point = POINT{x, y};
  return e;
}

InputEvent KeyEvent(InputEvent::Kind kind, UINT vk) {
  InputEvent e;
  e.kind = kind;
  e.key = vk;
  return e;
}

// The function runs when the loop takes this event off the queue, so it sees the UI as the events
// before it left it.
InputEvent Step(std::function<void()> step) {
  InputEvent e;
  e.kind = InputEvent::Kind::kStep;
  e.step = std::move(step);
  return e;
}

// The local time each driver starts with, so every test begins from the same clock; SetLocalTime
// changes it.
constexpr int kDefaultYear = 2026;
constexpr int kDefaultMonth = 12;
constexpr int kDefaultDay = 17;
constexpr int kDefaultHour = 9;
constexpr int kDefaultMinute = 41;

}  // namespace

TestDriver::TestDriver(int deviceScale)
    : backend_(std::make_unique<HeadlessBackend>(HeadlessBackend::Clock::kFixed, deviceScale)) {
  // The window system is reset before the back end is installed, so no window from an earlier
  // driver sees this back end.
  WindowSystem::Get().Reset();
  SetLocalTime(kDefaultYear, kDefaultMonth, kDefaultDay, kDefaultHour, kDefaultMinute);
  SetBackend(backend_.get());
}

TestDriver::~TestDriver() {
  WindowSystem::Get().Reset();
  SetBackend(nullptr);
}

void TestDriver::SetLocalTime(int year, int month, int day, int hour, int minute) {
  struct tm t {};
  // struct tm counts years from 1900 and months from 0: 2026 and 12 become 126 and 11.
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  // timegm reads the fields as UTC and gives seconds; the fixed clock holds milliseconds.
  backend_->SetFixedTime(static_cast<std::int64_t>(timegm(&t)) * 1000);
}

TestDriver& TestDriver::Tap(int x, int y) {
  backend_->Push(Pointer(InputEvent::Kind::kPointerDown, x, y));
  backend_->Push(Pointer(InputEvent::Kind::kPointerUp, x, y));
  return *this;
}

TestDriver& TestDriver::TapClient(int x, int y) {
  HeadlessBackend* backend = backend_.get();
  backend_->Push(Step([backend, x, y] {
    POINT p{x, y};
    ClientToScreen(GetActiveWindow(), &p);
    // Each PushFront goes before the last, so the release is pushed first and the press ends up at
    // the very front: press, then release.
    backend->PushFront(Pointer(InputEvent::Kind::kPointerUp, p.x, p.y));
    backend->PushFront(Pointer(InputEvent::Kind::kPointerDown, p.x, p.y));
  }));
  return *this;
}

TestDriver& TestDriver::TapWhere(std::function<POINT()> where) {
  HeadlessBackend* backend = backend_.get();
  // The step keeps a pointer to the driver's count, so the driver must outlive the queued step.
  int* unresolved = &unresolvedTaps_;
  backend_->Push(Step([backend, where = std::move(where), unresolved] {
    const POINT p = where();
    // A point with a negative coordinate means nothing was found, e.g. (-1, -1). The tap is
    // counted as unresolved instead of made.
    if (p.x < 0 || p.y < 0) {
      ++*unresolved;
      return;
    }
    backend->PushFront(Pointer(InputEvent::Kind::kPointerUp, p.x, p.y));
    backend->PushFront(Pointer(InputEvent::Kind::kPointerDown, p.x, p.y));
  }));
  return *this;
}

TestDriver& TestDriver::TapMenuBarButton(int index) {
  return TapWhere([index]() -> POINT {
    Window* bar = WindowSystem::Get().ActiveBar();
    CommandBarBehaviour* b = bar ? CommandBarOf(bar) : nullptr;
    if (!b || index < 0 || index >= static_cast<int>(b->buttons().size())) return POINT{-1, -1};
    const RECT r = b->buttons()[static_cast<size_t>(index)].rect;
    // Button rects are relative to the bar, so the bar's screen origin is added to the button's
    // centre.
    return POINT{bar->rect.left + (r.left + r.right) / 2, bar->rect.top + (r.top + r.bottom) / 2};
  });
}

TestDriver& TestDriver::TapMenuItem(std::u16string text) {
  return TapWhere([text = std::move(text)]() -> POINT {
    const MenuTracker& tracker = MenuTracker::Get();
    // Counts down from the innermost open menu, so an item in a submenu wins over one of the same
    // text in its parent; `level-- > 0` stops at 0 without the unsigned value wrapping.
    for (size_t level = tracker.Depth(); level-- > 0;) {
      const MenuTracker::Level& l = tracker.LevelAt(level);
      for (size_t i = 0; i < l.menu->items.size(); ++i) {
        if (l.menu->items[i].text != text) continue;
        const RECT item = MenuTracker::ItemRect(*l.menu, static_cast<int>(i));
        const RECT popup = WindowSystem::Get().ScreenRect(l.window);
        return POINT{popup.left + (item.left + item.right) / 2, popup.top + (item.top + item.bottom) / 2};
      }
    }
    return POINT{-1, -1};
  });
}

TestDriver& TestDriver::TapSoftKey(std::u16string key) {
  return TapWhere([key = std::move(key)]() -> POINT {
    const RECT r = SoftKeyRect(InputPanelWindow(), key);
    // An empty rect means the panel has no such key.
    if (r.right <= r.left) return POINT{-1, -1};
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  });
}

TestDriver& TestDriver::PointerDown(int x, int y) {
  backend_->Push(Pointer(InputEvent::Kind::kPointerDown, x, y));
  return *this;
}

TestDriver& TestDriver::PointerMove(int x, int y) {
  backend_->Push(Pointer(InputEvent::Kind::kPointerMove, x, y));
  return *this;
}

TestDriver& TestDriver::PointerUp(int x, int y) {
  backend_->Push(Pointer(InputEvent::Kind::kPointerUp, x, y));
  return *this;
}

TestDriver& TestDriver::Wheel(int x, int y, int notches) {
  InputEvent e;
  e.kind = InputEvent::Kind::kWheel;
  e.point = POINT{x, y};
  e.wheel = notches * WHEEL_DELTA;
  backend_->Push(std::move(e));
  return *this;
}

TestDriver& TestDriver::Key(UINT vk) {
  backend_->Push(KeyEvent(InputEvent::Kind::kKeyDown, vk));
  backend_->Push(KeyEvent(InputEvent::Kind::kKeyUp, vk));
  return *this;
}

TestDriver& TestDriver::KeyDown(UINT vk) {
  backend_->Push(KeyEvent(InputEvent::Kind::kKeyDown, vk));
  return *this;
}

TestDriver& TestDriver::KeyUp(UINT vk) {
  backend_->Push(KeyEvent(InputEvent::Kind::kKeyUp, vk));
  return *this;
}

TestDriver& TestDriver::Text(std::u16string_view text) {
  InputEvent e;
  e.kind = InputEvent::Kind::kText;
  e.text = std::u16string(text);
  backend_->Push(std::move(e));
  return *this;
}

TestDriver& TestDriver::Command(UINT id) {
  // Goes to whichever window is active when the step runs, with the id in the low word and 0 in
  // the high word.
  backend_->Push(Step([id] { PostMessage(GetActiveWindow(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }));
  return *this;
}

TestDriver& TestDriver::Close() {
  InputEvent e;
  e.kind = InputEvent::Kind::kClose;
  backend_->Push(std::move(e));
  return *this;
}

TestDriver& TestDriver::FocusLost() {
  InputEvent e;
  e.kind = InputEvent::Kind::kFocusLost;
  backend_->Push(std::move(e));
  return *this;
}

TestDriver& TestDriver::Then(std::function<void()> step) {
  backend_->Push(Step(std::move(step)));
  return *this;
}

TestDriver& TestDriver::Wait(int milliseconds) {
  HeadlessBackend* backend = backend_.get();
  // The clock moves only when the loop reaches this step, so timers see the time pass in order
  // with the events queued before it.
  backend_->Push(Step([backend, milliseconds] { backend->Advance(milliseconds); }));
  return *this;
}

TestDriver& TestDriver::WaitUntil(std::function<bool()> done, int quietLimitMs) {
  backend_->Push(Step(WaitStep(backend_.get(), std::move(done), quietLimitMs)));
  return *this;
}

// Runs again, first in the script, after the loop has taken and handled
// what the other thread posted.
std::function<void()> TestDriver::WaitStep(HeadlessBackend* backend, std::function<bool()> done, int quietLimitMs) {
  return [backend, done = std::move(done), quietLimitMs] {
    // Ends when `done` holds, or when the other thread posts nothing within quietLimitMs.
    // Otherwise a fresh copy goes to the front so it is checked again before the rest of the
    // script.
    if (done() || !WindowSystem::Get().WaitForPostFromOtherThread(quietLimitMs)) return;
    backend->PushFront(Step(WaitStep(backend, done, quietLimitMs)));
  };
}

void TestDriver::RunUntilIdle() { WindowSystem::Get().PumpUntilIdle(); }

bool TestDriver::WaitCursorShown() const { return backend_->waitCursor(); }

size_t TestDriver::PendingSteps() const { return backend_->Pending(); }

const Surface& TestDriver::Screen() const { return backend_->screen(); }

std::uint32_t TestDriver::Pixel(int x, int y) const {
  // Points off the screen read as 0. Only the bits kPixelRgbMask keeps are returned, so
  // comparisons ignore the rest.
  return backend_->screen().Contains(x, y) ? backend_->screen().Pixel(x, y) & kPixelRgbMask : 0;
}

bool TestDriver::SaveScreenshot(const std::string& path) const {
  return backend_->WriteScreenshot(path);
}

}  // namespace qm

namespace qm {

HICON TestDriver::WindowIcon() const { return backend_->icon(); }

}  // namespace qm
