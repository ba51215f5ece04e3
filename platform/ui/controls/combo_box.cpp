// The combo box control: a box showing the chosen item (in an edit field
// for CBS_DROPDOWN, drawn by the box for CBS_DROPDOWNLIST) and a button
// that drops its list (combo_drop_down.h) over the page. Up and Down step
// through the items with the list closed; Alt+Down or F4 open it. Only the
// user's choices are told as CBN_SELCHANGE.
#include <algorithm>

#include "platform/ui/controls/common_controls.h"
#include "platform/ui/window/builtin_classes.h"
#include "platform/ui/controls/combo_drop_down.h"
#include "platform/ui/controls/control_util.h"
#include "platform/ui/controls/list_model.h"
#include "platform/ui/window/paint_util.h"
#include "platform/ui/window/resource_types.h"
#include "platform/ui/window/theme.h"

namespace qm {

namespace {

constexpr int kEditId = 1001;       // the edit field's id, as on the device
constexpr int kButtonWidth = 15;
constexpr int kBoxPadding = 8;      // closed height beyond the font's line
constexpr int kTextIndent = 3;

// A null lParam gives an empty view. Otherwise the view runs up to the string's terminating zero.
std::u16string_view Text(LPARAM lParam) {
  return lParam ? std::u16string_view(reinterpret_cast<LPCWSTR>(lParam)) : std::u16string_view();
}

// Owns the item list (model_), the edit child when the style has one, and the drop-down. The
// drop-down's handlers call back into Closed and Pick, so a choice made in the list is treated
// like a key choice.
class ComboBoxBehaviour final : public WindowBehaviour {
 public:

  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    Window* w = ToWindow(hwnd);
    // wParam is read as a signed index, so -1 passed as an index arrives as a negative number.
    const int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    WindowSystem& ws = WindowSystem::Get();
    if (const std::optional<ItemMessage> item = ComboBoxItemMessage(message)) {
      // Item messages are answered from model_ before the switch, sorted when CBS_SORT is set. The
      // box repaints only when the set of items changes.
      const LRESULT result = AnswerItemMessage(model_, *item, wParam, lParam, (w->style & CBS_SORT) != 0);
      if (ChangesItems(*item)) ws.Invalidate(w, nullptr, true);
      return result;
    }
    switch (message) {
      case WM_CREATE:
        Create(w);
        return 0;
      case WM_DESTROY:
        // Closing on destroy sends no CBN_CLOSEUP.
        Close(w, kQuietly);
        return 0;
      case WM_ERASEBKGND:
        return 1;
      case WM_PAINT:
        Paint(w);
        return 0;
      case WM_SETFONT:
        ::DefWindowProc(hwnd, message, wParam, lParam);
        // Default handling runs first, so the box holds the new font by the time the edit gets it
        // and Resize measures it.
        if (edit_) ws.Send(edit_, WM_SETFONT, wParam, lParam);
        Resize(w);
        return 0;
      case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
      case WM_ENABLE:
        // Disabling the box closes an open list and tells CBN_CLOSEUP.
        if (!wParam) Close(w, kTell);
        ws.Invalidate(w, nullptr, true);
        return 0;

      // The items.
      case CB_RESETCONTENT:
        model_.Clear();
        ShowSelection(w);
        return CB_OKAY;
      case CB_SETCURSEL:
        // A negative index clears the selection. Success returns the selected index, so clearing
        // reports CB_ERR.
        if (!model_.Select(index < 0 ? ListModel::kNone : index)) return CB_ERR;
        ShowSelection(w);
        return model_.Selection() == ListModel::kNone ? CB_ERR : model_.Selection();
      case CB_SELECTSTRING: {
        // The search starts from the index in wParam. The found item is selected and its index
        // returned.
        const int found = model_.FindPrefix(index, Text(lParam));
        if (found == ListModel::kNone) return CB_ERR;
        model_.Select(found);
        ShowSelection(w);
        return found;
      }
      // The list.
      case CB_SHOWDROPDOWN:
        if (wParam) {
          Open(w);
        } else {
          Close(w, kTell);
        }
        // TRUE is returned even when Open refuses to drop the list.
        return TRUE;
      case CB_GETDROPPEDSTATE:
        return dropDown_.IsOpen() ? TRUE : FALSE;
      case CB_GETDROPPEDCONTROLRECT:
        // The rectangle is worked out fresh from the current items, whether or not the list is
        // open.
        if (lParam) *reinterpret_cast<RECT*>(lParam) = ComboDropDown::Placement(w, model_.Count(), dropHeight_);
        return CB_OKAY;

      // The edit field.
      case CB_GETEDITSEL:
        return edit_ ? ws.Send(edit_, EM_GETSEL, wParam, lParam) : CB_ERR;
      case CB_SETEDITSEL:
        if (!edit_) return CB_ERR;
        // Both words are sign-extended through SHORT, so an lParam whose high word is 0xFFFF
        // passes an end of -1 to EM_SETSEL.
        ws.Send(edit_, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam)))),
                static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam))));
        return TRUE;
      case CB_LIMITTEXT:
        if (edit_) ws.Send(edit_, EM_LIMITTEXT, wParam, 0);
        return TRUE;
      case WM_SETTEXT:
        if (!edit_) return FALSE;
        return ws.Send(edit_, WM_SETTEXT, wParam, lParam);
      case WM_GETTEXT:
      case WM_GETTEXTLENGTH:
        if (edit_) return ws.Send(edit_, message, wParam, lParam);
        // Without an edit there is no text of its own, so w->text is refreshed from the selected
        // item (empty when there is none) before the default handling reads it.
        w->text = model_.Valid(model_.Selection()) ? model_.Text(model_.Selection()) : u"";
        return ::DefWindowProc(hwnd, message, wParam, lParam);
      case WM_CTLCOLOREDIT:
      case WM_CTLCOLORSTATIC:
      case WM_CTLCOLORLISTBOX:
        // The edit field is coloured by the box's parent.
        return w->parent ? ws.Send(w->parent, message, wParam, lParam)
                         : ::DefWindowProc(hwnd, message, wParam, lParam);

      // Focus: told once when it comes into the box and once when it leaves.
      case WM_SETFOCUS:
        if (edit_) {
          // With an edit, focus goes on to it, and FocusEntered is then reached through the edit's
          // EN_SETFOCUS in FromPart.
          ws.SetFocus(edit_);
        } else {
          FocusEntered(w);
        }
        return 0;
      case WM_KILLFOCUS:
        FocusLeft(w);
        return 0;
      case WM_COMMAND:
        // HIWORD(wParam) is the notification code and lParam is the part that sent it.
        FromPart(w, reinterpret_cast<HWND>(lParam), HIWORD(wParam));
        return 0;

      // Input.
      case WM_KEYDOWN:
        Key(w, static_cast<UINT>(wParam));
        return 0;
      case WM_CHAR:
        // With an edit, typed characters go to the edit, so type-ahead works only in the list
        // style.
        if (!edit_) TypeAhead(w, static_cast<char16_t>(wParam));
        return 0;
      case WM_LBUTTONDOWN:
        // A tap gives focus only if it is not already in the box or its edit. The list opens
        // either way.
        if (ws.Focus() != w && ws.Focus() != edit_) ws.SetFocus(w);
        Open(w);
        return 0;
      default:
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    }
  }

 private:
  bool HasEdit(const Window* w) const { return (w->style & 0x3) != CBS_DROPDOWNLIST; }

  void Create(Window* w) {
    // self_ is kept for the drop-down handlers, which are called without a window.
    self_ = w;
    // The template height is saved before Resize shrinks the box to one line, so it can still
    // limit how far the list drops.
    dropHeight_ = w->Height();
    if (HasEdit(w)) {
      edit_ = WindowSystem::Get().Create(0, kEditClass, u"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL,
                                         RECT{0, 0, 0, 0}, w, nullptr, kEditId, Band::kNormal);
    }
    Resize(w);
  }

  // The closed box is one line high; the template's height is how far the
  // list may drop.
  void Resize(Window* w) {
    // For a font line height of 13 the closed box is 21 pixels high. The edit fills the space from
    // x = 1 up to the button, inside the one-pixel frame.
    const int height = LineHeight(FontOf(w)) + kBoxPadding;
    WindowSystem& ws = WindowSystem::Get();
    if (w->Height() != height) ws.SetRect(w, RECT{w->rect.left, w->rect.top, w->rect.right, w->rect.top + height});
    if (edit_) ws.SetRect(edit_, RECT{1, 1, ButtonRect(w).left, w->Height() - 1});
  }

  RECT ButtonRect(const Window* w) const {
    // The button is 15 pixels wide, inside the frame at the right. For a 100 by 21 box it is {84,
    // 1, 99, 20}.
    return RECT{w->Width() - 1 - kButtonWidth, 1, w->Width() - 1, w->Height() - 1};
  }

  void Open(Window* w) {
    WindowSystem& ws = WindowSystem::Get();
    // Nothing happens while the list is already open, while the box or any ancestor is disabled,
    // or while another grab holds input.
    if (dropDown_.IsOpen() || !EnabledWithAncestors(w) || ws.Grab()) return;
    NotifyParent(w, CBN_DROPDOWN);
    // CBN_DROPDOWN goes out before the list is built, so the parent can still change the items.
    // The parent may also destroy the box, which is why Alive is checked.
    if (!ws.Alive(w) || !dropDown_.Open(w, model_, dropHeight_)) return;
    ws.Invalidate(w, nullptr, true);
  }

  enum Telling { kQuietly, kTell };
  // Used when the box itself closes the list. The drop-down's own handlers call Closed directly,
  // because the list is already gone by then.
  void Close(Window* w, Telling telling) {
    if (!dropDown_.IsOpen()) return;
    dropDown_.Close();
    Closed(w, telling);
  }

  void Closed(Window* w, Telling telling) {
    if (!WindowSystem::Get().Alive(w)) return;
    WindowSystem::Get().Invalidate(w, nullptr, true);
    if (telling == kTell) NotifyParent(w, CBN_CLOSEUP);
  }

  // A choice of the user: shown, its text selected, and told.
  void Pick(Window* w, int index) {
    // Invalid indices are ignored. A pick of the item already selected is still shown and its edit
    // text selected, but sends no CBN_SELCHANGE.
    if (!model_.Valid(index) || !WindowSystem::Get().Alive(w)) return;
    const bool changed = index != model_.Selection();
    model_.Select(index);
    ShowSelection(w);
    if (edit_) WindowSystem::Get().Send(edit_, EM_SETSEL, 0, -1);
    if (changed) NotifyParent(w, CBN_SELCHANGE);
  }

  void ShowSelection(Window* w) {
    if (edit_) {
      const std::u16string text = model_.Valid(model_.Selection()) ? model_.Text(model_.Selection()) : u"";
      WindowSystem::Get().Send(edit_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    WindowSystem::Get().Invalidate(w, nullptr, true);
  }

  // With the list closed, keys move the selection directly. For n = 10 and a selection of 8, Next
  // gives 12, which is clamped to 9. Prior from 2 gives -2, which is clamped to 0. With no
  // selection, Up picks item 0.
  void Key(Window* w, UINT vk) {
    WindowSystem& ws = WindowSystem::Get();
    const bool alt = ws.KeyDown(VK_MENU);
    if (vk == VK_F4 || (alt && (vk == VK_DOWN || vk == VK_UP))) {
      Open(w);
      return;
    }
    const int n = model_.Count();
    if (n == 0) return;
    const int at = model_.Selection();
    int to = at;
    switch (vk) {
      case VK_UP: to = at < 0 ? 0 : at - 1; break;
      case VK_DOWN: to = at + 1; break;
      case VK_PRIOR: to = at - 4; break;
      case VK_NEXT: to = at < 0 ? 4 : at + 4; break;
      case VK_HOME: to = 0; break;
      case VK_END: to = n - 1; break;
      default: return;
    }
    Pick(w, std::clamp(to, 0, n - 1));
  }

  void TypeAhead(Window* w, char16_t ch) {
    // Control characters below 0x20 are ignored. The one-character prefix is searched from the
    // current selection.
    if (ch < 0x20) return;
    const char16_t prefix[] = {ch, 0};
    const int found = model_.FindPrefix(model_.Selection(), prefix);
    if (found != ListModel::kNone) Pick(w, found);
  }

  bool Holds(const Window* w, const Window* focus) const { return focus && (focus == w || focus == edit_); }

  void FocusEntered(Window* w) {
    // WM_SETFOCUS and EN_SETFOCUS can both arrive for the same entry. The flag lets only the first
    // one notify.
    if (focusInside_) return;
    focusInside_ = true;
    if (edit_) WindowSystem::Get().Send(edit_, EM_SETSEL, 0, -1);
    WindowSystem::Get().Invalidate(w, nullptr, true);
    NotifyParent(w, CBN_SETFOCUS);
  }

  void FocusLeft(Window* w) {
    // Focus moving between the box and its own edit does not count as leaving.
    if (!focusInside_ || Holds(w, WindowSystem::Get().Focus())) return;
    focusInside_ = false;
    Close(w, kTell);
    WindowSystem::Get().Invalidate(w, nullptr, true);
    NotifyParent(w, CBN_KILLFOCUS);
  }

  // Notifications of the edit field and the list.
  void FromPart(Window* w, HWND from, UINT code) {
    if (edit_ && from == edit_) {
      switch (code) {
        case EN_SETFOCUS: FocusEntered(w); break;
        case EN_KILLFOCUS: FocusLeft(w); break;
        case EN_CHANGE: NotifyParent(w, CBN_EDITCHANGE); break;
        case EN_UPDATE: NotifyParent(w, CBN_EDITUPDATE); break;
        default: break;
      }
    } else if (from == dropDown_.List() && code == LBN_SELCHANGE) {
      // The list's selection change is only noted here. The drop-down decides on release whether
      // it closes with a choice.
      dropDown_.NoteChoice();
    }
  }

  void Paint(Window* w) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(w, &ps);
    const RECT all{0, 0, w->Width(), w->Height()};
    const bool enabled = EnabledWithAncestors(w);
    HBRUSH brush = ParentColours(w, WM_CTLCOLOREDIT, hdc);
    const COLORREF textColor = enabled ? GetTextColor(hdc) : theme::kGrayText;
    if (brush) FillRect(hdc, &all, brush);
    // The frame and the button's divider turn gray when the box or any ancestor is disabled.
    FrameSolid(hdc, all, enabled ? theme::kButtonBorder : theme::kGrayText);

    const RECT button = ButtonRect(w);
    const bool open = dropDown_.IsOpen();
    FillSolid(hdc, button, open ? theme::kHighlight : theme::kButtonFace);
    Line(hdc, button.left, button.top, button.left, button.bottom, enabled ? theme::kButtonBorder : theme::kGrayText);
    const COLORREF arrow = open ? theme::kHighlightText : (enabled ? theme::kText : theme::kGrayText);
    // The centre is nudged one pixel right and one up, and the arrow's point is set three pixels
    // below it.
    const int cx = (button.left + button.right) / 2 + 1;
    const int cy = (button.top + button.bottom) / 2 - 1;
    FillArrowHead(hdc, POINT{cx, cy + 3}, Pointing::kDown, 4, arrow);

    if (!edit_) {
      RECT text{2, 2, button.left - 1, w->Height() - 2};
      COLORREF color = textColor;
      // In the list style, a focused box shows its text as highlighted, as a selected item is.
      if (focusInside_ && enabled) {
        FillSolid(hdc, text, theme::kHighlight);
        color = theme::kHighlightText;
      }
      if (model_.Valid(model_.Selection())) {
        RECT label{text.left + kTextIndent - 1, text.top, text.right, text.bottom};
        DrawLabel(hdc, model_.Text(model_.Selection()), label,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS, FontOf(w), color);
      }
    }
    EndPaint(w, &ps);
  }

  ListModel model_;
  Window* self_ = nullptr;
  Window* edit_ = nullptr;
  int dropHeight_ = 0;  // the template's height: the box and its list
  bool focusInside_ = false;
  // A choice closes and tells first and then picks, so CBN_CLOSEUP comes before CBN_SELCHANGE. A
  // cancel closes without telling.
  ComboDropDown dropDown_{ComboDropDown::Handlers{
      [this](int index) {
        Closed(self_, kTell);
        Pick(self_, index);
      },
      [this] { Closed(self_, kTell); },
      [this] { Closed(self_, kQuietly); }}};
};

}  // namespace

// Each combo box window gets its own behaviour, with its own items and drop-down.
void RegisterComboBoxClass() {
  RegisterWindowClass(WindowClass{kComboBoxClass, [] { return std::make_unique<ComboBoxBehaviour>(); },
                                  theme::kDialogBackground});
}

}  // namespace qm
