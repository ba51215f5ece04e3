// The list box control: a list of texts, one selected, with a scroll bar
// when they do not fit. Tapped, dragged through, stepped by the arrows,
// Page Up/Down, Home/End and a typed first letter, scrolled by the wheel
// and the bar. With LBS_COMBOBOX it is a combo box's drop-down list: it
// highlights without telling and tells its owner the item released on.
#include <algorithm>

#include "platform/ui/controls/common_controls.h"
#include "platform/ui/window/builtin_classes.h"
#include "platform/ui/controls/control_util.h"
#include "platform/ui/controls/list_model.h"
#include "platform/ui/window/paint_util.h"
#include "platform/ui/window/resource_types.h"
#include "platform/ui/controls/scroll_bar.h"
#include "platform/ui/window/theme.h"

namespace qm {

namespace {

constexpr int kItemPadding = 4;   // added to the font's line height
// Pixels between an item's left edge and its text.
constexpr int kTextIndent = 3;
constexpr int kWheelLines = 3;   // lines scrolled by one notch

// The ListModel holds the texts and the selection, and the scroll bar's position is the index of
// the first row in view. Layout recomputes the geometry from the window's size and font before
// each use of it.
class ListBoxBehaviour final : public WindowBehaviour {
 public:
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    Window* w = ToWindow(hwnd);
    // wParam is read as signed, so -1 comes out negative.
    const int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    // Messages that ListBoxItemMessage maps to an item message are answered on the model by
    // AnswerItemMessage, told whether LBS_SORT is set. The ones that change the items are followed
    // by a new layout and a repaint.
    if (const std::optional<ItemMessage> item = ListBoxItemMessage(message)) {
      const LRESULT result = AnswerItemMessage(model_, *item, wParam, lParam, (w->style & LBS_SORT) != 0);
      if (ChangesItems(*item)) Changed(w);
      return result;
    }
    switch (message) {
      case WM_ERASEBKGND:
        return 1;
      case WM_PAINT:
        Paint(w);
        return 0;
      case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
      case LB_RESETCONTENT:
        // Emptying the list also scrolls back to the top.
        model_.Clear();
        bar_.SetPosition(0);
        Changed(w);
        return LB_OKAY;
      case LB_SETCURSEL:
        // A negative index asks for no selection. When Select refuses, the answer is LB_ERR; an
        // emptied selection also answers LB_ERR, because the selection is then none.
        if (!model_.Select(index < 0 ? ListModel::kNone : index)) return LB_ERR;
        Reveal(w, model_.Selection());
        return model_.Selection() == ListModel::kNone ? LB_ERR : model_.Selection();
      case LB_SELECTSTRING: {
        // When no item matches, the answer is LB_ERR and the selection is left as it was.
        const int found = model_.FindPrefix(index, Text(lParam));
        if (found == ListModel::kNone) return LB_ERR;
        model_.Select(found);
        Reveal(w, found);
        return found;
      }
      case LB_GETTOPINDEX:
        // The layout comes first so that Top reflects the bar's range for the current size.
        Layout(w);
        return Top();
      case LB_SETTOPINDEX:
        if (!model_.Valid(index)) return LB_ERR;
        Layout(w);
        // The list is repainted only when SetPosition reports a change.
        if (bar_.SetPosition(index)) WindowSystem::Get().Invalidate(w, nullptr, true);
        return LB_OKAY;
      case LB_GETITEMRECT:
        if (!model_.Valid(index) || !lParam) return LB_ERR;
        Layout(w);
        *reinterpret_cast<RECT*>(lParam) = ItemRect(index);
        return LB_OKAY;
      case LB_GETITEMHEIGHT:
        return ItemHeight(w);
      case LB_ITEMFROMPOINT: {
        Layout(w);
        const int at = ItemAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        // The low word is the item and the high word is 1 when the point is on no item; the low
        // word is then 0.
        return at == ListModel::kNone ? MAKELPARAM(0, 1) : MAKELPARAM(at, 0);
      }
      case WM_KEYDOWN:
        return Key(w, static_cast<UINT>(wParam)) ? 0 : ::DefWindowProc(hwnd, message, wParam, lParam);
      case WM_CHAR:
        TypeAhead(w, static_cast<char16_t>(wParam));
        return 0;
      case WM_LBUTTONDOWN:
        Press(w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
      case WM_MOUSEMOVE:
        if (wParam & MK_LBUTTON) Drag(w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
      case WM_LBUTTONUP:
        Release(w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
      case WM_MOUSEWHEEL: {
        Layout(w);
        // The high word is read as signed, so turning the wheel away from the user gives positive
        // notches and scrolls up. Whole notches only count, so a delta under WHEEL_DELTA scrolls
        // nothing; a delta of 240 moves the top up 6 rows.
        const int notches = static_cast<SHORT>(HIWORD(wParam)) / WHEEL_DELTA;
        if (bar_.SetPosition(Top() - notches * kWheelLines)) {
          WindowSystem::Get().Invalidate(w, nullptr, true);
        }
        return 0;
      }
      case WM_SETFOCUS:
      case WM_KILLFOCUS:
        WindowSystem::Get().Invalidate(w, nullptr, true);
        // The focus notifications are sent only with LBS_NOTIFY.
        if (w->style & LBS_NOTIFY) NotifyParent(w, message == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
        return 0;
      default:
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    }
  }

 private:
  static std::u16string_view Text(LPARAM lParam) {
    return lParam ? std::u16string_view(reinterpret_cast<LPCWSTR>(lParam)) : std::u16string_view();
  }
  static bool ComboList(const Window* w) { return (w->style & LBS_COMBOBOX) != 0; }
  static int ItemHeight(const Window* w) { return LineHeight(FontOf(w)) + kItemPadding; }

  void Changed(Window* w) {
    Layout(w);
    WindowSystem::Get().Invalidate(w, nullptr, true);
  }

  // Works out the item area and the bar from the window's size and font.
  void Layout(const Window* w) {
    // page_ counts the rows that fit whole, at least 1. With a border, a height of 102 and a
    // 16-pixel line, the rows are 20 pixels high and the inner 100 pixels hold 5. The bar shows
    // only with WS_VSCROLL, and then when it is needed or LBS_DISABLENOSCROLL keeps it.
    const int frame = (w->style & WS_BORDER) ? 1 : 0;
    inner_ = RECT{frame, frame, w->Width() - frame, w->Height() - frame};
    itemHeight_ = ItemHeight(w);
    page_ = std::max(1, static_cast<int>(inner_.bottom - inner_.top) / itemHeight_);
    bar_.SetRange(model_.Count(), page_);
    const bool showBar = (w->style & WS_VSCROLL) && (bar_.Needed() || (w->style & LBS_DISABLENOSCROLL));
    items_ = inner_;
    if (showBar) {
      items_.right = inner_.right - ScrollBar::kThickness;
      bar_.SetRect(RECT{items_.right, inner_.top, inner_.right, inner_.bottom});
    } else {
      // A bar that is not shown gets an empty rectangle, so presses never land on it.
      bar_.SetRect(RECT{0, 0, 0, 0});
    }
  }

  RECT ItemRect(int index) const {
    const int top = items_.top + (index - Top()) * itemHeight_;
    return RECT{items_.left, top, items_.right, top + itemHeight_};
  }

  int ItemAt(POINT p) const {
    // Points outside the item area, on the bar for example, or below the last item give kNone.
    if (!PtInRect(&items_, p)) return ListModel::kNone;
    // With Top 3, rows 20 pixels high and a point 45 pixels below the top, the item is 3 + 2 = 5.
    const int at = Top() + (p.y - items_.top) / itemHeight_;
    return model_.Valid(at) ? at : ListModel::kNone;
  }

  // Scrolls so that the item is wholly in view.
  void Reveal(Window* w, int index) {
    // Scrolls only as far as needed: an item above the view becomes the top row, and one below the
    // view becomes the last full row. With a page of 5 at top 0, index 7 sets the position to 3.
    // Any index repaints, kNone included.
    Layout(w);
    if (index >= 0) {
      if (index < Top()) bar_.SetPosition(index);
      if (index >= Top() + page_) bar_.SetPosition(index - page_ + 1);
    }
    WindowSystem::Get().Invalidate(w, nullptr, true);
  }

  // A selection made by the user: shown, and told when LBS_NOTIFY asks.
  void Choose(Window* w, int index) {
    // kNone, which ItemAt can return, and other invalid indexes are ignored. A combo list sends no
    // LBN_SELCHANGE here; Release tells its owner instead.
    if (!model_.Valid(index)) return;
    const bool changed = model_.Selection() != index;
    model_.Select(index);
    Reveal(w, index);
    if (changed && (w->style & LBS_NOTIFY) && !ComboList(w)) NotifyParent(w, LBN_SELCHANGE);
  }

  bool Key(Window* w, UINT vk) {
    Layout(w);
    const int n = model_.Count();
    // With no items, the moving keys are taken and do nothing; other keys go to the default
    // procedure.
    if (n == 0) return vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT || vk == VK_HOME || vk == VK_END;
    const int at = model_.Selection();
    int to = at;
    switch (vk) {
      // With no selection, Up and Page Up go to the first item. A page step is one row less than
      // the page, but at least one, so one row stays in view: with a page of 5, Page Down from row
      // 2 goes to 6. Every result is clamped into 0 through n - 1.
      case VK_UP: to = at < 0 ? 0 : at - 1; break;
      case VK_DOWN: to = at + 1; break;
      case VK_PRIOR: to = at < 0 ? 0 : at - (page_ - 1 > 0 ? page_ - 1 : 1); break;
      case VK_NEXT: to = (at < 0 ? 0 : at) + (page_ - 1 > 0 ? page_ - 1 : 1); break;
      case VK_HOME: to = 0; break;
      case VK_END: to = n - 1; break;
      default: return false;
    }
    Choose(w, std::clamp(to, 0, n - 1));
    return true;
  }

  void TypeAhead(Window* w, char16_t ch) {
    // Control characters are ignored; a typed character is searched for as a one-letter prefix,
    // starting from the selection.
    if (ch < 0x20) return;
    const char16_t prefix[] = {ch, 0};
    const int found = model_.FindPrefix(model_.Selection(), prefix);
    if (found != ListModel::kNone) Choose(w, found);
  }

  void Press(Window* w, POINT p) {
    Layout(w);
    // A combo list does not take the focus, which stays with the box.
    if (!ComboList(w)) WindowSystem::Get().SetFocus(w);
    if (PtInRect(&bar_.Rect(), p)) {
      if (bar_.Press(p, 1)) WindowSystem::Get().Invalidate(w, nullptr, true);
      return;
    }
    // Set for any press not on the bar, even one below the last item, for which Choose does
    // nothing.
    pressedOnItem_ = true;
    Choose(w, ItemAt(p));
  }

  void Drag(Window* w, POINT p) {
    Layout(w);
    if (bar_.Dragging()) {
      if (bar_.Drag(p)) WindowSystem::Get().Invalidate(w, nullptr, true);
      return;
    }
    // A plain list follows only a drag that began in its items; a combo list follows any move with
    // the button down.
    if (!pressedOnItem_ && !ComboList(w)) return;
    // Dragging above or below the items scrolls on by one.
    if (p.y < items_.top) {
      // Each move above the items selects the row before the top, and Reveal scrolls it into view,
      // so the list scrolls one row for each move message.
      Choose(w, std::max(0, Top() - 1));
    } else if (p.y >= items_.bottom) {
      Choose(w, std::min(model_.Count() - 1, Top() + page_));
    } else {
      // x is clamped so that a pointer beside the items still picks the row at its height.
      p.x = std::clamp<LONG>(p.x, items_.left, items_.right - 1);
      Choose(w, ItemAt(p));
    }
  }

  void Release(Window* w, POINT p) {
    Layout(w);
    // Read before bar_.Release(), because a drag of the bar's thumb must not count as a choice.
    const bool wasDragging = bar_.Dragging();
    if (bar_.Pressed()) WindowSystem::Get().Invalidate(w, nullptr, true);  // no longer drawn pressed
    bar_.Release();
    const bool onItem = pressedOnItem_ && ItemAt(p) != ListModel::kNone;
    pressedOnItem_ = false;
    // The combo box is told only of a press in the items that was also released on an item. A
    // plain list has already sent its notifications from Choose.
    if (ComboList(w) && !wasDragging && onItem) NotifyParent(w, LBN_SELCHANGE);
  }

  void Paint(Window* w) {
    Layout(w);
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(w, &ps);
    const RECT all{0, 0, w->Width(), w->Height()};
    const bool enabled = EnabledWithAncestors(w);
    HBRUSH brush = ParentColours(w, WM_CTLCOLORLISTBOX, hdc);
    const COLORREF textColor = enabled ? GetTextColor(hdc) : theme::kGrayText;
    if (brush) FillRect(hdc, &all, brush);
    if (w->style & WS_BORDER) FrameSolid(hdc, all, enabled ? theme::kButtonBorder : theme::kGrayText);

    SaveDC(hdc);
    IntersectClipRect(hdc, items_.left, items_.top, items_.right, items_.bottom);
    HFONT font = FontOf(w);
    // One row past the full page is drawn, so a row only partly in view still shows; the clip
    // keeps it inside the items.
    const int last = std::min(model_.Count(), Top() + page_ + 1);
    for (int i = Top(); i < last; ++i) {
      const RECT r = ItemRect(i);
      COLORREF color = textColor;
      if (i == model_.Selection()) {
        // When disabled, the selected row is filled with the separator colour and its text stays
        // grey.
        FillSolid(hdc, r, enabled ? theme::kHighlight : theme::kSeparator);
        if (enabled) color = theme::kHighlightText;
      }
      RECT text{r.left + kTextIndent, r.top, r.right - 1, r.bottom};
      DrawLabel(hdc, model_.Text(i), text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS, font, color);
    }
    if (WindowSystem::Get().Focus() == w) {
      // The focus rectangle goes on the selection, or on the top row when nothing is selected, or
      // round the whole area when the list is empty; it is inset by one pixel.
      const int at = model_.Selection() == ListModel::kNone ? Top() : model_.Selection();
      RECT focus = model_.Count() > 0 ? ItemRect(at) : items_;
      focus = RECT{focus.left + 1, focus.top + 1, focus.right - 1, focus.bottom - 1};
      DrawFocusRect(hdc, &focus);
    }
    RestoreDC(hdc, -1);
    // The bar is painted after RestoreDC, so the items' clip does not cut it.
    bar_.Paint(hdc, enabled);
    EndPaint(w, &ps);
  }

  // The first line in view.
  int Top() const { return static_cast<int>(bar_.Position()); }

  ListModel model_;
  ScrollBar bar_{ScrollBar::Orientation::kVertical};
  // The client area less the border; Layout sets it.
  RECT inner_{};
  // The inner area less the bar, when the bar shows.
  RECT items_{};
  int itemHeight_ = 1;
  int page_ = 1;
  // Set by a press outside the bar and cleared on every release.
  bool pressedOnItem_ = false;
};

}  // namespace

void RegisterListBoxClass() {
  // Each list box window gets a new behaviour, with its own model and bar.
  RegisterWindowClass(WindowClass{kListBoxClass, [] { return std::make_unique<ListBoxBehaviour>(); },
                                  theme::kDialogBackground});
}

}  // namespace qm
