// The button control: push buttons, check boxes and radio buttons, worked
// by tap and by keyboard (Space presses; arrows move within a radio
// group), with the focus drawn.
#include <algorithm>

#include "platform/ui/controls/common_controls.h"
#include "platform/ui/window/builtin_classes.h"
#include "platform/ui/controls/control_util.h"
#include "platform/ui/window/dialog_keys.h"
#include "platform/ui/window/paint_util.h"
#include "platform/ui/window/resource_types.h"
#include "platform/ui/window/theme.h"

namespace qm {

namespace {

// Side in pixels of the check box square and of the radio circle. PaintMark centres it vertically.
constexpr int kBoxSize = 11;

// The sunken edge of WS_EX_CLIENTEDGE, two pixels deep (see theme.h).
void DrawSunkenEdge(HDC hdc, RECT r) {
  // The outer ring has the shadow on the top and left and the light on the bottom and right. The
  // inner ring repeats this with the dark shadow and the face colour. PaintPushButton therefore
  // insets by two pixels after drawing it.
  Line(hdc, r.left, r.top, r.right - 1, r.top, theme::kEdgeShadow);
  Line(hdc, r.left, r.top, r.left, r.bottom - 1, theme::kEdgeShadow);
  Line(hdc, r.left, r.bottom - 1, r.right, r.bottom - 1, theme::kEdgeLight);
  Line(hdc, r.right - 1, r.top, r.right - 1, r.bottom, theme::kEdgeLight);
  Line(hdc, r.left + 1, r.top + 1, r.right - 2, r.top + 1, theme::kEdgeDarkShadow);
  Line(hdc, r.left + 1, r.top + 1, r.left + 1, r.bottom - 2, theme::kEdgeDarkShadow);
  Line(hdc, r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 2, theme::kEdgeFace);
  Line(hdc, r.right - 2, r.top + 1, r.right - 2, r.bottom - 1, theme::kEdgeFace);
}

// Each button window gets its own instance (see RegisterButtonClass), so pressed_ and check_ are
// per window. Every state change goes through SetPressed or BM_SETCHECK, and both repaint.
class ButtonBehaviour final : public WindowBehaviour {
 public:
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    Window* w = ToWindow(hwnd);
    switch (message) {
      // Paint fills the whole client area itself, so erasing is skipped.
      case WM_ERASEBKGND:
        return 1;
      case WM_PAINT:
        Paint(w);
        return 0;
      case WM_GETDLGCODE:
        // Radios report DLGC_RADIOBUTTON and push buttons report whether they are the default,
        // which the dialog's key handling can read.
        if (IsRadio(w)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (IsCheckBox(w)) return DLGC_BUTTON;
        return DLGC_BUTTON | (Kind(w) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
      case WM_LBUTTONDOWN:
        // A tap gives focus only to push buttons and check boxes that have WS_TABSTOP, but always
        // to radio buttons.
        if ((w->style & WS_TABSTOP) || IsRadio(w)) WindowSystem::Get().SetFocus(w);
        SetPressed(w, true);
        return 0;
      case WM_MOUSEMOVE: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT r{0, 0, w->Width(), w->Height()};
        // The button looks pressed only while the left button is held and the pointer is inside.
        // Sliding out releases it and sliding back in presses it again.
        SetPressed(w, (wParam & MK_LBUTTON) && PtInRect(&r, p));
        return 0;
      }
      case WM_LBUTTONUP: {
        // The state is read before SetPressed clears it. A click needs both a press that started
        // here and a release inside the button.
        const bool wasPressed = pressed_;
        SetPressed(w, false);
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT r{0, 0, w->Width(), w->Height()};
        if (wasPressed && PtInRect(&r, p)) Click(w);
        return 0;
      }
      case WM_KEYDOWN:
        if (wParam == VK_SPACE) {
          // Space clicks straight away on key down, without showing a pressed state.
          Click(w);
          return 0;
        }
        if (IsRadio(w) && (wParam == VK_UP || wParam == VK_DOWN || wParam == VK_LEFT ||
                           wParam == VK_RIGHT)) {
          // Down and Right step forward through the group; Up and Left step back.
          MoveInGroup(w, wParam == VK_DOWN || wParam == VK_RIGHT ? 1 : -1);
          return 0;
        }
        return ::DefWindowProc(hwnd, message, wParam, lParam);
      case WM_SETFOCUS:
      case WM_KILLFOCUS:
        WindowSystem::Get().Invalidate(w, nullptr, true);
        return 0;
      case BM_GETCHECK:
        return check_;
      case BM_SETCHECK:
        // The value is stored as given, and the button repaints only when it changes.
        if (check_ != static_cast<int>(wParam)) {
          check_ = static_cast<int>(wParam);
          WindowSystem::Get().Invalidate(w, nullptr, true);
        }
        return 0;
      case BM_GETSTATE:
        return check_ | (pressed_ ? BST_PUSHED : 0) |
               (WindowSystem::Get().Focus() == w ? BST_FOCUS : 0);
      case BM_SETSTATE:
        SetPressed(w, wParam != 0);
        return 0;
      case BM_CLICK:
        // Unlike a tap or Space, a sent BM_CLICK does nothing while the button or any ancestor is
        // disabled.
        if (EnabledWithAncestors(w)) Click(w);
        return 0;
      default:
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    }
  }

 private:
  static DWORD Kind(const Window* w) { return w->style & BS_TYPEMASK; }
  static bool IsCheckBox(const Window* w) {
    return Kind(w) == BS_CHECKBOX || Kind(w) == BS_AUTOCHECKBOX;
  }
  static bool IsRadio(const Window* w) {
    return Kind(w) == BS_RADIOBUTTON || Kind(w) == BS_AUTORADIOBUTTON;
  }

  // The repaint happens only on a real change, so a stream of mouse moves inside the button does
  // not repaint it again and again.
  void SetPressed(Window* w, bool pressed) {
    if (pressed == pressed_) return;
    pressed_ = pressed;
    WindowSystem::Get().Invalidate(w, nullptr, true);
  }

  // The check state goes through BM_GETCHECK and BM_SETCHECK sent to the window, because this
  // method is static and cannot reach check_. Plain check boxes and plain radios change nothing
  // here.
  static void Click(Window* w) {
    if (Kind(w) == BS_AUTOCHECKBOX) {
      const LRESULT checked = WindowSystem::Get().Send(w, BM_GETCHECK, 0, 0);
      WindowSystem::Get().Send(w, BM_SETCHECK, checked ? BST_UNCHECKED : BST_CHECKED, 0);
    } else if (Kind(w) == BS_AUTORADIOBUTTON) {
      // Only auto radios of the group are set, with the clicked one checked and the rest
      // unchecked. Plain radios in the same group keep their state.
      for (Window* r : RadioGroupOf(w)) {
        if (Kind(r) == BS_AUTORADIOBUTTON) {
          WindowSystem::Get().Send(r, BM_SETCHECK, r == w ? BST_CHECKED : BST_UNCHECKED, 0);
        }
      }
    }
    // The notice is sent after the check state has changed, so a parent that reads BM_GETCHECK
    // sees the new value.
    NotifyParent(w, BN_CLICKED);
  }

  // An arrow key on a radio button checks the next (or previous) enabled
  // button of its group, as a tap on it would.
  static void MoveInGroup(Window* w, int step) {
    // The index wraps both ways. With n = 3, i = 0 and step = -1, the first try gives ((-1 % 3) +
    // 3) % 3 = 2. Tries stop before n, so w itself is never chosen. If every other button is
    // hidden or disabled, nothing happens.
    const std::vector<Window*> group = RadioGroupOf(w);
    auto at = std::find(group.begin(), group.end(), w);
    if (at == group.end()) return;
    const int n = static_cast<int>(group.size());
    int i = static_cast<int>(at - group.begin());
    for (int tries = 1; tries < n; ++tries) {
      Window* next = group[static_cast<size_t>(((i + step * tries) % n + n) % n)];
      if (!next->Visible() || !EnabledWithAncestors(next)) continue;
      // Focus moves before Click, so by the time BN_CLICKED arrives the focus is already on the
      // newly checked button.
      WindowSystem::Get().SetFocus(next);
      Click(next);
      return;
    }
  }

  void Paint(Window* w) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(w, &ps);
    RECT r{0, 0, w->Width(), w->Height()};
    // The parent's WM_CTLCOLORBTN answer gives the brush and sets the text colour on hdc, which is
    // read on the next line.
    HBRUSH brush = ParentColours(w, WM_CTLCOLORBTN, hdc);
    const bool enabled = EnabledWithAncestors(w);
    const COLORREF textColor = enabled ? GetTextColor(hdc) : theme::kGrayText;
    if (brush) FillRect(hdc, &r, brush);
    const bool focused = WindowSystem::Get().Focus() == w;
    if (IsCheckBox(w) || IsRadio(w)) {
      PaintMark(w, hdc, r, textColor, focused);
    } else {
      PaintPushButton(w, hdc, r, textColor, focused);
    }
    EndPaint(w, &ps);
  }

  // With WS_EX_CLIENTEDGE the face is drawn inside the two-pixel sunken edge. Otherwise a
  // one-pixel frame is drawn, and a default push button gets a second frame one pixel further in.
  // The focus rectangle sits two pixels inside whichever rectangle is left.
  void PaintPushButton(Window* w, HDC hdc, RECT r, COLORREF textColor, bool focused) const {
    if (w->exStyle & WS_EX_CLIENTEDGE) {
      DrawSunkenEdge(hdc, r);
      r = RECT{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
      FillSolid(hdc, r, pressed_ ? theme::kHighlight : theme::kButtonFace);
    } else {
      FillSolid(hdc, r, pressed_ ? theme::kHighlight : theme::kButtonFace);
      FrameSolid(hdc, r, theme::kButtonBorder);
      if (Kind(w) == BS_DEFPUSHBUTTON) {
        r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        FrameSolid(hdc, r, theme::kButtonBorder);
      }
    }
    if (focused) {
      RECT inner{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
      DrawFocusRect(hdc, &inner);
    }
    // While pressed, both the face and the text switch to the highlight colours.
    DrawLabel(hdc, w->text, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE, FontOf(w),
              pressed_ ? theme::kHighlightText : textColor);
  }

  void PaintMark(Window* w, HDC hdc, RECT r, COLORREF textColor, bool focused) const {
    // The box sits at x = 1 and is centred vertically. For a height of 20, top = (20 - 11) / 2 =
    // 4, which gives box {1, 4, 12, 15}.
    const int top = (r.bottom - kBoxSize) / 2;
    RECT box{1, top, 1 + kBoxSize, top + kBoxSize};
    const bool enabled = EnabledWithAncestors(w);
    const COLORREF markColor = enabled ? theme::kText : theme::kGrayText;
    const COLORREF frameColor = enabled ? theme::kButtonBorder : theme::kGrayText;
    // The inside of the box changes colour while the button is pressed, which shows the press on a
    // check box or radio.
    FillSolid(hdc, box, pressed_ ? theme::kButtonFace : theme::kMenuBackground);
    if (IsRadio(w)) {
      HPEN pen = CreatePen(PS_SOLID, 1, frameColor);
      HGDIOBJ oldPen = SelectObject(hdc, pen);
      // A null brush leaves the circle hollow, so only the pen's outline is drawn.
      HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
      Ellipse(hdc, box.left, box.top, box.right, box.bottom);
      if (check_) {
        HBRUSH dot = CreateSolidBrush(markColor);
        SelectObject(hdc, dot);
        SelectObject(hdc, GetStockObject(NULL_PEN));
        // The dot is inset by three pixels at the top left and two at the bottom right.
        Ellipse(hdc, box.left + 3, box.top + 3, box.right - 2, box.bottom - 2);
        SelectObject(hdc, oldBrush);
        DeleteObject(dot);
      }
      SelectObject(hdc, oldBrush);
      SelectObject(hdc, oldPen);
      DeleteObject(pen);
    } else {
      FrameSolid(hdc, box, frameColor);
      if (check_) {
        // A tick 2.15 pixels tall, down 1.4 and up 1.125 pixels a column;
        // no pixel centre lies on its outline.
        FillShape(hdc, POINT{box.left, box.top},
                  {{2, 4.3}, {4.5, 7.8}, {9, 2.7375}, {9, 4.8875}, {4.5, 9.95}, {2, 6.45}}, markColor);
      }
    }
    HFONT font = FontOf(w);
    // The label starts four pixels to the right of the box and runs to the right edge of the
    // control.
    RECT label{box.right + 4, 0, r.right, r.bottom};
    DrawLabel(hdc, w->text, label, DT_LEFT | DT_VCENTER | DT_SINGLELINE, font, textColor);
    if (focused) {
      // The focus rectangle wraps the measured text with two pixels on each side, clipped to the
      // control's right edge.
      RECT focus{label.left - 2, label.top + 1,
                 std::min<LONG>(label.left + TextWidth(font, w->text) + 2, r.right), label.bottom - 1};
      DrawFocusRect(hdc, &focus);
    }
  }

  // Set by taps, mouse moves and BM_SETSTATE, and read only for painting and BM_GETSTATE.
  bool pressed_ = false;
  // Holds whatever BM_SETCHECK last set. Click toggles it for auto check boxes and auto radios.
  int check_ = BST_UNCHECKED;
};

}  // namespace

// The factory makes a fresh behaviour for each window, so no state is shared between buttons.
void RegisterButtonClass() {
  RegisterWindowClass(WindowClass{kButtonClass, [] { return std::make_unique<ButtonBehaviour>(); },
                                  theme::kDialogBackground});
}

}  // namespace qm
