// The window system: timers.
#include "platform/ui/window/window_system.h"

#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/ui/window/builtin_classes.h"
#include "platform/ui/window/menu_tracker.h"
#include "platform/ui/window/theme.h"

namespace qm {

// ---- timers ------------------------------------------------------------------

void WindowSystem::SetTimer(Window* w, UINT_PTR id, UINT elapse) {
  // A window has at most one timer per id: setting it again drops the old entry, so the period
  // restarts instead of a second timer being added.
  KillTimer(w, id);
  // An elapse of 0 becomes 1 ms, so the first firing is at least one millisecond away.
  timers_.push_back(Timer{w, id, std::max<UINT>(elapse, 1), NowMs() + std::max<UINT>(elapse, 1)});
}

bool WindowSystem::KillTimer(Window* w, UINT_PTR id) {
  auto it = std::remove_if(timers_.begin(), timers_.end(),
                           [&](const Timer& t) { return t.window == w && t.id == id; });
  bool found = it != timers_.end();
  timers_.erase(it, timers_.end());
  return found;
}

void WindowSystem::FireTimers() {
  const std::int64_t now = NowMs();
  for (Timer& t : timers_) {
    if (t.due <= now) {
      Post(t.window, WM_TIMER, t.id, 0);
      // The next due time counts from now, not from the old due time, so a late pump posts once.
      // For example, elapse 100 and due 1000, fired at 1350: the next due time is 1450.
      t.due = now + t.elapse;
    }
  }
}

}  // namespace qm
