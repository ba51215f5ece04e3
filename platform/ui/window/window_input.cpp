// The window system: input from the back end delivered as messages: keys, the wheel, the pointer.
#include "platform/ui/window/window_system.h"

#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/ui/window/builtin_classes.h"
#include "platform/ui/window/menu_tracker.h"
#include "platform/ui/window/theme.h"

namespace qm {

// ---- input -------------------------------------------------------------------

void WindowSystem::DeliverInput(InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::kStep:
      if (e.step) e.step();
      return;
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
      if (e.key < keysDown_.size()) keysDown_[e.key] = true;
      // Alt alone (pressed and released with no key between) opens the menu.
      altAlone_ = e.key == VK_MENU && !grab_;
      if (grab_) {
        grab_->OnKey(e.key);
        return;
      }
      if (e.key == VK_F10 && OpenMenuBarByKeyboard(ActiveBar())) return;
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
  if (target && target->band != Band::kNormal) target = nullptr;
  if (!target) target = (focus_ && active_ && focus_->TopLevel() == active_) ? focus_ : active_;
  if (!target) return;
  for (Window* a = target; a; a = a->parent) {
    if (!a->Enabled()) return;
  }
  WPARAM keys = 0;
  if (KeyDown(VK_SHIFT)) keys |= MK_SHIFT;
  if (KeyDown(VK_CONTROL)) keys |= MK_CONTROL;
  Send(target, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<int>(keys), delta), MAKELPARAM(p.x, p.y));
}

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
  if (!target || !Alive(target)) return;
  POINT o = ScreenOrigin(target);
  WPARAM keys = buttonDown_ ? MK_LBUTTON : 0;
  if (KeyDown(VK_SHIFT)) keys |= MK_SHIFT;
  if (KeyDown(VK_CONTROL)) keys |= MK_CONTROL;
  Send(target, message, keys, MAKELPARAM(p.x - o.x, p.y - o.y));
}

}  // namespace qm
