// The window system: the active window and the focus.
#include "platform/ui/window/window_system.h"

#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/ui/window/builtin_classes.h"
#include "platform/ui/window/menu_tracker.h"
#include "platform/ui/window/theme.h"

namespace qm {

// ---- activation and focus ---------------------------------------------------

void WindowSystem::Activate(Window* t) {
  // Activating a child activates its top-level window instead, and null leaves no window active.
  // Asking for the window that is already active returns at once, so an open grab is not
  // cancelled.
  if (t) t = t->TopLevel();
  if (t == active_) return;
  if (grab_) grab_->Cancel();
  // The focus is remembered in the window being left only when it lies inside that window, so
  // activating it again later can give the focus back through lastFocus.
  if (active_ && focus_ && focus_->TopLevel() == active_) active_->lastFocus = focus_;
  active_ = t;
  if (t) Raise(t);
  if (navBar_ && Alive(navBar_)) Invalidate(navBar_, nullptr, true);
  InvalidateScreen(theme::kMenuBarRect);
  Window* restore = t ? ToWindow(t->lastFocus) : nullptr;
  SetFocus(restore ? restore : t);
}

void WindowSystem::ActivateNext(Window* leaving) {
  for (auto it = topLevels_.rbegin(); it != topLevels_.rend(); ++it) {
    Window* t = *it;
    if (t != leaving && t->band == Band::kNormal && t->Visible()) {
      // Clearing active_ first stops Activate from storing a focus in the window that is leaving.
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

void WindowSystem::SetFocus(Window* w) {
  if (w == focus_) return;
  Window* old = focus_;
  focus_ = w;
  if (w) w->TopLevel()->lastFocus = w;
  if (old && Alive(old)) Send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(static_cast<HWND>(w)), 0);
  // The WM_KILLFOCUS handler may have moved the focus again; WM_SETFOCUS then goes to nobody,
  // because the newer SetFocus already sent its own.
  if (w && Alive(w) && focus_ == w) {
    Send(w, WM_SETFOCUS, reinterpret_cast<WPARAM>(static_cast<HWND>(old)), 0);
  }
}

}  // namespace qm
