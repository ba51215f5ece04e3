// The edit control: one line of text with a caret and a selection, typed
// into, moved through by keys and selected by Shift or by dragging; cut,
// copied and pasted through the clipboard (WM_CUT, WM_COPY, WM_PASTE,
// WM_CLEAR and their keys), all selected by Ctrl+A.
// EM_SETREADONLY stops typing; the program's own changes (WM_SETTEXT) are
// not told to the parent as a change.
#include <algorithm>

#include "platform/ui/controls/common_controls.h"
#include "platform/ui/window/builtin_classes.h"
#include "platform/ui/window/clipboard.h"
#include "platform/ui/controls/control_util.h"
#include "platform/ui/window/dialog_keys.h"
#include "platform/ui/window/paint_util.h"
#include "platform/ui/window/resource_types.h"
#include "platform/ui/window/theme.h"

namespace qm {

namespace {

constexpr int kPadding = 2;          // between the edge (or frame) and the text
constexpr int kDefaultLimit = 30000;  // characters, as the device's edit

// Only spaces and tabs split words, so punctuation counts as part of a word and Ctrl+Left/Right
// stop only at blanks.
bool IsWordCharacter(char16_t ch) { return ch != u' ' && ch != u'\t'; }

// The class's factory makes a new behaviour for each window; it keeps the caret, anchor, scroll
// and limit, while the text itself lives in the window's text field.
class EditBehaviour final : public WindowBehaviour {
 public:
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    Window* w = ToWindow(hwnd);
    switch (message) {
      case WM_ERASEBKGND:
        // Nothing is erased here because Paint fills the whole window itself.
        return 1;
      case WM_PAINT:
        Paint(w);
        return 0;
      case WM_GETDLGCODE:
        // Asks the dialog to pass typed characters and arrow keys to the edit, and marks it as
        // answering EM_SETSEL.
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      case WM_SETTEXT: {
        // The default procedure stores the new text. Caret, anchor and scroll go back to the
        // start, and Changed is not called, so the parent gets no EN_CHANGE.
        const LRESULT r = ::DefWindowProc(hwnd, message, wParam, lParam);
        anchor_ = caret_ = 0;
        scroll_ = 0;
        return r;
      }
      case WM_CHAR:
        Type(w, static_cast<char16_t>(wParam));
        return 0;
      case WM_KEYDOWN:
        // Keys that KeyDown does not take, F-keys and Escape for example, go on to the default
        // procedure.
        return KeyDown(w, static_cast<UINT>(wParam)) ? 0 : ::DefWindowProc(hwnd, message, wParam, lParam);
      case WM_LBUTTONDOWN:
        Press(w, GET_X_LPARAM(lParam), (wParam & MK_SHIFT) != 0);
        return 0;
      case WM_MOUSEMOVE:
        // The caret follows the pointer only while a press in the text is being followed and the
        // button is still down. The anchor stays where the press left it, so the selection grows
        // or shrinks.
        if (dragging_ && (wParam & MK_LBUTTON)) {
          caret_ = IndexAt(w, GET_X_LPARAM(lParam));
          Moved(w);
        }
        return 0;
      case WM_LBUTTONUP:
        dragging_ = false;
        return 0;
      case WM_SETFOCUS:
        WindowSystem::Get().Invalidate(w, nullptr, true);
        NotifyParent(w, EN_SETFOCUS);
        return 0;
      case WM_KILLFOCUS:
        // Losing the focus ends a drag, so a later move with the button down does not extend the
        // selection.
        dragging_ = false;
        WindowSystem::Get().Invalidate(w, nullptr, true);
        NotifyParent(w, EN_KILLFOCUS);
        return 0;
      case EM_GETSEL: {
        // Start and end come out ordered whichever end the caret is at. Each pointer is filled
        // only when given; the return value packs both into 16-bit halves.
        const auto start = static_cast<DWORD>(SelectionStart());
        const auto end = static_cast<DWORD>(SelectionEnd());
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = start;
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = end;
        return MAKELPARAM(static_cast<int>(start), static_cast<int>(end));
      }
      case EM_SETSEL:
        // wParam is read as signed, so -1 reaches SetSelection as a negative start.
        SetSelection(w, static_cast<int>(static_cast<std::intptr_t>(wParam)),
                     static_cast<int>(lParam));
        return 0;
      case EM_REPLACESEL:
        // A null text deletes the selection.
        ReplaceSelection(w, lParam ? reinterpret_cast<LPCWSTR>(lParam) : u"");
        return 0;
      case EM_SETREADONLY:
        // The window is repainted because the colours and the caret both depend on the read-only
        // style.
        if (wParam) {
          w->style |= ES_READONLY;
        } else {
          w->style &= ~ES_READONLY;
        }
        WindowSystem::Get().Invalidate(w, nullptr, true);
        return TRUE;
      case EM_LIMITTEXT:
        // A limit of 0 means the largest, 0x7FFFFFFE characters, and larger requests are cut to
        // that. Text already longer than a new limit is kept; only later insertions are cut.
        limit_ = wParam ? static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFE)) : 0x7FFFFFFE;
        return 0;
      case EM_GETLIMITTEXT:
        return limit_;
      case WM_COPY:
        Copy(w);
        return 0;
      case WM_CUT:
        // Cut deletes only when Copy put something on the clipboard, so an empty selection leaves
        // both the text and the clipboard as they were.
        if (!ReadOnly(w) && Copy(w)) ReplaceSelection(w, u"");
        return 0;
      case WM_CLEAR:
        if (!ReadOnly(w) && anchor_ != caret_) ReplaceSelection(w, u"");
        return 0;
      case WM_PASTE:
        Paste(w);
        return 0;
      default:
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    }
  }

 private:
  int Length(const Window* w) const { return static_cast<int>(w->text.size()); }
  int SelectionStart() const { return std::min(anchor_, caret_); }
  int SelectionEnd() const { return std::max(anchor_, caret_); }
  bool ReadOnly(const Window* w) const { return (w->style & ES_READONLY) != 0; }
  bool InComboBox(const Window* w) const { return SameClassName(w->parent, kComboBoxClass); }

  // A negative start collapses the selection at the caret. Otherwise the anchor is the start,
  // capped at the length, and the caret is the end, or the length when the end is negative or past
  // it. With "hello", (1, -1) selects "ello" with the caret at 5, and (3, 1) leaves the caret
  // before the anchor.
  void SetSelection(Window* w, int start, int end) {
    const int length = Length(w);
    if (start < 0) {
      anchor_ = caret_;  // -1: no selection, the caret stays
    } else {
      anchor_ = std::min(start, length);
      caret_ = (end < 0 || end > length) ? length : end;
    }
    Moved(w);
  }

  void ReplaceSelection(Window* w, std::u16string_view text) {
    // room is what the limit leaves once the selection is gone. With a limit of 10 and an
    // 8-character text with 2 selected, room is 10 - 6 = 4, so pasting "abcdef" keeps "abcd". The
    // caret ends after the inserted text with nothing selected.
    const int start = SelectionStart();
    const int removed = SelectionEnd() - start;
    const int room = std::max(0, limit_ - (Length(w) - removed));
    const std::u16string_view kept = text.substr(0, std::min<size_t>(text.size(), static_cast<size_t>(room)));
    w->text.replace(static_cast<size_t>(start), static_cast<size_t>(removed), kept);
    anchor_ = caret_ = start + static_cast<int>(kept.size());
    Changed(w);
  }

  // The selection to the clipboard; false when nothing is selected (the
  // clipboard keeps what it held).
  bool Copy(const Window* w) const {
    if (anchor_ == caret_) return false;
    const int start = SelectionStart();
    SetClipboardText(std::u16string_view(w->text).substr(static_cast<size_t>(start),
                                                          static_cast<size_t>(SelectionEnd() - start)));
    return true;
  }

  // The clipboard's text over the selection: its first line, as much as
  // the limit leaves room for.
  void Paste(Window* w) {
    if (ReadOnly(w)) return;
    std::u16string text = GetClipboardText();
    // find_first_of gives npos when there is no line break, and substr(0, npos) keeps the whole
    // text.
    text = text.substr(0, text.find_first_of(u"\r\n"));
    for (char16_t& ch : text) {
      if (ch < 0x20 || ch == 0x7F) ch = u' ';  // a tab, say: a line shows no controls
    }
    // The paste returns only when there is nothing to insert and nothing to replace; an empty
    // clipboard over a selection deletes the selection.
    if (text.empty() && anchor_ == caret_) return;
    ReplaceSelection(w, text);
  }

  void Type(Window* w, char16_t ch) {
    if (ReadOnly(w)) return;
    // Backspace arrives as character 8. With no selection, the character before the caret is
    // selected and then deleted; at position 0 nothing happens.
    if (ch == VK_BACK) {
      if (anchor_ == caret_) {
        if (caret_ == 0) return;
        anchor_ = caret_ - 1;
      }
      ReplaceSelection(w, u"");
      return;
    }
    if (ch < 0x20 || ch == 0x7F) return;  // Enter, Escape, Tab and other controls
    const char16_t typed[] = {ch, 0};
    ReplaceSelection(w, typed);
  }

  bool KeyDown(Window* w, UINT vk) {
    const WindowSystem& ws = WindowSystem::Get();
    const bool shift = ws.KeyDown(VK_SHIFT);
    const bool ctrl = ws.KeyDown(VK_CONTROL);
    const int length = Length(w);
    // A combo box's keys: its list opens and steps by them.
    if (InComboBox(w) && (vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT || vk == VK_F4)) {
      WindowSystem::Get().Send(w->parent, WM_KEYDOWN, vk, 0);
      return true;
    }
    // Ctrl+C, X and V go through Handle as the clipboard messages do, so the read-only checks in
    // WM_CUT and WM_PASTE apply.
    if (ctrl && !shift && (vk == 'A' || vk == 'C' || vk == 'X' || vk == 'V')) {
      if (vk == 'A') {
        anchor_ = 0;
        caret_ = length;
        Moved(w);
      } else {
        Handle(w, vk == 'C' ? WM_COPY : vk == 'X' ? WM_CUT : WM_PASTE, 0, 0);
      }
      return true;
    }
    // Exactly one of Ctrl and Shift must be down: Ctrl+Insert copies and Shift+Insert pastes. With
    // both down the key falls to the switch, which returns false for VK_INSERT.
    if (vk == VK_INSERT && (ctrl != shift)) {
      Handle(w, ctrl ? WM_COPY : WM_PASTE, 0, 0);
      return true;
    }
    // Shift+Delete cuts. Plain Delete, and Delete with Ctrl, go on to the VK_DELETE case below.
    if (vk == VK_DELETE && shift && !ctrl) {
      Handle(w, WM_CUT, 0, 0);
      return true;
    }
    switch (vk) {
      case VK_LEFT:
        // Left without Shift on a selection moves the caret to the selection's start instead of
        // one character. Otherwise the caret moves one character, or to a word start with Ctrl.
        if (!shift && anchor_ != caret_) {
          caret_ = SelectionStart();
        } else {
          caret_ = ctrl ? WordStartBefore(w, caret_) : std::max(0, caret_ - 1);
        }
        break;
      case VK_RIGHT:
        if (!shift && anchor_ != caret_) {
          caret_ = SelectionEnd();
        } else {
          caret_ = ctrl ? WordStartAfter(w, caret_) : std::min(length, caret_ + 1);
        }
        break;
      case VK_HOME:
        caret_ = 0;
        break;
      case VK_END:
        caret_ = length;
        break;
      // With no selection, Delete selects the character after the caret and deletes it; at the end
      // it does nothing. True is returned in every case, so the default procedure never sees
      // Delete.
      case VK_DELETE:
        if (ReadOnly(w)) return true;
        if (anchor_ == caret_) {
          if (caret_ == length) return true;
          anchor_ = caret_ + 1;
        }
        ReplaceSelection(w, u"");
        return true;
      default:
        return false;
    }
    // Without Shift the anchor follows the caret and the selection disappears; with Shift the
    // anchor stays and the selection stretches from it.
    if (!shift) anchor_ = caret_;
    Moved(w);
    return true;
  }

  // Skips the blanks before at, then the word's characters. In "ab  cd" with at 4 (before 'c'),
  // the first loop stops at 2 and the second at 0.
  int WordStartBefore(const Window* w, int at) const {
    const std::u16string& t = w->text;
    while (at > 0 && !IsWordCharacter(t[static_cast<size_t>(at - 1)])) --at;
    while (at > 0 && IsWordCharacter(t[static_cast<size_t>(at - 1)])) --at;
    return at;
  }
  // Skips the rest of the current word, then the blanks after it. In "ab  cd" from 0, the first
  // loop stops at 2 and the second at 4, the start of "cd".
  int WordStartAfter(const Window* w, int at) const {
    const std::u16string& t = w->text;
    const int n = Length(w);
    while (at < n && IsWordCharacter(t[static_cast<size_t>(at)])) ++at;
    while (at < n && !IsWordCharacter(t[static_cast<size_t>(at)])) ++at;
    return at;
  }

  // The focus is taken before anything else. A read-only edit in a combo box opens the list
  // instead of placing the caret. Otherwise the caret goes to the nearest character boundary;
  // Shift keeps the old anchor to extend the selection, and a drag begins.
  void Press(Window* w, int x, bool shift) {
    WindowSystem& ws = WindowSystem::Get();
    const bool hadFocus = ws.Focus() == w;
    if (!hadFocus) ws.SetFocus(w);
    // A combo box whose text cannot be typed opens its list instead.
    if (ReadOnly(w) && InComboBox(w)) {
      ws.Send(w->parent, CB_SHOWDROPDOWN, TRUE, 0);
      return;
    }
    caret_ = IndexAt(w, x);
    if (!shift) anchor_ = caret_;
    dragging_ = true;
    Moved(w);
  }

  RECT TextArea(const Window* w) const {
    // A border takes one pixel on every side, and kPadding is added only at the left and right;
    // Paint centres the text vertically.
    const int frame = (w->style & WS_BORDER) ? 1 : 0;
    return RECT{frame + kPadding, frame, w->Width() - frame - kPadding, w->Height() - frame};
  }

  int IndexAt(const Window* w, int x) const {
    // x is turned into a text offset by adding the scroll, and the nearest boundary wins; on a tie
    // the earlier one is kept. With edges {0, 6, 12} and an offset of 8, the distances are 8, 2
    // and 4, giving index 1.
    const std::vector<int> edges = CharacterEdges(FontOf(w), w->text);
    const int at = x - TextArea(w).left + scroll_;
    int best = 0;
    for (size_t i = 0; i < edges.size(); ++i) {
      if (std::abs(edges[i] - at) < std::abs(edges[static_cast<size_t>(best)] - at)) best = static_cast<int>(i);
    }
    return best;
  }

  // Scrolls so that the caret is inside the text area.
  void KeepCaretVisible(const Window* w) {
    const std::vector<int> edges = CharacterEdges(FontOf(w), w->text);
    const RECT area = TextArea(w);
    const int width = std::max<int>(1, area.right - area.left - 1);
    const int x = edges[static_cast<size_t>(caret_)];
    if (x - scroll_ < 0) scroll_ = x;
    if (x - scroll_ > width) scroll_ = x - width;
    scroll_ = std::clamp(scroll_, 0, std::max(0, edges.back() - width));
  }

  // Called after every caret or selection change: it recomputes the scroll before the repaint,
  // because Paint draws with scroll_.
  void Moved(Window* w) {
    KeepCaretVisible(w);
    WindowSystem::Get().Invalidate(w, nullptr, true);
  }

  // Called only for edits of the text. EN_UPDATE goes before EN_CHANGE, and both follow the
  // repaint request, not the painting itself.
  void Changed(Window* w) {
    Moved(w);
    NotifyParent(w, EN_UPDATE);
    NotifyParent(w, EN_CHANGE);
  }

  void Paint(Window* w) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(w, &ps);
    const RECT all{0, 0, w->Width(), w->Height()};
    const bool enabled = EnabledWithAncestors(w);
    // A text that cannot be typed is coloured as a static text.
    HBRUSH brush = ParentColours(w, ReadOnly(w) || !enabled ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, hdc);
    // The text colour is the one the parent set on the context in its WM_CTLCOLOR answer, or grey
    // when disabled.
    const COLORREF textColor = enabled ? GetTextColor(hdc) : theme::kGrayText;
    // With a null brush the background is not painted.
    if (brush) FillRect(hdc, &all, brush);
    if (w->style & WS_BORDER) FrameSolid(hdc, all, enabled ? theme::kButtonBorder : theme::kGrayText);

    const RECT area = TextArea(w);
    HFONT font = FontOf(w);
    const std::vector<int> edges = CharacterEdges(font, w->text);
    const int lineHeight = LineHeight(font);
    const int top = area.top + (area.bottom - area.top - lineHeight) / 2;
    // x0 is where the first character lands, scroll_ pixels left of the area.
    const int x0 = area.left - scroll_;
    const bool focused = WindowSystem::Get().Focus() == w;
    // The selection shows only when it is not empty and the edit has the focus, or when
    // ES_NOHIDESEL keeps it visible without the focus.
    const bool showSelection = (focused || (w->style & ES_NOHIDESEL)) && anchor_ != caret_;

    SaveDC(hdc);
    // The clip reaches one pixel past the area on each side, so a caret line at either edge is
    // still drawn.
    IntersectClipRect(hdc, area.left - 1, area.top, area.right + 1, area.bottom);
    HGDIOBJ oldFont = SelectObject(hdc, font);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, textColor);
    ExtTextOut(hdc, x0, top, 0, nullptr, w->text.c_str(), static_cast<UINT>(w->text.size()), nullptr);
    // The whole text is drawn first. The band is then filled and the selected characters redrawn
    // over it in the highlight text colour, starting at edges[s], where they already stood.
    if (showSelection) {
      const int s = SelectionStart();
      const int e = SelectionEnd();
      RECT band{x0 + edges[static_cast<size_t>(s)], top, x0 + edges[static_cast<size_t>(e)], top + lineHeight};
      FillSolid(hdc, band, enabled ? theme::kHighlight : theme::kGrayText);
      SetTextColor(hdc, theme::kHighlightText);
      ExtTextOut(hdc, band.left, top, 0, nullptr, w->text.c_str() + s, static_cast<UINT>(e - s), nullptr);
    }
    // The caret is a plain vertical line one text line high, drawn only when the edit has the
    // focus and is editable; it does not blink.
    if (focused && !ReadOnly(w)) {
      const int x = x0 + edges[static_cast<size_t>(caret_)];
      Line(hdc, x, top, x, top + lineHeight, textColor);
    }
    SelectObject(hdc, oldFont);
    // The font is put back first, then RestoreDC undoes the clip and the modes saved by SaveDC.
    RestoreDC(hdc, -1);
    EndPaint(w, &ps);
  }

  // anchor_ and caret_ both stay between 0 and the text's length, because Paint and
  // KeepCaretVisible index the edges by them.
  int anchor_ = 0;  // where the selection started; the caret is its other end
  int caret_ = 0;
  // Set only by KeepCaretVisible and reset by WM_SETTEXT.
  int scroll_ = 0;  // pixels of text scrolled off the left
  int limit_ = kDefaultLimit;
  // Set by a press in the text; cleared when the button is released or the focus is lost.
  bool dragging_ = false;
};

}  // namespace

void RegisterEditClass() {
  // Each window of the edit class gets a new EditBehaviour, with the dialog background as the
  // class background.
  RegisterWindowClass(WindowClass{kEditClass, [] { return std::make_unique<EditBehaviour>(); },
                                  theme::kDialogBackground});
}

}  // namespace qm
