// The window system's calls, over qm::WindowSystem.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/ui/window/builtin_classes.h"
#include "platform/ui/window/theme.h"
#include "platform/ui/window/window_system.h"

using qm::ToWindow;
using qm::Window;
using qm::WindowSystem;

namespace {

WindowSystem& Ws() { return WindowSystem::Get(); }

// A null class name becomes an empty view.
std::u16string_view ClassName(LPCWSTR name) {
  return name ? std::u16string_view(name) : std::u16string_view();
}

// At most maxCount - 1 characters are copied, then a terminator. The result is the count without
// the terminator; "hello" with maxCount 3 gives "he" and 2. A null buffer or a maxCount of zero or
// less writes nothing and gives 0.
int CopyText(const std::u16string& text, LPWSTR buffer, int maxCount) {
  if (!buffer || maxCount <= 0) return 0;
  int n = std::min<int>(static_cast<int>(text.size()), maxCount - 1);
  std::copy(text.begin(), text.begin() + n, buffer);
  buffer[n] = 0;
  return n;
}

}  // namespace

// A child needs a live parent and takes its control id from the menu argument. A top-level window
// instead gets the parent argument as its owner. Negative sizes become zero.
HWND CreateWindowEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                    int y, int width, int height, HWND parent, HMENU menu, HINSTANCE, LPVOID) {
  Window* p = ToWindow(parent);
  const bool child = (style & WS_CHILD) != 0;
  if (child && !p) return nullptr;
  int id = child ? static_cast<int>(reinterpret_cast<std::uintptr_t>(menu)) : 0;
  RECT rect{x, y, x + std::max(width, 0), y + std::max(height, 0)};
  return Ws().Create(exStyle, ClassName(className), windowName, style, rect, child ? p : nullptr,
                     child ? nullptr : p, id, qm::Band::kNormal);
}

BOOL DestroyWindow(HWND hwnd) {
  Window* w = ToWindow(hwnd);
  if (!w) return FALSE;
  Ws().Destroy(w);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return ToWindow(hwnd) ? TRUE : FALSE; }

// Every ancestor through parent is checked, so a grandchild counts and a window is not its own
// child. Owners are not followed.
BOOL IsChild(HWND parent, HWND hwnd) {
  Window* p = ToWindow(parent);
  Window* w = ToWindow(hwnd);
  if (!p || !w) return FALSE;
  for (Window* a = w->parent; a; a = a->parent) {
    if (a == p) return TRUE;
  }
  return FALSE;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = ToWindow(hwnd);
  return w ? Ws().Send(w, message, wParam, lParam) : 0;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Another thread may not look at the windows: its message is checked
  // when the window thread takes it.
  if (!Ws().OnWindowThread()) {
    // Off the window thread only a null handle is refused; any other handle is accepted here and
    // checked when the window thread takes it.
    if (hwnd == nullptr) return FALSE;
    Ws().PostFromOtherThread(hwnd, message, wParam, lParam);
    return TRUE;
  }
  Window* w = ToWindow(hwnd);
  if (!w) return FALSE;
  Ws().Post(w, message, wParam, lParam);
  return TRUE;
}

void PostQuitMessage(int exitCode) { Ws().PostQuit(exitCode); }

const MSG* GetCurrentMessage() { return Ws().CurrentMessage(); }

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = ToWindow(hwnd);
  if (!w) return 0;
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      // The client area is filled with the class background through the DC passed in wParam. The
      // brush is deleted again, and 1 reports the background as erased.
      RECT r{0, 0, w->Width(), w->Height()};
      HBRUSH brush = CreateSolidBrush(w->windowClass->background);
      FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
      DeleteObject(brush);
      return 1;
    }
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SETTEXT:
      w->text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : u"";
      // A control shows its text; a top-level window's text is its caption,
      // shown in the navigation bar only.
      if (w->parent) Ws().Invalidate(w, nullptr, true);
      // The navigation bar shows the active window's caption, so each navigation bar is repainted.
      if (w == Ws().Active()) {
        for (Window* t : Ws().TopLevels()) {
          if (t->windowClass->name == qm::kNavBarClass) Ws().Invalidate(t, nullptr, true);
        }
      }
      return TRUE;
    case WM_GETTEXT:
      return CopyText(w->text, reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_SETFONT:
      w->font = reinterpret_cast<HFONT>(wParam);
      // A nonzero lParam asks for the control to be redrawn with the new font.
      if (lParam) Ws().Invalidate(w, nullptr, true);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(w->font);
    case WM_SETICON: {
      // Any wParam other than ICON_BIG sets the small icon. The icon it replaces is returned.
      HICON& slot = wParam == ICON_BIG ? w->bigIcon : w->smallIcon;
      HICON previous = slot;
      slot = reinterpret_cast<HICON>(lParam);
      return reinterpret_cast<LRESULT>(previous);
    }
    case WM_MOUSEWHEEL: {
      // A child passes the wheel to its parent, so it reaches a top-level window.
      if (w->parent) return SendMessage(w->parent, message, wParam, lParam);
      // A window that does not scroll by the wheel takes it as Up and Down.
      const int delta = static_cast<SHORT>(HIWORD(wParam));
      // Example: a delta of -240 gives two presses of Down. A delta of 60 gives 60 / 120 = 0,
      // raised to one press of Up.
      const int notches = std::max(1, (delta < 0 ? -delta : delta) / WHEEL_DELTA);
      if (delta != 0) Ws().PressKeysNext(delta > 0 ? VK_UP : VK_DOWN, notches);
      return 0;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
      HDC hdc = reinterpret_cast<HDC>(wParam);
      SetTextColor(hdc, qm::theme::kText);
      SetBkColor(hdc, qm::theme::kDialogBackground);
      // Every control colour is black text on white. A stock brush is returned, which the caller
      // does not delete.
      return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    }
    default:
      return 0;
  }
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  Window* w = ToWindow(hwnd);
  if (!w) return FALSE;
  Ws().Invalidate(w, rect, erase != FALSE);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  Window* w = ToWindow(hwnd);
  if (!w) return FALSE;
  Ws().Validate(w, rect);
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
  Window* w = ToWindow(hwnd);
  if (!w) return FALSE;
  if (rect) *rect = w->damage;
  // The erase flag is ignored. The result is TRUE while damage is pending.
  return qm::Empty(w->damage) ? FALSE : TRUE;
}

// Painting happens in the paint pass, which runs before the next input is
// taken; a window is never painted from inside a handler.
BOOL UpdateWindow(HWND hwnd) { return ToWindow(hwnd) ? TRUE : FALSE; }

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
  Window* w = ToWindow(hwnd);
  if (!w || !paint) return nullptr;
  return Ws().BeginPaint(w, paint);
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  Window* w = ToWindow(hwnd);
  if (!w) {
    // Even without a window, the DC that BeginPaint put in paint is deleted.
    if (paint && paint->hdc) DeleteDC(paint->hdc);
    return FALSE;
  }
  Ws().EndPaint(w, paint);
  return TRUE;
}

HDC GetDC(HWND hwnd) {
  Window* w = ToWindow(hwnd);
  return w ? Ws().GetDC(w) : nullptr;
}

// The window argument is ignored; only the DC is deleted.
int ReleaseDC(HWND, HDC hdc) { return hdc && DeleteDC(hdc) ? 1 : 0; }

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  Window* w = ToWindow(hwnd);
  if (!w || !rect) return FALSE;
  *rect = RECT{0, 0, w->Width(), w->Height()};
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  Window* w = ToWindow(hwnd);
  if (!w || !rect) return FALSE;
  *rect = Ws().ScreenRect(w);
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  Window* w = ToWindow(hwnd);
  if (!w || !point) return FALSE;
  POINT o = Ws().ScreenOrigin(w);
  point->x += o.x;
  point->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  Window* w = ToWindow(hwnd);
  if (!w || !point) return FALSE;
  POINT o = Ws().ScreenOrigin(w);
  point->x -= o.x;
  point->y -= o.y;
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL) {
  Window* w = ToWindow(hwnd);
  if (!w) return FALSE;
  Ws().SetRect(w, RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)});
  return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND, int x, int y, int cx, int cy, UINT flags) {
  Window* w = ToWindow(hwnd);
  if (!w) return FALSE;
  RECT r = w->rect;
  // Offsetting by the difference moves the rectangle to x, y and keeps its size.
  if (!(flags & SWP_NOMOVE)) r = qm::Offset(r, x - r.left, y - r.top);
  if (!(flags & SWP_NOSIZE)) {
    r.right = r.left + std::max(cx, 0);
    r.bottom = r.top + std::max(cy, 0);
  }
  // The new rectangle is applied unless it is empty and the call keeps either the position or the
  // size.
  if (!qm::Empty(r) || !(flags & (SWP_NOMOVE | SWP_NOSIZE))) Ws().SetRect(w, r);
  if (flags & SWP_FRAMECHANGED) Ws().Invalidate(w, nullptr, true);
  if (flags & SWP_SHOWWINDOW) Ws().SetVisible(w, true);
  if (flags & SWP_HIDEWINDOW) Ws().SetVisible(w, false);
  return TRUE;
}

HWND WindowFromPoint(POINT point) { return Ws().HitTest(point); }

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = ToWindow(hwnd);
  if (!w) return FALSE;
  // The return value reports whether the window was disabled before this call.
  const BOOL wasDisabled = w->Enabled() ? FALSE : TRUE;
  const bool on = enable != FALSE;
  if (on == w->Enabled()) return wasDisabled;
  if (on) {
    w->style &= ~WS_DISABLED;
  } else {
    w->style |= WS_DISABLED;
    // Disabling a window moves the focus to its parent, or to none for a top-level window, and
    // drops the capture.
    if (Ws().Focus() == w) Ws().SetFocus(w->parent);
    if (Ws().Capture() == w) Ws().SetCapture(nullptr);
  }
  // WM_ENABLE is sent after the style is changed, so its handler already sees the new state.
  Ws().Send(w, WM_ENABLE, on ? TRUE : FALSE, 0);
  Ws().Invalidate(w, nullptr, true);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = ToWindow(hwnd);
  return (w && w->Enabled()) ? TRUE : FALSE;
}

BOOL ShowWindow(HWND hwnd, int command) {
  Window* w = ToWindow(hwnd);
  if (!w) return FALSE;
  const BOOL wasVisible = w->Visible() ? TRUE : FALSE;
  // Every command except SW_HIDE shows the window. A top-level window in the normal band is also
  // activated unless the command asks for no activation.
  const bool show = command != SW_HIDE;
  Ws().SetVisible(w, show);
  if (show && !w->parent && w->band == qm::Band::kNormal && command != SW_SHOWNA &&
      command != SW_SHOWNOACTIVATE) {
    Ws().Activate(w);
  }
  return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
  Window* w = ToWindow(hwnd);
  if (!w) return FALSE;
  // A window counts as visible only when it and all its ancestors are.
  for (Window* a = w; a; a = a->parent) {
    if (!a->Visible()) return FALSE;
  }
  return TRUE;
}

LONG GetWindowLong(HWND hwnd, int index) {
  Window* w = ToWindow(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    case GWL_ID: return w->id;
    case GWL_USERDATA: return w->userData;
    default: return 0;
  }
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  Window* w = ToWindow(hwnd);
  if (!w) return 0;
  // The old value is read through GetWindowLong, so an unknown index gives 0 and changes nothing.
  LONG previous = GetWindowLong(hwnd, index);
  switch (index) {
    case GWL_STYLE: {
      const DWORD visible = w->style & WS_VISIBLE;
      // The WS_VISIBLE bit is never written directly: a change to it goes through SetVisible.
      w->style = (static_cast<DWORD>(value) & ~WS_VISIBLE) | visible;
      if ((static_cast<DWORD>(value) & WS_VISIBLE) != visible) {
        Ws().SetVisible(w, (value & WS_VISIBLE) != 0);
      }
      Ws().Invalidate(w, nullptr, true);
      // The navigation bar reads a top-level window's WS_NONAVDONEBUTTON to decide whether to show
      // "ok", so each navigation bar is repainted.
      if (!w->parent) {
        for (Window* t : Ws().TopLevels()) {
          if (t->windowClass->name == qm::kNavBarClass) Ws().Invalidate(t, nullptr, true);
        }
      }
      break;
    }
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); break;
    case GWL_ID: w->id = value; break;
    case GWL_USERDATA: w->userData = value; break;
    default: return 0;
  }
  return previous;
}

BOOL SetWindowText(HWND hwnd, LPCWSTR text) {
  // A null text is set as an empty string.
  return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : u"")) ? TRUE
                                                                                     : FALSE;
}

int GetWindowText(HWND hwnd, LPWSTR buffer, int maxCount) {
  return static_cast<int>(
      SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

HWND GetParent(HWND hwnd) {
  Window* w = ToWindow(hwnd);
  if (!w) return nullptr;
  // A child gives its parent, and a top-level window its owner.
  return w->parent ? w->parent : w->owner;
}

HWND GetWindow(HWND hwnd, UINT relation) {
  Window* w = ToWindow(hwnd);
  if (!w) return nullptr;
  if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  if (relation == GW_OWNER) return w->owner;
  // Siblings are the parent's children, or the top-level windows when there is no parent.
  const std::vector<Window*>& siblings = w->parent ? w->parent->children : Ws().TopLevels();
  if (siblings.empty()) return nullptr;
  auto it = std::find(siblings.begin(), siblings.end(), w);
  switch (relation) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    // There is no next window after the last one, nor for a window missing from the list.
    case GW_HWNDNEXT: return (it == siblings.end() || it + 1 == siblings.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV: return (it == siblings.begin() || it == siblings.end()) ? nullptr : *(it - 1);
    default: return nullptr;
  }
}

HWND GetDlgItem(HWND dialog, int id) {
  Window* w = ToWindow(dialog);
  if (!w) return nullptr;
  // Only direct children are searched, and the first with the id is returned.
  for (Window* c : w->children) {
    if (c->id == id) return c;
  }
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  Window* w = ToWindow(hwnd);
  return w ? w->id : 0;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCWSTR text) {
  return SetWindowText(GetDlgItem(dialog, id), text);
}

UINT GetDlgItemText(HWND dialog, int id, LPWSTR buffer, int maxCount) {
  return static_cast<UINT>(GetWindowText(GetDlgItem(dialog, id), buffer, maxCount));
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND button = GetDlgItem(dialog, id);
  if (!button) return FALSE;
  SendMessage(button, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  return static_cast<UINT>(SendMessage(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0));
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
  Window* w = ToWindow(dialog);
  if (!w) return FALSE;
  // The loop runs over a copy, so a BM_SETCHECK handler that changes the children cannot upset the
  // iteration.
  for (Window* c : std::vector<Window*>(w->children)) {
    if (c->id >= first && c->id <= last) {
      SendMessage(c, BM_SETCHECK, c->id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    }
  }
  return TRUE;
}

HWND FindWindow(LPCWSTR className, LPCWSTR windowName) {
  const qm::WindowClass* cls = className ? qm::FindWindowClass(className) : nullptr;
  // A class name that is not registered matches nothing. A null class or name matches any window,
  // and the first match in top-level order is returned.
  if (className && !cls) return nullptr;
  for (Window* t : Ws().TopLevels()) {
    if (cls && t->windowClass != cls) continue;
    if (windowName && t->text != windowName) continue;
    return t;
  }
  return nullptr;
}

SHORT GetKeyState(int vk) {
  // -32768 sets only the high "down" bit; the low toggle bit is never set.
  return (vk >= 0 && Ws().KeyDown(static_cast<UINT>(vk))) ? static_cast<SHORT>(-32768) : 0;
}

BOOL SHDoneButton(HWND hwnd, DWORD state) {
  Window* w = ToWindow(hwnd);
  // Only top-level windows qualify, and only the states SHDB_SHOW and SHDB_HIDE.
  if (!w || w->parent || (state != SHDB_SHOW && state != SHDB_HIDE)) return FALSE;
  const LONG style = GetWindowLong(hwnd, GWL_STYLE);
  const LONG changed = state == SHDB_HIDE ? (style | static_cast<LONG>(WS_NONAVDONEBUTTON))
                                          : (style & ~static_cast<LONG>(WS_NONAVDONEBUTTON));
  // The style goes through SetWindowLong, so the navigation bar repaints and shows or hides "ok".
  if (changed != style) SetWindowLong(hwnd, GWL_STYLE, changed);
  return TRUE;
}

HWND SetFocus(HWND hwnd) {
  Window* previous = Ws().Focus();
  Window* w = hwnd ? ToWindow(hwnd) : nullptr;
  // A bad or disabled handle gives null and leaves the focus as it was. A null handle clears the
  // focus.
  if (hwnd && !w) return nullptr;
  if (w && !w->Enabled()) return nullptr;
  Ws().SetFocus(w);
  return previous;
}

HWND GetFocus() { return Ws().Focus(); }
HWND GetActiveWindow() { return Ws().Active(); }

HWND SetActiveWindow(HWND hwnd) {
  Window* previous = Ws().Active();
  Window* w = ToWindow(hwnd);
  // With a bad handle nothing changes, but the window active now is still returned.
  if (w) Ws().Activate(w);
  return previous;
}

HWND SetCapture(HWND hwnd) {
  Window* previous = Ws().Capture();
  Ws().SetCapture(ToWindow(hwnd));
  return previous;
}

BOOL ReleaseCapture() {
  Window* previous = Ws().Capture();
  Ws().SetCapture(nullptr);
  // The capture is cleared before WM_CAPTURECHANGED is sent to its old owner.
  if (previous) Ws().Send(previous, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() { return Ws().Capture(); }

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, void*) {
  Window* w = ToWindow(hwnd);
  if (!w) return 0;
  Ws().SetTimer(w, id, elapse);
  return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  Window* w = ToWindow(hwnd);
  return (w && Ws().KillTimer(w, id)) ? TRUE : FALSE;
}

DWORD GetTickCount() {
  // Time is counted from the first call, which returns 0. The DWORD wraps after about 49.7 days.
  static const std::int64_t start = Ws().NowMs();
  return static_cast<DWORD>(Ws().NowMs() - start);
}
