// The simplest controls: plain windows, static texts and buttons.
#include <algorithm>

#include "platform/ui/builtin_classes.h"
#include "platform/ui/list_view.h"
#include "platform/ui/soft_keyboard.h"
#include "platform/ui/paint_util.h"
#include "platform/ui/resource_types.h"
#include "platform/ui/theme.h"
#include "platform/ui/window_system.h"

namespace qm {

namespace {

// A window without a font of its own draws with the stock control font.
HFONT FontOf(Window* w) { return w->font ? w->font : GetStockFontForControls(); }

// Asks the parent for the colours of a child (WM_CTLCOLOR*): the brush it
// returns paints the background; the text colour and mode it set on the
// context are used for the text.
HBRUSH ParentColours(Window* w, UINT message, HDC hdc) {
  // A window without a parent asks itself, so its own procedure supplies the colours.
  HWND parent = w->parent ? static_cast<HWND>(w->parent) : static_cast<HWND>(w);
  return reinterpret_cast<HBRUSH>(::SendMessage(parent, message, reinterpret_cast<WPARAM>(hdc),
                                                reinterpret_cast<LPARAM>(static_cast<HWND>(w))));
}

class StaticBehaviour final : public WindowBehaviour {
 public:
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    Window* w = ToWindow(hwnd);
    switch (message) {
      case WM_ERASEBKGND:
        // The background is left to WM_PAINT, which fills it with the brush the parent returns.
        return 1;  // painted with the parent's brush in WM_PAINT
      case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT r{0, 0, w->Width(), w->Height()};
        SetBkMode(hdc, TRANSPARENT);
        HBRUSH brush = ParentColours(w, WM_CTLCOLORSTATIC, hdc);
        if (brush) FillRect(hdc, &r, brush);
        // Text wraps at word breaks, and & is drawn as itself instead of marking a mnemonic.
        UINT format = DT_NOPREFIX | DT_WORDBREAK;
        // The alignment is read from the low two style bits. Values other than SS_CENTER and
        // SS_RIGHT leave the text left aligned.
        const DWORD align = w->style & 0x3;
        if (align == SS_CENTER) format |= DT_CENTER;
        if (align == SS_RIGHT) format |= DT_RIGHT;
        HGDIOBJ old = SelectObject(hdc, FontOf(w));
        DrawText(hdc, w->text.c_str(), static_cast<int>(w->text.size()), &r, format);
        SelectObject(hdc, old);
        EndPaint(hwnd, &ps);
        return 0;
      }
      case WM_LBUTTONUP:
        // Only a static with SS_NOTIFY reports STN_CLICKED to its parent. It fires on any release
        // over it, with no check that the press began there.
        if (w->style & SS_NOTIFY) {
          ::SendMessage(w->parent, WM_COMMAND, MAKEWPARAM(w->id, STN_CLICKED),
                        reinterpret_cast<LPARAM>(hwnd));
        }
        return 0;
      default:
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    }
  }
};

class ButtonBehaviour final : public WindowBehaviour {
 public:
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    Window* w = ToWindow(hwnd);
    switch (message) {
      case WM_ERASEBKGND:
        return 1;
      case WM_PAINT:
        Paint(w);
        return 0;
      case WM_LBUTTONDOWN:
        // Only a tab stop takes the focus when pressed.
        if (w->style & WS_TABSTOP) WindowSystem::Get().SetFocus(w);
        SetPressed(w, true);
        return 0;
      case WM_MOUSEMOVE: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT r{0, 0, w->Width(), w->Height()};
        // While the left button is held, dragging out shows the button released and dragging back
        // in shows it pressed again.
        SetPressed(w, (wParam & MK_LBUTTON) && PtInRect(&r, p));
        return 0;
      }
      case WM_LBUTTONUP: {
        // A click needs a press that is still shown and a release inside the button, so releasing
        // outside cancels it.
        const bool wasPressed = pressed_;
        SetPressed(w, false);
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT r{0, 0, w->Width(), w->Height()};
        if (wasPressed && PtInRect(&r, p)) Click(w);
        return 0;
      }
      case WM_KEYDOWN:
        // Space and Enter click at key down, with no pressed state shown.
        if (wParam == VK_SPACE || wParam == VK_RETURN) {
          Click(w);
          return 0;
        }
        return ::DefWindowProc(hwnd, message, wParam, lParam);
      case WM_SETFOCUS:
      case WM_KILLFOCUS:
        // Repaints to draw or remove the focus frame.
        WindowSystem::Get().Invalidate(w, nullptr, true);
        return 0;
      case BM_GETCHECK:
        return check_;
      case BM_SETCHECK:
        // Only a change of value repaints.
        if (check_ != static_cast<int>(wParam)) {
          check_ = static_cast<int>(wParam);
          WindowSystem::Get().Invalidate(w, nullptr, true);
        }
        return 0;
      case BM_GETSTATE:
        // The check value is combined with the pushed and focus bits in one result.
        return check_ | (pressed_ ? BST_PUSHED : 0) |
               (WindowSystem::Get().Focus() == w ? BST_FOCUS : 0);
      case BM_SETSTATE:
        SetPressed(w, wParam != 0);
        return 0;
      case BM_CLICK:
        Click(w);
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

  // Skips the repaint when nothing changes, so mouse moves inside a held button cost nothing.
  void SetPressed(Window* w, bool pressed) {
    if (pressed == pressed_) return;
    pressed_ = pressed;
    WindowSystem::Get().Invalidate(w, nullptr, true);
  }

  void Click(Window* w) {
    // An auto check box toggles through BM_SETCHECK and an auto radio button checks its group. A
    // plain check box or radio button is left for the parent to set.
    if (Kind(w) == BS_AUTOCHECKBOX) {
      ::SendMessage(w, BM_SETCHECK, check_ ? BST_UNCHECKED : BST_CHECKED, 0);
    } else if (Kind(w) == BS_AUTORADIOBUTTON) {
      CheckInGroup(w);
    }
    // The parent is told after the check has changed, so a handler that sends BM_GETCHECK sees the
    // new value.
    if (w->parent) {
      ::SendMessage(w->parent, WM_COMMAND, MAKEWPARAM(w->id, BN_CLICKED),
                    reinterpret_cast<LPARAM>(static_cast<HWND>(w)));
    }
  }

  // Checks this radio button and clears the others of its group (the run
  // of siblings from the last WS_GROUP up to the next).
  static void CheckInGroup(Window* w) {
    if (!w->parent) return;
    const std::vector<Window*>& siblings = w->parent->children;
    size_t at = 0;
    while (at < siblings.size() && siblings[at] != w) ++at;
    size_t first = at;
    while (first > 0 && !(siblings[first]->style & WS_GROUP)) --first;
    for (size_t i = first; i < siblings.size(); ++i) {
      Window* s = siblings[i];
      // The group ends before the next sibling with WS_GROUP. Only auto radio buttons of the same
      // class are changed. For siblings A(WS_GROUP) B C D(WS_GROUP), clicking C visits A, B and C
      // and stops at D.
      if (i > first && (s->style & WS_GROUP)) break;
      if (s->windowClass == w->windowClass && Kind(s) == BS_AUTORADIOBUTTON) {
        ::SendMessage(s, BM_SETCHECK, s == w ? BST_CHECKED : BST_UNCHECKED, 0);
      }
    }
  }

  void Paint(Window* w) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(w, &ps);
    RECT r{0, 0, w->Width(), w->Height()};
    HBRUSH brush = ParentColours(w, WM_CTLCOLORBTN, hdc);
    // The text colour is read after the parent's WM_CTLCOLORBTN answer has set it on the context.
    // A disabled button uses gray text instead.
    const COLORREF textColor = w->Enabled() ? GetTextColor(hdc) : theme::kGrayText;
    if (brush) FillRect(hdc, &r, brush);
    HFONT font = FontOf(w);
    if (IsCheckBox(w) || IsRadio(w)) {
      constexpr int kBox = 11;
      // The 11-pixel box is centred vertically: a button 21 pixels high gives top = (21 - 11) / 2
      // = 5.
      const int top = (r.bottom - kBox) / 2;
      RECT box{1, top, 1 + kBox, top + kBox};
      // A held box is shaded with the button face colour.
      FillSolid(hdc, box, pressed_ ? theme::kButtonFace : theme::kMenuBackground);
      if (IsRadio(w)) {
        HPEN pen = CreatePen(PS_SOLID, 1, theme::kButtonBorder);
        HGDIOBJ oldPen = SelectObject(hdc, pen);
        HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
        Ellipse(hdc, box.left, box.top, box.right, box.bottom);
        if (check_) {
          HBRUSH dot = CreateSolidBrush(theme::kText);
          SelectObject(hdc, dot);
          SelectObject(hdc, GetStockObject(NULL_PEN));
          // The dot is inset 3 pixels at the top and left and 2 at the right and bottom, so in the
          // 11-pixel box it spans 6 pixels each way.
          Ellipse(hdc, box.left + 3, box.top + 3, box.right - 2, box.bottom - 2);
          // The dot brush is deselected before it is deleted.
          SelectObject(hdc, oldBrush);
          DeleteObject(dot);
        }
        SelectObject(hdc, oldBrush);
        SelectObject(hdc, oldPen);
        DeleteObject(pen);
      } else {
        FrameSolid(hdc, box, theme::kButtonBorder);
        if (check_) {
          // Two strokes of each arm, one pixel apart, make the check mark two pixels thick.
          Line(hdc, box.left + 2, box.top + 5, box.left + 4, box.top + 8, theme::kText);
          Line(hdc, box.left + 4, box.top + 8, box.left + 9, box.top + 2, theme::kText);
          Line(hdc, box.left + 2, box.top + 6, box.left + 4, box.top + 9, theme::kText);
          Line(hdc, box.left + 4, box.top + 9, box.left + 9, box.top + 3, theme::kText);
        }
      }
      // The label starts 4 pixels right of the box and fills the rest of the button.
      RECT label{box.right + 4, 0, r.right, r.bottom};
      DrawLabel(hdc, w->text, label, DT_LEFT | DT_VCENTER | DT_SINGLELINE, font, textColor);
      if (WindowSystem::Get().Focus() == w) {
        // The focus frame wraps the text with 2 pixels on each side, clipped at the button's right
        // edge.
        RECT focus{label.left - 2, label.top + 1, std::min<LONG>(label.left + TextWidth(font, w->text) + 2, r.right), label.bottom - 1};
        DrawFocusRect(hdc, &focus);
      }
    } else {
      // A push button switches to highlight colours while held; a second, inner frame marks the
      // focus.
      FillSolid(hdc, r, pressed_ ? theme::kHighlight : theme::kButtonFace);
      FrameSolid(hdc, r, theme::kButtonBorder);
      if (WindowSystem::Get().Focus() == w) {
        RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        FrameSolid(hdc, inner, theme::kButtonBorder);
      }
      DrawLabel(hdc, w->text, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE, font,
                pressed_ ? theme::kHighlightText : textColor);
    }
    EndPaint(w, &ps);
  }

  // The pressed state and check value live in the behaviour; painting and BM_GETSTATE read them
  // from here.
  bool pressed_ = false;
  int check_ = BST_UNCHECKED;
};

}  // namespace

HFONT GetStockFontForControls() { return static_cast<HFONT>(GetStockObject(SYSTEM_FONT)); }

void RegisterStaticClass() {
  RegisterWindowClass(WindowClass{kStaticClass, [] { return std::make_unique<StaticBehaviour>(); },
                                  theme::kDialogBackground});
}

void RegisterButtonClass() {
  RegisterWindowClass(WindowClass{kButtonClass, [] { return std::make_unique<ButtonBehaviour>(); },
                                  theme::kDialogBackground});
}

void RegisterBuiltinClasses() {
  // The plain class is registered with no behaviour factory, only its background colour.
  RegisterWindowClass(WindowClass{kPlainClass, {}, theme::kDialogBackground});
  RegisterDialogClass();
  RegisterStaticClass();
  RegisterButtonClass();
  RegisterListViewClass();
  RegisterSoftKeyboardClass();
  RegisterShellClasses();
  RegisterCommandBarClass();
  RegisterMenuPopupClass();
}

}  // namespace qm
