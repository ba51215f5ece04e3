// The dialog manager: the keys a dialog takes before its controls do, and
// the walk among its tab stops.
#include "platform/ui/window/dialog_keys.h"

#include <algorithm>

#include "platform/ui/window/paint_util.h"
#include "platform/ui/window/builtin_classes.h"
#include "platform/ui/window/resource_types.h"

namespace qm {

namespace {

bool IsAncestorOrSelf(const Window* ancestor, const Window* w) {
  // Walks up the parent chain, so a stop counts as holding the focus when the focus is on one of
  // its children.
  for (const Window* a = w; a; a = a->parent) {
    if (a == ancestor) return true;
  }
  return false;
}

// Tab stops in tab order: the visible, enabled WS_TABSTOP controls, and
// those of the visible pages (child dialogs) among them.
void CollectTabStops(Window* w, std::vector<Window*>& stops) {
  // Goes depth-first in child order. A page is not a stop itself, but its stops are spliced in at
  // its place, and a hidden or disabled page drops its whole subtree.
  for (Window* c : w->children) {
    if (!c->Visible() || !c->Enabled()) continue;
    if (IsDialogWindow(c)) {
      CollectTabStops(c, stops);
    } else if (c->style & WS_TABSTOP) {
      stops.push_back(c);
    }
  }
}

LRESULT DialogCode(Window* control) {
  // A null control reads as code 0, so every DLGC test on it fails.
  return control ? WindowSystem::Get().Send(control, WM_GETDLGCODE, 0, 0) : 0;
}

bool IsRadio(Window* w) { return (DialogCode(w) & DLGC_RADIOBUTTON) != 0; }

// A group of radio buttons is entered at its checked button.
Window* CheckedInGroup(Window* radio) {
  for (Window* r : RadioGroupOf(radio)) {
    if (WindowSystem::Get().Send(r, BM_GETCHECK, 0, 0) == BST_CHECKED) return r;
  }
  // When no button in the group is checked, the group is entered at the given button itself.
  return radio;
}

Window* FindTabControl(Window* w) {
  for (Window* c : w->children) {
    if (!c->Visible()) continue;
    // Returns the first visible tab control in the same depth-first order, looking inside pages
    // too.
    if (SameClassName(c, kTabControlClass)) return c;
    if (IsDialogWindow(c)) {
      if (Window* inner = FindTabControl(c)) return inner;
    }
  }
  return nullptr;
}

MainWindowQuery g_mainWindowQuery = nullptr;

bool IsMainWindow(const Window* dialog) {
  // Until SetMainWindowQuery is called, no window counts as the main window.
  const HWND main = g_mainWindowQuery ? g_mainWindowQuery() : nullptr;
  return main && main == static_cast<const HWND__*>(dialog);
}

}  // namespace

void SetMainWindowQuery(MainWindowQuery query) { g_mainWindowQuery = query; }

bool IsDialogWindow(const Window* w) { return w && w->windowClass->name == kDialogClass; }

bool SameClassName(const Window* w, std::u16string_view name) {
  return w && w->windowClass == FindWindowClass(name);
}

std::vector<Window*> RadioGroupOf(Window* radio) {
  std::vector<Window*> group;
  if (!radio->parent) return group;
  const std::vector<Window*>& siblings = radio->parent->children;
  auto at = std::find(siblings.begin(), siblings.end(), radio);
  if (at == siblings.end()) return group;
  size_t first = static_cast<size_t>(at - siblings.begin());
  while (first > 0 && !(siblings[first]->style & WS_GROUP)) --first;
  for (size_t i = first; i < siblings.size(); ++i) {
    Window* s = siblings[i];
    if (i > first && (s->style & WS_GROUP)) break;
    if (IsRadio(s)) group.push_back(s);
  }
  return group;
}

void FocusControl(Window* control) {
  WindowSystem& ws = WindowSystem::Get();
  ws.SetFocus(control);
  // Selects all only if the focus actually landed there, since SetFocus may leave it elsewhere.
  if (ws.Focus() == control && (DialogCode(control) & DLGC_HASSETSEL)) {
    ws.Send(control, EM_SETSEL, 0, -1);
  }
}

Window* FirstTabStop(Window* dialog) {
  std::vector<Window*> stops;
  CollectTabStops(dialog, stops);
  if (stops.empty()) return nullptr;
  return IsRadio(stops.front()) ? CheckedInGroup(stops.front()) : stops.front();
}

bool MoveDialogFocus(Window* dialog, bool backwards) {
  std::vector<Window*> stops;
  CollectTabStops(dialog, stops);
  if (stops.empty()) return false;
  Window* focus = WindowSystem::Get().Focus();
  // The stop that holds the focus: a radio button of its group, or the
  // control whose part (a combo box's edit) has it.
  auto holds = [&](Window* stop) {
    if (IsAncestorOrSelf(stop, focus)) return true;
    if (!focus || !IsRadio(stop) || !IsRadio(focus)) return false;
    const std::vector<Window*> group = RadioGroupOf(stop);
    return std::find(group.begin(), group.end(), focus) != group.end();
  };
  auto it = std::find_if(stops.begin(), stops.end(), holds);
  // With no stop holding the focus, Tab starts at the first stop and Shift+Tab at the last.
  size_t next = backwards ? stops.size() - 1 : 0;
  if (it != stops.end()) {
    const size_t at = static_cast<size_t>(it - stops.begin());
    // Wraps around: with 3 stops, going backwards from 0 gives (0 + 2) % 3 = 2.
    next = backwards ? (at + stops.size() - 1) % stops.size() : (at + 1) % stops.size();
  }
  Window* target = stops[next];
  FocusControl(IsRadio(target) ? CheckedInGroup(target) : target);
  return true;
}

bool TranslateDialogKey(Window* dialog, UINT vk) {
  if (vk != VK_TAB && vk != VK_RETURN && vk != VK_ESCAPE) return false;
  WindowSystem& ws = WindowSystem::Get();
  Window* focus = ws.Focus();
  // A focus in another top-level window counts as none, so the dialog handles the key by itself.
  if (focus && focus->TopLevel() != dialog) focus = nullptr;
  // The control is asked with the key itself, so it can want some keys and not others.
  const LRESULT code = focus ? ws.Send(focus, WM_GETDLGCODE, vk, 0) : 0;
  if (code & DLGC_WANTALLKEYS) return false;
  switch (vk) {
    case VK_TAB: {
      if (code & DLGC_WANTTAB) return false;
      if (ws.KeyDown(VK_CONTROL)) {
        Window* tabs = FindTabControl(dialog);
        // Without a tab control, Ctrl+Tab is left for the controls.
        if (!tabs) return false;
        ws.Send(tabs, WM_KEYDOWN, VK_TAB, 0);
        return true;
      }
      // wParam 1 asks WM_NEXTDLGCTL for the previous stop.
      return ws.Send(dialog, WM_NEXTDLGCTL, ws.KeyDown(VK_SHIFT) ? 1 : 0, 0) != 0;
    }
    case VK_RETURN: {
      // The main window has no buttons: a stray Enter must not end the program.
      if (IsMainWindow(dialog)) return false;
      // A focused push button is clicked directly, whatever the dialog's default.
      if (focus && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        ws.Send(focus, BM_CLICK, 0, 0);
        return true;
      }
      const LRESULT def = ws.Send(dialog, DM_GETDEFID, 0, 0);
      // When no default id is reported, Enter acts as IDOK; the notification carries that item's
      // handle.
      const int id = HIWORD(static_cast<std::uintptr_t>(def)) == DC_HASDEFID
                         ? LOWORD(static_cast<std::uintptr_t>(def))
                         : IDOK;
      ws.Post(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
              reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
      return true;
    }
    default:  // VK_ESCAPE
      if (IsMainWindow(dialog)) return false;
      ws.Post(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      return true;
  }
}

}  // namespace qm
