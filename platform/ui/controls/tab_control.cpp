/*
 * Implements the tab control as a behaviour holding the labels and the selected index. No tab
 * rectangle is stored: TabRect adds up TabWidth for every earlier tab from kFirstTabLeft, so hit
 * tests, TCM_GETITEMRECT and painting all lay the row out afresh from the labels. Clicks and keys
 * go through Change, which asks and then tells the parent, while TCM_SETCURSEL and TCM_INSERTITEM
 * set selected_ without notifying. selected_ is -1 only while there are no tabs.
 */
#include "platform/ui/controls/tab_control.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/controls/common_controls.h"
#include "platform/ui/window/builtin_classes.h"
#include "platform/ui/window/paint_util.h"
#include "platform/ui/window/theme.h"
#include "platform/ui/window/window_system.h"

namespace qm {

namespace {

constexpr int kTabPadding = 8;   // each side of a label
constexpr int kFirstTabLeft = 2;
constexpr int kMinTabWidth = 40;
constexpr int kUnselectedDrop = 2;  // unselected tabs start this much lower

class TabControlBehaviour final : public WindowBehaviour {
 public:
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    Window* w = ToWindow(hwnd);
    // Read as a signed int, so a negative index stays negative and is rejected or clamped.
    const int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    switch (message) {
      case WM_ERASEBKGND:
        return 1;
      case WM_PAINT:
        Paint(w);
        return 0;
      case TCM_INSERTITEM: {
        const auto* item = reinterpret_cast<const TCITEM*>(lParam);
        if (!item) return -1;
        // A negative index inserts first and one past the end appends.
        const int at = std::clamp(index, 0, static_cast<int>(labels_.size()));
        labels_.insert(labels_.begin() + at,
                       (item->mask & TCIF_TEXT) && item->pszText ? std::u16string(item->pszText) : std::u16string());
        // The first tab inserted becomes selected; later, inserting at or before the selected tab
        // moves selected_ along so the same label stays selected: selected 1, insert at 0,
        // selected becomes 2.
        if (selected_ < 0) {
          selected_ = 0;
        } else if (selected_ >= at && labels_.size() > 1) {
          ++selected_;
        }
        WindowSystem::Get().Invalidate(w, nullptr, true);
        return at;
      }
      case TCM_DELETEALLITEMS:
        labels_.clear();
        selected_ = -1;
        WindowSystem::Get().Invalidate(w, nullptr, true);
        return TRUE;
      case TCM_GETITEMCOUNT:
        return static_cast<LRESULT>(labels_.size());
      case TCM_GETCURSEL:
        return selected_;
      case TCM_SETCURSEL: {
        const int previous = selected_;
        // An index out of range changes nothing and returns -1.
        if (index < 0 || index >= static_cast<int>(labels_.size())) return -1;
        selected_ = index;
        WindowSystem::Get().Invalidate(w, nullptr, true);
        return previous;
      }
      case TCM_GETITEMRECT:
        if (index < 0 || index >= static_cast<int>(labels_.size()) || !lParam) return FALSE;
        *reinterpret_cast<RECT*>(lParam) = TabRect(w, index);
        return TRUE;
      case WM_LBUTTONDOWN: {
        const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // Only a press inside a tab selects; the row's empty space past the last tab does nothing.
        for (int i = 0; i < static_cast<int>(labels_.size()); ++i) {
          const RECT r = TabRect(w, i);
          if (PtInRect(&r, p)) {
            Change(w, i);
            break;
          }
        }
        return 0;
      }
      case WM_KEYDOWN: {
        const int n = static_cast<int>(labels_.size());
        if (n == 0) return 0;
        const WindowSystem& ws = WindowSystem::Get();
        int step = 0;
        if (wParam == VK_TAB && ws.KeyDown(VK_CONTROL)) step = ws.KeyDown(VK_SHIFT) ? -1 : 1;
        if (wParam == VK_LEFT) step = -1;
        if (wParam == VK_RIGHT) step = 1;
        // Wraps both ways: with 3 tabs, stepping back from 0 gives ((0 - 1) % 3 + 3) % 3 = 2.
        if (step != 0) Change(w, ((selected_ + step) % n + n) % n);
        return 0;
      }
      default:
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    }
  }

 private:
  RECT TabRect(const Window* w, int index) const {
    int x = kFirstTabLeft;
    // Each call walks every earlier tab, and each tab spans the control's full height.
    for (int i = 0; i < index; ++i) x += TabWidth(i);
    return RECT{x, 0, x + TabWidth(index), w->Height()};
  }

  int TabWidth(int index) const {
    // Measured in the bold face of the selected tab, so no label moves.
    return std::max(kMinTabWidth, TextWidth(ShellFont(true), labels_[static_cast<size_t>(index)]) + 2 * kTabPadding);
  }

  // Asks the parent, then changes and tells it.
  void Change(Window* w, int to) {
    if (to == selected_) return;
    WindowSystem& ws = WindowSystem::Get();
    Window* parent = w->parent;
    NMHDR header{w, static_cast<UINT_PTR>(w->id), TCN_SELCHANGING};
    // A nonzero answer to TCN_SELCHANGING keeps the current tab.
    if (parent && ws.Send(parent, WM_NOTIFY, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&header))) return;
    // The parent's handler may have destroyed this control; nothing more is touched if so.
    if (!ws.Alive(w)) return;
    selected_ = to;
    ws.Invalidate(w, nullptr, true);
    header.code = TCN_SELCHANGE;
    // The same header is sent again with its code changed to TCN_SELCHANGE.
    if (parent) ws.Send(parent, WM_NOTIFY, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&header));
  }

  void Paint(Window* w) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(w, &ps);
    const RECT all{0, 0, w->Width(), w->Height()};
    FillSolid(hdc, all, theme::kMenuBar);
    // The edge of the area above, broken where the selected tab joins it.
    Line(hdc, 0, 0, all.right, 0, theme::kButtonBorder);
    for (int i = 0; i < static_cast<int>(labels_.size()); ++i) {
      RECT r = TabRect(w, i);
      const bool selected = i == selected_;
      // Unselected tabs start kUnselectedDrop lower and stop 2 pixels above the bottom; the
      // selected tab fills from the top, over the line drawn there, so that line looks broken
      // where it joins.
      if (!selected) r.top += kUnselectedDrop;
      r.bottom -= selected ? 1 : 2;
      FillSolid(hdc, RECT{r.left, selected ? 0 : r.top, r.right, r.bottom}, selected ? theme::kDialogBackground : theme::kButtonFace);
      Line(hdc, r.left, selected ? 0 : r.top, r.left, r.bottom, theme::kButtonBorder);
      Line(hdc, r.right - 1, selected ? 0 : r.top, r.right - 1, r.bottom, theme::kButtonBorder);
      Line(hdc, r.left, r.bottom - 1, r.right, r.bottom - 1, theme::kButtonBorder);
      if (!selected) Line(hdc, r.left, r.top, r.right, r.top, theme::kButtonBorder);
      DrawLabel(hdc, labels_[static_cast<size_t>(i)], RECT{r.left, selected ? 0 : r.top, r.right, r.bottom},
                DT_CENTER | DT_VCENTER | DT_SINGLELINE, ShellFont(selected), theme::kText);
    }
    EndPaint(w, &ps);
  }

  std::vector<std::u16string> labels_;
  int selected_ = -1;
};

}  // namespace

void RegisterTabControlClass() {
  RegisterWindowClass(WindowClass{WC_TABCONTROL, [] { return std::make_unique<TabControlBehaviour>(); },
                                  theme::kMenuBar});
}

}  // namespace qm
