/*
 * Helpers shared by the controls: choosing a control's font, asking the parent for its colours,
 * testing enablement up the parent chain, and sending WM_COMMAND notifications. CharacterEdges
 * gives the pixel boundaries between characters, which the edit control uses to place the caret,
 * draw the selection and scroll. The case-blind comparisons support sorted lists and prefix
 * searches.
 */
#include "platform/ui/controls/control_util.h"

#include <algorithm>

#include "platform/base/cstring.h"
#include "platform/ui/window/builtin_classes.h"

namespace qm {

HFONT FontOf(const Window* w) { return w->font ? w->font : GetStockFontForControls(); }

HBRUSH ParentColours(Window* w, UINT message, HDC hdc) {
  // Without a parent, the window answers its own colour message; wParam carries the context and
  // lParam the control's handle.
  Window* parent = w->parent ? w->parent : w;
  return reinterpret_cast<HBRUSH>(WindowSystem::Get().Send(
      parent, message, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(static_cast<HWND>(w))));
}

bool EnabledWithAncestors(const Window* w) {
  for (const Window* a = w; a; a = a->parent) {
    if (!a->Enabled()) return false;
  }
  return true;
}

void NotifyParent(Window* w, UINT code) {
  // A child notifies its parent, and a pop-up without a parent notifies its owner; with neither,
  // nothing is sent.
  Window* to = w->parent ? w->parent : w->owner;
  if (!to) return;
  WindowSystem::Get().Send(to, WM_COMMAND, MAKEWPARAM(w->id, static_cast<int>(code)),
                           reinterpret_cast<LPARAM>(static_cast<HWND>(w)));
}

std::vector<int> CharacterEdges(HFONT font, std::u16string_view text) {
  // edges[0] stays 0 and the prefix extents are written from edges[1] on; for "ab" the result is
  // {0, width of "a", width of "ab"}. Empty text returns {0} without making a context.
  std::vector<int> edges(text.size() + 1, 0);
  if (text.empty()) return edges;
  HDC hdc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(hdc, font);
  SIZE size{0, 0};
  GetTextExtentExPoint(hdc, text.data(), static_cast<int>(text.size()), 0, nullptr,
                       edges.data() + 1, &size);
  SelectObject(hdc, old);
  DeleteDC(hdc);
  return edges;
}

int CompareIgnoringCase(std::u16string_view a, std::u16string_view b) {
  // Characters are compared after ToLowerWide; when one text is a prefix of the other, the shorter
  // sorts first, so "Ab" comes before "abc".
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const WCHAR x = ToLowerWide(a[i]);
    const WCHAR y = ToLowerWide(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool StartsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix) {
  return prefix.size() <= text.size() && CompareIgnoringCase(text.substr(0, prefix.size()), prefix) == 0;
}

}  // namespace qm
