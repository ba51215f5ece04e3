// The window system: sending, posting and pumping messages.
#include "platform/ui/window/window_system.h"

#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/ui/window/builtin_classes.h"
#include "platform/ui/window/menu_tracker.h"
#include "platform/ui/window/theme.h"

namespace qm {

// ---- messages ---------------------------------------------------------------

LRESULT WindowSystem::Send(Window* w, UINT message, WPARAM wParam, LPARAM lParam) {
  // A dead window gets nothing and the result is 0. Each send stays on dispatchStack_ while it
  // runs, so CurrentMessage gives the innermost one, even through nested sends.
  if (!Alive(w)) return 0;
  dispatchStack_.push_back(MSG{w, message, wParam, lParam, 0, POINT{0, 0}});
  LRESULT result = DispatchMessageTo(w, message, wParam, lParam);
  dispatchStack_.pop_back();
  return result;
}

void WindowSystem::Post(Window* w, UINT message, WPARAM wParam, LPARAM lParam) {
  // Nothing is checked here: PumpOne resolves the handle with ToWindow when it delivers the
  // message, and a window that died in between gets nothing.
  posted_.push_back(MSG{w, message, wParam, lParam, 0, POINT{0, 0}});
}

void WindowSystem::PostFromOtherThread(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  crossPosts_.Push(MSG{hwnd, message, wParam, lParam, 0, POINT{0, 0}});
}

void WindowSystem::SetWaker(Backend* backend) {
  // With no back end the waker is empty, so a cross-thread post waits until the next pump instead
  // of waking the wait.
  crossPosts_.SetWaker(backend ? std::function<void()>([backend] { backend->Wake(); }) : std::function<void()>());
}

void WindowSystem::PostQuit(int code) {
  // PumpOne answers kQuit on its next call, before it takes any further posted message or input.
  quit_ = true;
  quitCode_ = code;
}

const MSG* WindowSystem::CurrentMessage() const {
  return dispatchStack_.empty() ? nullptr : &dispatchStack_.back();
}

WindowSystem::PumpResult WindowSystem::PumpOne() {
  if (quit_) return PumpResult::kQuit;
  // Messages from other threads join the end of posted_, behind those posted on this thread.
  for (const MSG& m : crossPosts_.TakeAll()) posted_.push_back(m);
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
  ReapChildren();
  // Timers and child callbacks may have posted messages; these are handled before anything is
  // painted.
  if (!posted_.empty()) return PumpResult::kDispatched;
  if (ContinueClosing()) return PumpResult::kDispatched;

  EnsureShell();
  const std::int64_t now = NowMs();
  // Minute of the local day. For example, now = 90,061,000 ms and offset 0 gives 90,061 s, then
  // 1,501 minutes, and 1,501 % 1,440 = 61, which is 01:01.
  const int minute =
      static_cast<int>(((now / 1000 + backend().UtcOffsetSeconds(now)) / 60) % (24 * 60));
  if (minute != shownMinute_) {
    shownMinute_ = minute;
    if (navBar_) Invalidate(navBar_, nullptr, true);
  }
  const bool paintAgain = PaintPass();
  Compose();
  // Damage left on a shown window after the pass came in while painting, so the loop goes round
  // again instead of waiting.
  if (!posted_.empty() || paintAgain) return PumpResult::kDispatched;

  std::vector<InputEvent> events;
  Backend::WaitResult r = backend().Wait(NextWaitMs(), events);
  for (auto& e : events) input_.push_back(std::move(e));
  // The loop ends only when the back end reports no more input and this wait brought no events.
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
  // The chain goes on only if NoteClosed saw the window that was sent WM_CLOSE destroyed.
  // Otherwise the chain stops here.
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

int WindowSystem::NextWaitMs() {
  const std::int64_t now = NowMs();
  // The wait is until the next whole minute. For example, now = 125,000 gives 60,000 − 5,000 =
  // 55,000 ms. Overdue timers bring it to 0.
  std::int64_t wait = 60000 - (now % 60000);  // the clock's next minute
  for (const Timer& t : timers_) wait = std::min(wait, std::max<std::int64_t>(0, t.due - now));
  // waitpid is called with WNOHANG, so child processes are polled at this interval while any are
  // watched.
  if (!children_.empty()) wait = std::min<std::int64_t>(wait, kChildPollMilliseconds);
  return static_cast<int>(std::max<std::int64_t>(wait, 0));
}

}  // namespace qm
