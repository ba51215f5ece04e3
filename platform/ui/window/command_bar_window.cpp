/*
 * Lays out a row of bar buttons from left to right, paints them, and turns a press and release on
 * a plain button into a WM_COMMAND posted to the owner. Buttons that open a menu are handed to
 * MenuTracker instead. Relayout sets each button's rect, SetButtons and AddButton call it, and
 * HitButton and Paint read those rects. pressed_ and pressedInside_ follow a press in progress,
 * and open_ marks the button whose menu is shown, set from outside through SetOpen. The behaviour
 * owns menu_ and destroys it.
 */
#include "platform/ui/window/command_bar_window.h"

#include <algorithm>

#include "platform/ui/window/builtin_classes.h"
#include "platform/ui/window/menu_tracker.h"
#include "platform/ui/window/paint_util.h"
#include "platform/ui/window/theme.h"

namespace qm {

namespace {

constexpr int kButtonPadding = 9;   // each side of a label
constexpr int kMinButtonWidth = 36;
constexpr int kSeparatorWidth = 6;

}  // namespace

CommandBarBehaviour::~CommandBarBehaviour() {
  if (menu_) DestroyMenu(menu_);
}

CommandBarBehaviour* CommandBarOf(HWND hwnd) {
  Window* w = ToWindow(hwnd);
  if (!w || w->windowClass->name != kCommandBarClass) return nullptr;
  return static_cast<CommandBarBehaviour*>(w->behaviour.get());
}

void CommandBarBehaviour::SetButtons(std::vector<BarButton> buttons, Menu* menu, Window* self) {
  // Any open drop-down is closed first, because the tracker opened it by a button index that the
  // new list replaces.
  if (MenuTracker::Get().IsOpen()) MenuTracker::Get().CloseAll();
  // Passing the same menu again skips the destroy, which would otherwise free the menu just taken
  // over.
  if (menu_ && menu_ != menu) DestroyMenu(menu_);
  menu_ = menu;
  buttons_ = std::move(buttons);
  open_ = pressed_ = -1;
  Relayout(self);
}

void CommandBarBehaviour::AddButton(BarButton button, Window* self) {
  buttons_.push_back(std::move(button));
  Relayout(self);
}

void CommandBarBehaviour::Relayout(Window* self) {
  int x = 0;
  for (BarButton& b : buttons_) {
    int width = kSeparatorWidth;
    if (!b.IsSeparator()) {
      // Example: a label 20 wide gives 20 + 18 = 38, above the 36 minimum; every button spans the
      // bar's full height.
      width = std::max(kMinButtonWidth, TextWidth(ShellFont(false), b.label) + 2 * kButtonPadding);
    }
    b.rect = RECT{x, 0, x + width, self->Height()};
    x += width;
  }
  WindowSystem::Get().Invalidate(self, nullptr, true);
}

int CommandBarBehaviour::HitButton(POINT p) const {
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const BarButton& b = buttons_[i];
    // Separators never match, so a pointer over one yields -1.
    if (!b.IsSeparator() && PtInRect(&b.rect, p)) return static_cast<int>(i);
  }
  return -1;
}

void CommandBarBehaviour::SetOpen(int index, Window* self) {
  // Repaints only when the open button actually changes.
  if (open_ == index) return;
  open_ = index;
  WindowSystem::Get().Invalidate(self, nullptr, true);
}

LRESULT CommandBarBehaviour::Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = ToWindow(hwnd);
  POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_ERASEBKGND:
      // Nonzero reports the erase as done, since Paint fills the whole client area itself.
      return 1;
    case WM_PAINT:
      Paint(w);
      return 0;
    case WM_LBUTTONDOWN: {
      const int hit = HitButton(p);
      // A press on a disabled button or on empty space is ignored.
      if (hit < 0 || !buttons_[static_cast<size_t>(hit)].IsEnabled()) return 0;
      if (buttons_[static_cast<size_t>(hit)].OpensMenu()) {
        MenuTracker::Get().Open(w, hit, false);
        return 0;
      }
      pressed_ = hit;
      pressedInside_ = true;
      WindowSystem::Get().Invalidate(w, nullptr, true);
      return 0;
    }
    case WM_MOUSEMOVE:
      // Repaints only when the pointer crosses into or out of the pressed button, so the button
      // lights and unlights as the pointer moves.
      if (pressed_ >= 0 && (HitButton(p) == pressed_) != pressedInside_) {
        pressedInside_ = !pressedInside_;
        WindowSystem::Get().Invalidate(w, nullptr, true);
      }
      return 0;
    case WM_LBUTTONUP: {
      const int pressed = pressed_;
      pressed_ = -1;
      WindowSystem::Get().Invalidate(w, nullptr, true);
      // The command fires only on release over the same button that was pressed, and it is posted,
      // so the owner handles it after this handler returns.
      if (pressed >= 0 && HitButton(p) == pressed && w->owner) {
        ::PostMessage(w->owner, WM_COMMAND, MAKEWPARAM(buttons_[static_cast<size_t>(pressed)].id, 0),
                      0);
      }
      return 0;
    }
    default:
      return ::DefWindowProc(hwnd, message, wParam, lParam);
  }
}

void CommandBarBehaviour::Paint(Window* w) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(w, &ps);
  const RECT all{0, 0, w->Width(), w->Height()};
  FillSolid(hdc, all, theme::kMenuBar);
  Line(hdc, 0, 0, all.right, 0, theme::kMenuBarLine);
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const BarButton& b = buttons_[i];
    if (b.IsSeparator()) continue;
    const bool lit = static_cast<int>(i) == open_ || (static_cast<int>(i) == pressed_ && pressedInside_);
    COLORREF color = b.IsEnabled() ? theme::kText : theme::kGrayText;
    if (lit) {
      // The highlight starts one pixel down, which keeps the bar's top line at y 0 visible.
      FillSolid(hdc, RECT{b.rect.left, b.rect.top + 1, b.rect.right, b.rect.bottom}, theme::kHighlight);
      color = theme::kHighlightText;
    }
    DrawLabel(hdc, b.label, b.rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE, ShellFont(false), color);
  }
  EndPaint(w, &ps);
}

void RegisterCommandBarClass() {
  // Each window gets its own behaviour from this factory.
  RegisterWindowClass(WindowClass{
      kCommandBarClass, [] { return std::make_unique<CommandBarBehaviour>(); }, theme::kMenuBar});
}

}  // namespace qm
