// The window system: where windows lie, which is shown, which is hit; raising, showing and moving them.
#include "platform/ui/window/window_system.h"

#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/ui/window/builtin_classes.h"
#include "platform/ui/window/menu_tracker.h"
#include "platform/ui/window/theme.h"

namespace qm {

// ---- the window tree ---------------------------------------------------------

POINT WindowSystem::ScreenOrigin(const Window* w) const {
  POINT p{0, 0};
  // The loop adds every rect's left and top up to the top level, whose rect is in screen
  // coordinates. For example, a child at (10,20) in a top level at (0,30) gives (10,50).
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

RECT WindowSystem::VisibleClient(const Window* w) const {
  RECT r = ScreenRect(w);
  // Each ancestor's whole rect clips the window, so a child that reaches past its parent keeps
  // only the overlap.
  for (const Window* a = w->parent; a; a = a->parent) r = Intersect(r, ScreenRect(a));
  POINT o = ScreenOrigin(w);
  return Empty(r) ? RECT{0, 0, 0, 0} : Offset(r, -o.x, -o.y);
}

bool WindowSystem::ShownOnScreen(const Window* t) const {
  if (!t->Visible()) return false;
  // An owned bar counts as shown only while it is the active window's newest visible bar. Its
  // other bars stay off screen even with WS_VISIBLE set.
  if (t->band == Band::kBar && t->owner) return t == ActiveBar();
  return true;
}

bool WindowSystem::ReallyVisible(const Window* w) const {
  const Window* c = w;
  // The loop stops at the top level, and ShownOnScreen then judges that one, bar rules included.
  for (; c->parent; c = c->parent) {
    if (!c->Visible()) return false;
  }
  return ShownOnScreen(c);
}

Window* WindowSystem::ActiveBar() const {
  if (!active_) return nullptr;
  // The walk goes from the top of the z-order down, so the highest matching bar wins.
  for (auto it = topLevels_.rbegin(); it != topLevels_.rend(); ++it) {
    Window* t = *it;
    if (t->band == Band::kBar && t->owner == active_ && t->Visible()) return t;
  }
  return nullptr;
}

Window* WindowSystem::HitTest(POINT p) const {
  for (auto it = topLevels_.rbegin(); it != topLevels_.rend(); ++it) {
    Window* t = *it;
    // The first shown top level that holds the point takes the hit. Disabled windows are hit like
    // any other.
    if (!ShownOnScreen(t) || !PtInRect(&t->rect, p)) continue;
    Window* hit = t;
    POINT local{p.x - t->rect.left, p.y - t->rect.top};
    // Each round enters the topmost visible child that holds the point and turns `local` into that
    // child's coordinates. The loop stops when no child holds the point.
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

void WindowSystem::Raise(Window* t) {
  if (t->parent) return;
  auto it = std::find(topLevels_.begin(), topLevels_.end(), t);
  if (it == topLevels_.end()) return;
  topLevels_.erase(it);
  // The window goes to the top of its own band, just below the first window of a higher band. So a
  // raised normal window stays under every bar and popup.
  auto pos = std::find_if(topLevels_.begin(), topLevels_.end(),
                          [&](Window* o) { return o->band > t->band; });
  topLevels_.insert(pos, t);
  if (t->Visible()) InvalidateScreen(t->rect);
}

void WindowSystem::SetVisible(Window* w, bool visible) {
  if (w->Visible() == visible) return;
  // Both values are read before the style changes, because once the window is hidden ReallyVisible
  // no longer reports its old state.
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
  // A window that was not on screen uncovered nothing, so no repaint is due.
  if (!wasShown) return;
  if (w->parent) {
    POINT o = ScreenOrigin(w->parent);
    RECT r = Offset(screenRect, -o.x, -o.y);
    Invalidate(w->parent, &r, true);
  } else {
    InvalidateBelow(screenRect, w);
    InvalidateScreen(screenRect);
    if (active_ == w) ActivateNext(w);
  }
}

void WindowSystem::SetRect(Window* w, RECT rect) {
  const RECT before = ScreenRect(w);
  const bool shown = ReallyVisible(w);
  // The size is compared before `rect` is overwritten.
  const bool resized = (rect.right - rect.left) != w->Width() || (rect.bottom - rect.top) != w->Height();
  w->rect = rect;
  if (!w->parent && resized) {
    // Only top levels own a store. It takes the screen's scale and is filled with the class
    // background.
    w->store.ResizeScaled(w->Width(), w->Height(), screen_.scale(),
                          PixelFromColor(w->windowClass->background));
  }
  // WM_SIZE goes out even for a hidden window, since it comes before the shown check.
  if (resized) Send(w, WM_SIZE, 0, MAKELPARAM(w->Width(), w->Height()));
  if (!shown) return;
  Invalidate(w, nullptr, true);
  if (w->parent) {
    POINT o = ScreenOrigin(w->parent);
    // The old area, in the parent's client coordinates, repaints what the move uncovered in the
    // parent.
    RECT r = Offset(before, -o.x, -o.y);
    Invalidate(w->parent, &r, true);
  } else {
    InvalidateBelow(before, w);
    InvalidateScreen(before);
    InvalidateScreen(ScreenRect(w));
  }
}

}  // namespace qm
