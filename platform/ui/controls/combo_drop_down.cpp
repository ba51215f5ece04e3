/*
 * Shows a combo box's items as a pop-up list box placed below the box, or above it when there is
 * no room below, and passes input on to that list while it is open. Open builds the list, copies
 * in the items and the selection, and takes the window system's grab with SetGrab(this). Close
 * destroys the list and gives the grab back. Choose, Dismiss and Cancel each close the list first
 * and only then call the chosen, dismissed or cancelled handler, so a handler always finds the
 * list already gone. OnPointer, OnKey and OnWheel send pointer, key and wheel input on to the list
 * as ordinary window messages.
 */
#include "platform/ui/controls/combo_drop_down.h"

#include <algorithm>

#include "platform/ui/controls/control_util.h"
#include "platform/ui/window/resource_types.h"
#include "platform/ui/window/theme.h"

namespace qm {

namespace {

constexpr int kListItemPadding = 4;  // as the list box's items

}  // namespace

ComboDropDown::~ComboDropDown() { Close(); }

RECT ComboDropDown::Placement(const Window* box, int items, int dropHeight) {
  const RECT r = WindowSystem::Get().ScreenRect(box);
  const int itemHeight = LineHeight(FontOf(box)) + kListItemPadding;
  // The list gets at least one item's height of room. With a line height of 12 (so 16-pixel
  // items), dropHeight 100 and a 20-pixel box, room = 78, which allows 4 rows and a height of 4 ×
  // 16 + 2 = 66.
  const int room = std::max(itemHeight, dropHeight - box->Height() - 2);
  const int rows = std::max(1, std::min(items, room / itemHeight));
  const int height = rows * itemHeight + 2;
  // The work area now: above the input panel while it is up.
  const RECT area = WindowSystem::Get().WorkArea();
  int top = r.bottom;
  // The list flips above the box only when it overflows below and fits above.
  if (top + height > area.bottom && r.top - height >= area.top) top = r.top - height;
  // If the list is taller than the work area, it is pinned to the top of the area.
  top = std::clamp<int>(top, area.top, std::max<int>(area.top, area.bottom - height));
  return RECT{r.left, top, r.right, top + height};
}

bool ComboDropDown::Open(Window* box, const ListModel& items, int dropHeight) {
  WindowSystem& ws = WindowSystem::Get();
  if (list_ || ws.Grab()) return false;
  list_ = ws.Create(0, kListBoxClass, u"", WS_POPUP | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_COMBOBOX,
                    Placement(box, items.Count(), dropHeight), nullptr, box, box->id, Band::kPopup);
  if (!list_) return false;
  ws.Send(list_, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(box)), FALSE);
  for (int i = 0; i < items.Count(); ++i) {
    ws.Send(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items.Text(i).c_str()));
  }
  ws.Send(list_, LB_SETCURSEL, static_cast<WPARAM>(items.Selection()), 0);
  ws.SetGrab(this);
  return true;
}

void ComboDropDown::Close() {
  if (!list_) return;
  WindowSystem& ws = WindowSystem::Get();
  // list_ is cleared before Destroy, so any call made during destruction already sees the list as
  // closed.
  Window* list = list_;
  list_ = nullptr;
  tracking_ = false;
  if (ws.Grab() == this) ws.SetGrab(nullptr);
  ws.Destroy(list);
}

void ComboDropDown::Choose() {
  if (!list_) return;
  // The index is read before Close destroys the list.
  const int index = static_cast<int>(WindowSystem::Get().Send(list_, LB_GETCURSEL, 0, 0));
  Close();
  if (handlers_.chosen) handlers_.chosen(index);
}

void ComboDropDown::Dismiss() {
  // Unlike Cancel, the dismissed handler runs even when no list is open.
  Close();
  if (handlers_.dismissed) handlers_.dismissed();
}

void ComboDropDown::Cancel() {
  if (!list_) return;
  Close();
  if (handlers_.cancelled) handlers_.cancelled();
}

void ComboDropDown::OnPointer(InputEvent::Kind kind, POINT screen) {
  if (!list_) return;
  WindowSystem& ws = WindowSystem::Get();
  const RECT r = ws.ScreenRect(list_);
  // The screen point is made relative to the list before it is sent on.
  const LPARAM at = MAKELPARAM(screen.x - r.left, screen.y - r.top);
  switch (kind) {
    case InputEvent::Kind::kPointerDown:
      if (!PtInRect(&r, screen)) {
        Dismiss();  // a tap outside closes the list and goes no further
        return;
      }
      tracking_ = true;
      ws.Send(list_, WM_LBUTTONDOWN, MK_LBUTTON, at);
      return;
    case InputEvent::Kind::kPointerMove:
      if (tracking_) ws.Send(list_, WM_MOUSEMOVE, MK_LBUTTON, at);
      return;
    default:
      // chosen_ is cleared before the release is sent and tested after it. A release closes the
      // list with Choose only if a choice was noted during it, which the box does through
      // NoteChoice on LBN_SELCHANGE.
      if (!tracking_) return;
      tracking_ = false;
      chosen_ = false;
      ws.Send(list_, WM_LBUTTONUP, 0, at);
      if (chosen_) Choose();
      return;
  }
}

void ComboDropDown::OnKey(UINT vk) {
  if (!list_) return;
  WindowSystem& ws = WindowSystem::Get();
  switch (vk) {
    case VK_UP:
    case VK_DOWN:
      // Alt with Up or Down chooses, in the same way that the box opens the list on those keys.
      if (ws.KeyDown(VK_MENU)) {
        Choose();
      } else {
        ws.Send(list_, WM_KEYDOWN, vk, 0);
      }
      return;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
      ws.Send(list_, WM_KEYDOWN, vk, 0);
      return;
    case VK_RETURN:
    case VK_F4:
      Choose();
      return;
    case VK_ESCAPE:
    case VK_TAB:
      Dismiss();
      return;
    default:
      return;
  }
}

void ComboDropDown::OnWheel(POINT screen, int delta) {
  // The wheel delta goes in the high word, and the point is passed in screen coordinates.
  if (list_) WindowSystem::Get().Send(list_, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), MAKELPARAM(screen.x, screen.y));
}

}  // namespace qm
