// The window system: damage, the paint pass and composing the screen.
#include "platform/ui/window/window_system.h"

#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/ui/window/builtin_classes.h"
#include "platform/ui/window/menu_tracker.h"
#include "platform/ui/window/theme.h"

namespace qm {

// ---- painting ------------------------------------------------------------------

void WindowSystem::Invalidate(Window* w, const RECT* clientRect, bool erase) {
  // Damage is one bounding rectangle in client coordinates. The given rectangle is clipped to the
  // window, and a part lying wholly outside it adds no damage and no erase.
  RECT all{0, 0, w->Width(), w->Height()};
  RECT r = clientRect ? Intersect(*clientRect, all) : all;
  if (Empty(r)) return;
  w->damage = Union(w->damage, r);
  if (erase) w->eraseDamage = true;
}

void WindowSystem::Validate(Window* w, const RECT* clientRect) {
  if (!clientRect) {
    w->damage = RECT{0, 0, 0, 0};
    w->eraseDamage = false;
    return;
  }
  // One rectangle of damage: validating a part that covers it clears it.
  RECT inter = Intersect(w->damage, *clientRect);
  // A part that does not cover the whole damage leaves it unchanged. For example, damage
  // {0,0,100,100} with {0,0,50,100} validated stays {0,0,100,100}.
  if (EqualRect(&inter, &w->damage)) {
    w->damage = RECT{0, 0, 0, 0};
    w->eraseDamage = false;
  }
}

void WindowSystem::InvalidateScreen(const RECT& r) {
  screenDamage_ = Union(screenDamage_, Intersect(r, RECT{0, 0, kScreenWidth, kScreenHeight}));
}

void WindowSystem::InvalidateBelow(const RECT& screenRect, const Window* above) {
  // topLevels_ runs from bottom to top, so this damages only windows below above, or every window
  // when above is null, in each window's own coordinates.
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

bool WindowSystem::PaintPass() {
  // A copy, since WM_PAINT handlers may create or destroy windows.
  std::vector<Window*> tops = topLevels_;
  for (Window* t : tops) {
    if (!Alive(t) || !t->Visible()) continue;
    // Painted rectangles are in the coordinates of this top-level window's store, so each tree
    // starts a fresh list.
    std::vector<RECT> painted;
    PaintTree(t, painted);
  }
  return std::any_of(topLevels_.begin(), topLevels_.end(), DamageShown);
}

// Parents paint first; whatever an earlier window painted over a later one
// (a child, or a sibling above) is damage for the later one.
void WindowSystem::PaintTree(Window* w, std::vector<RECT>& painted) {
  if (!Alive(w) || !w->Visible()) return;
  Window* top = w->TopLevel();
  const RECT visible = VisibleClient(w);
  // A window with nothing visible drops its damage, and its children are not visited.
  if (Empty(visible)) {
    w->damage = RECT{0, 0, 0, 0};
    return;
  }
  const POINT o = ScreenOrigin(w);
  // This moves client coordinates into store coordinates. For example, a top-level at (10,20) and
  // a window origin at (30,50) give dx = 20 and dy = 30.
  const int dx = o.x - top->rect.left;
  const int dy = o.y - top->rect.top;
  const RECT visibleInStore = Offset(visible, dx, dy);
  for (const RECT& p : painted) {
    RECT over = Intersect(p, visibleInStore);
    if (Empty(over)) continue;
    over = Offset(over, -dx, -dy);
    // Wherever an earlier window painted over this one, this one is damaged again, so it is drawn
    // over its parent's fresh pixels.
    Invalidate(w, &over, true);
  }
  const RECT due = Intersect(w->damage, visible);
  if (!Empty(due)) {
    // Reset so that a BeginPaint call made inside the handler can be seen afterwards.
    w->paintBegun = false;
    Send(w, WM_PAINT, 0, 0);
    if (!Alive(w)) return;
    // BeginPaint took the damage; what is there now came while painting. A
    // handler that never began painting leaves nothing to paint again.
    if (!w->paintBegun) {
      w->damage = RECT{0, 0, 0, 0};
      w->eraseDamage = false;
    }
    painted.push_back(Offset(due, dx, dy));
    // The painted part is recorded in store coordinates for later windows and in screen
    // coordinates for Compose.
    InvalidateScreen(Offset(due, o.x, o.y));
  } else {
    // Damage outside the visible part is thrown away and never painted.
    w->damage = RECT{0, 0, 0, 0};
  }
  std::vector<Window*> children = w->children;
  for (Window* c : children) PaintTree(c, painted);
}

void WindowSystem::FollowDeviceScale() {
  const int scale = DeviceScale();
  if (screen_.scale() == scale) return;
  // The screen and every top-level store are rebuilt at the new scale, filled with their
  // background colour.
  screen_.ResizeScaled(kScreenWidth, kScreenHeight, scale, PixelFromColor(theme::kDesktop));
  for (Window* t : topLevels_) {
    t->store.ResizeScaled(t->Width(), t->Height(), scale, PixelFromColor(t->windowClass->background));
    Invalidate(t, nullptr, true);  // its children follow when it paints
  }
  InvalidateScreen(RECT{0, 0, kScreenWidth, kScreenHeight});
}

void WindowSystem::Compose() {
  if (Empty(screenDamage_)) return;
  const RECT d = screenDamage_;
  screenDamage_ = RECT{0, 0, 0, 0};
  const std::uint32_t desktop = PixelFromColor(theme::kDesktop);
  // Screen rectangles, copied in device pixels: the stores have the
  // screen's scale.
  const int n = screen_.scale();
  // The damaged area is first cleared to the desktop colour, then top-level windows are copied in
  // order, each later one over the earlier. At scale 2, d.left = 10 starts at pixel column 20.
  for (int y = d.top * n; y < d.bottom * n; ++y) {
    std::fill(screen_.Row(y) + d.left * n, screen_.Row(y) + d.right * n, desktop);
  }
  for (Window* t : topLevels_) {
    if (!ShownOnScreen(t)) continue;
    RECT r = Intersect(d, t->rect);
    if (Empty(r)) continue;
    for (int y = r.top * n; y < r.bottom * n; ++y) {
      // The store row is counted from the window's top in device pixels.
      const std::uint32_t* src = t->store.Row(y - t->rect.top * n) + (r.left - t->rect.left) * n;
      std::copy(src, src + (r.right - r.left) * n, screen_.Row(y) + r.left * n);
    }
  }
  backend().Present(screen_, d);
  // The icon shown is that of the first top-level window in topLevels_ order that has one. SetIcon
  // is called only when that icon changes.
  for (Window* t : topLevels_) {
    if (t->bigIcon == nullptr) continue;
    if (t->bigIcon != shownIcon_) {
      shownIcon_ = t->bigIcon;
      backend().SetIcon(shownIcon_);
    }
    break;
  }
}

HDC WindowSystem::BeginPaint(Window* w, PAINTSTRUCT* ps) {
  Window* top = w->TopLevel();
  const RECT visible = VisibleClient(w);
  // BeginPaint takes the damage and the erase flag. Drawing is clipped to the due part, moved into
  // store coordinates.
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
    // A nonzero WM_ERASEBKGND result means the background was erased, so fErase tells the handler
    // not to erase it again.
    ps->fErase = Send(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
  }
  w->painting = true;
  // paintBegun tells PaintTree that the damage was taken here.
  w->paintBegun = true;
  return hdc;
}

void WindowSystem::EndPaint(Window* w, const PAINTSTRUCT* ps) {
  w->painting = false;
  if (ps && ps->hdc) DeleteDC(ps->hdc);
}

HDC WindowSystem::GetDC(Window* w) {
  Window* top = w->TopLevel();
  const POINT o = ScreenOrigin(w);
  const POINT origin{o.x - top->rect.left, o.y - top->rect.top};
  // Drawing through this DC may land anywhere in the window, so its whole screen rectangle is
  // marked for Compose.
  InvalidateScreen(ScreenRect(w));
  return CreateSurfaceDC(top->store, origin, Offset(VisibleClient(w), origin.x, origin.y));
}

}  // namespace qm
