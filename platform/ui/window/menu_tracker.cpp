/*
 * Runs the menus of a menu bar as a stack of popup levels: the drop-down opened from a bar button,
 * then one cascading sub-popup per deeper level. Open takes the input grab, marks the bar button
 * as open and pushes the first level. OpenLevel first sends WM_INITMENUPOPUP to the owner, then
 * checks again that tracking is still alive before it places and creates the popup window. Pointer
 * and key events reach the tracker through the grab; they move the hot item, open or close deeper
 * levels, or choose an item, which closes everything and posts WM_COMMAND to the owner. Each popup
 * paints itself by finding its Level through LevelOf, using the same ItemRect layout that hit
 * testing uses.
 */
#include "platform/ui/window/menu_tracker.h"

#include <algorithm>

#include "platform/ui/window/builtin_classes.h"
#include "platform/ui/window/command_bar_window.h"
#include "platform/ui/window/paint_util.h"
#include "platform/ui/window/theme.h"

namespace qm {

namespace {

// Layout in pixels: a one-pixel frame plus one pixel of padding surrounds the items, so the first
// item starts at kBorder + 1.
constexpr int kBorder = 1;
constexpr int kItemHeight = 20;
constexpr int kSeparatorHeight = 7;
constexpr int kMarkGutter = 16;   // left of the text: tick or dot
constexpr int kArrowGutter = 16;  // right of the text: sub-popup arrow
constexpr int kMinWidth = 80;
// A sub-popup overlaps its parent by this much, on whichever side it opens.
constexpr int kSubOverlap = 2;

int HeightOf(const MenuItem& item) { return item.IsSeparator() ? kSeparatorHeight : kItemHeight; }

bool Selectable(const MenuItem& item) { return !item.IsSeparator(); }

// The index of the first item that is not a separator, or -1 for an empty or all-separator menu;
// it becomes the hot item when a level opens from the keyboard.
int FirstSelectable(const Menu& menu) {
  for (size_t i = 0; i < menu.items.size(); ++i) {
    if (Selectable(menu.items[i])) return static_cast<int>(i);
  }
  return -1;
}

RECT ScreenRectOf(const Window* w) { return WindowSystem::Get().ScreenRect(w); }

}  // namespace

// The one tracker of the program, built on first use, so only one menu can be open at a time.
MenuTracker& MenuTracker::Get() {
  static MenuTracker tracker;
  return tracker;
}

// The width comes from the widest non-separator label plus both gutters and the frame, and is
// never below kMinWidth. For example, a label 60 wide gives 60 + 16 + 16 + 2 = 94. The height is
// the frame and padding (4) plus each item's height, so [item, separator, item] gives 4 + 20 + 7 +
// 20 = 51.
SIZE MenuTracker::Measure(const Menu& menu) {
  int width = kMinWidth;
  int height = 2 * kBorder + 2;
  for (const MenuItem& item : menu.items) {
    height += HeightOf(item);
    if (!item.IsSeparator()) {
      width = std::max(width, TextWidth(ShellFont(false), item.text) + kMarkGutter + kArrowGutter +
                                  2 * kBorder);
    }
  }
  return SIZE{width, height};
}

// Measures the whole menu only to find the width; callers that know the popup's real width use the
// other overload.
RECT MenuTracker::ItemRect(const Menu& menu, int index) {
  return ItemRect(menu, index, Measure(menu).cx);
}

// y sums the heights of the items above `index`. For [item, separator, item], index 2 gives y = 2
// + 20 + 7 = 29 and the rect {1, 29, w - 1, 49}. An index past the end gives a zero-height rect
// below the last item.
RECT MenuTracker::ItemRect(const Menu& menu, int index, int popupWidth) {
  int y = kBorder + 1;
  for (int i = 0; i < index && i < static_cast<int>(menu.items.size()); ++i) {
    y += HeightOf(menu.items[static_cast<size_t>(i)]);
  }
  const int h = index < static_cast<int>(menu.items.size())
                    ? HeightOf(menu.items[static_cast<size_t>(index)])
                    : 0;
  return RECT{kBorder, y, popupWidth - kBorder, y + h};
}

// A linear search by window; the pointer points into levels_, so it is good only until levels_
// next changes.
const MenuTracker::Level* MenuTracker::LevelOf(const Window* popup) const {
  for (const Level& l : levels_) {
    if (l.window == popup) return &l;
  }
  return nullptr;
}

// Fails without changing anything when the bar has no menu, the index is out of range, the popup
// is missing or the button is disabled. Otherwise any open menus are closed first, and then the
// state, the grab and the button's open mark are set before the first level is opened.
bool MenuTracker::Open(Window* bar, int button, bool keyboard) {
  CommandBarBehaviour* b = CommandBarOf(bar);
  if (!b || !b->menu() || button < 0 || button >= static_cast<int>(b->buttons().size())) {
    return false;
  }
  const BarButton& bb = b->buttons()[static_cast<size_t>(button)];
  Menu* sub = ToMenu(GetSubMenu(b->menu(), bb.submenu));
  if (!sub || !bb.IsEnabled()) return false;
  if (IsOpen()) CloseAll();
  WindowSystem& ws = WindowSystem::Get();
  bar_ = bar;
  owner_ = bar->owner;
  button_ = button;
  ws.SetGrab(this);
  b->SetOpen(button, bar);
  const RECT barRect = ScreenRectOf(bar);
  // The button's rect is relative to the bar; adding the bar's screen origin gives the screen
  // anchor.
  OpenLevel(sub, bb.submenu, Offset(bb.rect, barRect.left, barRect.top), true, keyboard);
  // OpenLevel pushes nothing if the owner closed the menus or the window could not be created;
  // CloseAll then releases the grab and the button mark.
  if (levels_.empty()) CloseAll();
  return IsOpen();
}

// WM_INITMENUPOPUP is sent synchronously before measuring, so the owner can enable, check or
// rename items and the layout reflects them. lParam carries the position in the parent and FALSE
// (not a window menu).
void MenuTracker::OpenLevel(Menu* menu, int indexInParent, RECT anchor, bool fromBar,
                            bool keyboard) {
  WindowSystem& ws = WindowSystem::Get();
  if (owner_ && ws.Alive(owner_)) {
    ::SendMessage(owner_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(static_cast<HMENU>(menu)),
                  MAKELPARAM(indexInParent, FALSE));
  }
  // The owner's handler may have closed the menus or destroyed the menu.
  if (ws.Grab() != this || !ToMenu(menu) || !bar_ || !ws.Alive(bar_)) return;
  const SIZE size = Measure(*menu);
  const RECT area = theme::kWorkArea;
  int x = 0;
  int y = 0;
  // A drop-down sits with its bottom on the work area's bottom, opening upward from the bar, with
  // its left edge at the button's left edge. A sub-popup goes to the right of its parent and flips
  // to the left when it would pass the screen's right edge.
  if (fromBar) {
    x = anchor.left;
    y = area.bottom - size.cy;
  } else {
    x = anchor.right - kSubOverlap;
    if (x + size.cx > kScreenWidth) x = anchor.left - size.cx + kSubOverlap;
    // Aligns the sub-popup's first item with the anchor item: an anchor at y 100 gives the popup y
    // 98, whose first item starts at 98 + 2 = 100.
    y = anchor.top - kBorder - 1;
    if (y + size.cy > area.bottom) y = area.bottom - size.cy;
  }
  // If the popup is wider than the screen, x is 0. The top clamp comes last, so a popup taller
  // than the work area is pinned to the top and runs past the bottom.
  x = std::clamp(x, 0, std::max(0, kScreenWidth - static_cast<int>(size.cx)));
  y = std::max<int>(y, area.top);
  Window* popup = ws.Create(0, kMenuPopupClass, u"", WS_POPUP | WS_VISIBLE,
                            RECT{x, y, x + size.cx, y + size.cy}, nullptr, owner_, 0, Band::kPopup);
  if (!popup) return;
  // Only a keyboard open starts with a highlighted item; a pointer open starts with none (-1).
  levels_.push_back(Level{menu, popup, keyboard ? FirstSelectable(*menu) : -1});
}

// Closes the levels from `level` down, deepest first. Each level is popped before its window is
// destroyed, so LevelOf no longer finds a popup that is going away.
void MenuTracker::CloseFrom(size_t level) {
  while (levels_.size() > level) {
    Window* w = levels_.back().window;
    levels_.pop_back();
    WindowSystem::Get().Destroy(w);
  }
}

// Can be called when nothing is open. The bar's button mark is cleared only while the bar is
// alive, and the grab is released only if this tracker still holds it, so another holder's grab is
// left alone.
void MenuTracker::CloseAll() {
  CloseFrom(0);
  WindowSystem& ws = WindowSystem::Get();
  if (bar_ && ws.Alive(bar_)) {
    if (CommandBarBehaviour* b = CommandBarOf(bar_)) b->SetOpen(-1, bar_);
  }
  bar_ = owner_ = nullptr;
  button_ = -1;
  if (ws.Grab() == this) ws.SetGrab(nullptr);
}

// Repaints only when the hot item actually changes; -1 means no item is highlighted.
void MenuTracker::SetHot(size_t level, int index) {
  Level& l = levels_[level];
  if (l.hot == index) return;
  l.hot = index;
  WindowSystem::Get().Invalidate(l.window, nullptr, true);
}

// Any deeper cascade is closed first, so each level has at most one open sub-popup. The anchor
// takes the item's rows but the whole parent popup's width, so OpenLevel places the sub against
// the parent's edges.
void MenuTracker::OpenSub(size_t level, int index, bool keyboard) {
  CloseFrom(level + 1);
  SetHot(level, index);
  Level& l = levels_[level];
  Menu* sub = l.menu->items[static_cast<size_t>(index)].submenu;
  const RECT popupRect = ScreenRectOf(l.window);
  RECT anchor = Offset(ItemRect(*l.menu, index), popupRect.left, popupRect.top);
  anchor.left = popupRect.left;
  anchor.right = popupRect.right;
  OpenLevel(sub, index, anchor, false, keyboard);
}

// Ignores no selection (-1), separators and disabled items. A popup item opens its sub-popup only
// when no deeper level is open yet.
void MenuTracker::Choose(size_t level, int index, bool keyboard) {
  if (index < 0 || level >= levels_.size()) return;
  const MenuItem& item = levels_[level].menu->items[static_cast<size_t>(index)];
  if (item.IsSeparator() || !item.IsEnabled()) return;
  if (item.IsPopup()) {
    if (levels_.size() <= level + 1) OpenSub(level, index, keyboard);
    return;
  }
  // The id and owner are copied because CloseAll clears owner_. The command is posted, so it runs
  // after the menus have closed and tracking has ended.
  const UINT id = item.id;
  Window* owner = owner_;
  CloseAll();
  if (owner && WindowSystem::Get().Alive(owner)) ::PostMessage(owner, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

// Searches from the deepest level, because overlapping sub-popups lie above their parents and the
// topmost one must win.
int MenuTracker::LevelUnder(POINT p) const {
  for (size_t i = levels_.size(); i-- > 0;) {
    RECT r = ScreenRectOf(levels_[i].window);
    if (PtInRect(&r, p)) return static_cast<int>(i);
  }
  return -1;
}

// Hit-tests in popup coordinates with the window's real width, as painting does. Separators, the
// frame and the padding give -1.
int MenuTracker::ItemUnder(size_t level, POINT p) const {
  const Level& l = levels_[level];
  const RECT r = ScreenRectOf(l.window);
  POINT local{p.x - r.left, p.y - r.top};
  for (size_t i = 0; i < l.menu->items.size(); ++i) {
    RECT item = ItemRect(*l.menu, static_cast<int>(i), l.window->Width());
    if (PtInRect(&item, local)) return l.menu->items[i].IsSeparator() ? -1 : static_cast<int>(i);
  }
  return -1;
}

// Pressing inside a popup only highlights the item and cascades; choosing happens on release.
void MenuTracker::OnPointer(InputEvent::Kind kind, POINT p) {
  const int level = LevelUnder(p);
  if (kind == InputEvent::Kind::kPointerDown) {
    if (level >= 0) {
      const size_t l = static_cast<size_t>(level);
      const int item = ItemUnder(l, p);
      CloseFrom(l + 1);
      SetHot(l, item);
      if (item >= 0 && levels_[l].menu->items[static_cast<size_t>(item)].IsPopup()) {
        OpenSub(l, item, false);
      }
      return;
    }
    if (bar_ && WindowSystem::Get().Alive(bar_)) {
      const RECT barRect = ScreenRectOf(bar_);
      if (PtInRect(&barRect, p)) {
        CommandBarBehaviour* b = CommandBarOf(bar_);
        const int hit = b ? b->HitButton(POINT{p.x - barRect.left, p.y - barRect.top}) : -1;
        // Pressing another drop-down button switches menus. Pressing the button that is already
        // open falls through to CloseAll, so a second tap closes its menu.
        if (hit >= 0 && hit != button_ && b->buttons()[static_cast<size_t>(hit)].OpensMenu()) {
          Open(bar_, hit, false);
          return;
        }
      }
    }
    CloseAll();  // a tap outside closes the menus and goes no further
    return;
  }
  // A move or release outside every popup keeps the current highlight.
  if (level < 0) return;
  const size_t l = static_cast<size_t>(level);
  const int item = ItemUnder(l, p);
  if (kind == InputEvent::Kind::kPointerMove) {
    if (item == levels_[l].hot) return;
    CloseFrom(l + 1);
    SetHot(l, item);
    if (item >= 0 && levels_[l].menu->items[static_cast<size_t>(item)].IsPopup()) {
      OpenSub(l, item, false);
    }
    return;
  }
  // Pointer up: the item under the finger is chosen.
  if (item >= 0 && item == levels_[l].hot) Choose(l, item, false);
}

// Acts on the deepest level and wraps around, skipping separators. With nothing hot, Down starts
// at the first item and Up at the last. For [A, separator, B] with A hot, Down goes 1 (separator)
// then 2 (B), and Up from A goes (0 - 1 + 3) % 3 = 2 (B). After count tries, an all-separator menu
// keeps its hot item.
void MenuTracker::MoveHot(int step) {
  Level& l = levels_.back();
  const int count = static_cast<int>(l.menu->items.size());
  if (count == 0) return;
  int index = l.hot;
  for (int tries = 0; tries < count; ++tries) {
    index = index < 0 ? (step > 0 ? 0 : count - 1) : (index + step + count) % count;
    if (Selectable(l.menu->items[static_cast<size_t>(index)])) {
      SetHot(levels_.size() - 1, index);
      return;
    }
  }
}

// Walks the bar's buttons from button_ in the direction of `step`, wrapping, and returns the first
// enabled one that opens a menu. This can be button_ itself when it is the only one, so callers
// compare against it. A bar with no buttons gives -1.
int MenuTracker::NeighbourDropDown(int step) const {
  CommandBarBehaviour* b = CommandBarOf(bar_);
  if (!b) return -1;
  const int count = static_cast<int>(b->buttons().size());
  int index = button_;
  for (int tries = 0; tries < count; ++tries) {
    index = (index + step + count) % count;
    const BarButton& bb = b->buttons()[static_cast<size_t>(index)];
    if (bb.OpensMenu() && bb.IsEnabled()) return index;
  }
  return -1;
}

void MenuTracker::OnKey(UINT vk) {
  // A grab held with no popup left is released here.
  if (levels_.empty()) {
    CloseAll();
    return;
  }
  const size_t deepest = levels_.size() - 1;
  const int hot = levels_[deepest].hot;
  const MenuItem* hotItem =
      hot >= 0 ? &levels_[deepest].menu->items[static_cast<size_t>(hot)] : nullptr;
  switch (vk) {
    case VK_DOWN:
      MoveHot(1);
      return;
    case VK_UP:
      MoveHot(-1);
      return;
    // Right enters the hot item's sub-popup; on any other item it moves to the next drop-down of
    // the bar.
    case VK_RIGHT:
      if (hotItem && hotItem->IsPopup() && hotItem->IsEnabled()) {
        OpenSub(deepest, hot, true);
      } else if (int next = NeighbourDropDown(1); next >= 0 && next != button_) {
        Open(bar_, next, true);
      }
      return;
    // Left backs out of a sub-popup; at the drop-down level it moves to the previous drop-down.
    case VK_LEFT:
      if (levels_.size() > 1) {
        CloseFrom(deepest);
      } else if (int previous = NeighbourDropDown(-1); previous >= 0 && previous != button_) {
        Open(bar_, previous, true);
      }
      return;
    case VK_RETURN:
      Choose(deepest, hot, true);
      return;
    // Escape backs out one level and closes everything only from the drop-down.
    case VK_ESCAPE:
      if (levels_.size() > 1) {
        CloseFrom(deepest);
      } else {
        CloseAll();
      }
      return;
    case VK_F10:
    case VK_MENU:
      CloseAll();
      return;
    default:
      return;
  }
}

// Opens the first enabled button that opens a menu and returns Open's result; false for a null
// bar, a bar without a menu or no such button.
bool OpenMenuBarByKeyboard(Window* bar) {
  CommandBarBehaviour* b = bar ? CommandBarOf(bar) : nullptr;
  if (!b || !b->menu()) return false;
  for (size_t i = 0; i < b->buttons().size(); ++i) {
    if (b->buttons()[i].OpensMenu() && b->buttons()[i].IsEnabled()) {
      return MenuTracker::Get().Open(bar, static_cast<int>(i), true);
    }
  }
  return false;
}

// ---- the popup window ---------------------------------------------------------

namespace {

// A tick two pixels tall, its arms at 45 degrees, its lowest point below
// the pixel left of (cx, cy): nine columns from cx - 4.
void DrawTick(HDC hdc, int cx, int cy, COLORREF color) {
  FillShape(hdc, POINT{cx, cy},
            {{-4, -0.5}, {-0.5, 3}, {5, -2.5}, {5, -0.5}, {-0.5, 5}, {-4, 1.5}}, color);
}

// A filled 7x7 disc centred on (cx, cy), with no outline because of the null pen; Ellipse excludes
// its right and bottom edges, so cx - 3 to cx + 4 spans 7 pixels.
void DrawDot(HDC hdc, int cx, int cy, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  HGDIOBJ oldBrush = SelectObject(hdc, brush);
  HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(NULL_PEN));
  Ellipse(hdc, cx - 3, cy - 3, cx + 4, cy + 4);
  SelectObject(hdc, oldPen);
  SelectObject(hdc, oldBrush);
  DeleteObject(brush);
}

// The arrow of an item that opens a popup: four columns from x, pointing right.
void DrawArrow(HDC hdc, int x, int cy, COLORREF color) {
  FillArrowHead(hdc, POINT{x + 3, cy}, Pointing::kRight, 4, color);
}

// Paints the whole client area on WM_PAINT, so WM_ERASEBKGND is answered without erasing. A popup
// no longer found in the levels paints only its background and frame.
class MenuPopupBehaviour final : public WindowBehaviour {
 public:
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_ERASEBKGND) return 1;
    if (message != WM_PAINT) return ::DefWindowProc(hwnd, message, wParam, lParam);
    Window* w = ToWindow(hwnd);
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    const RECT all{0, 0, w->Width(), w->Height()};
    FillSolid(hdc, all, theme::kMenuBackground);
    FrameSolid(hdc, all, theme::kMenuBorder);
    if (const MenuTracker::Level* level = MenuTracker::Get().LevelOf(w)) {
      const Menu& menu = *level->menu;
      for (size_t i = 0; i < menu.items.size(); ++i) {
        const MenuItem& item = menu.items[i];
        const RECT r = MenuTracker::ItemRect(menu, static_cast<int>(i), w->Width());
        const int cy = (r.top + r.bottom) / 2;
        if (item.IsSeparator()) {
          Line(hdc, r.left + 4, cy, r.right - 4, cy, theme::kSeparator);
          continue;
        }
        const bool hot = static_cast<int>(i) == level->hot;
        COLORREF color = item.IsEnabled() ? theme::kText : theme::kGrayText;
        if (hot) {
          FillSolid(hdc, r, theme::kHighlight);
          // A disabled hot item keeps its gray text on the highlight.
          if (item.IsEnabled()) color = theme::kHighlightText;
        }
        if (item.IsChecked()) {
          if (item.IsRadio()) {
            // Ticks and dots are centred in the left gutter, 8 pixels in from the item's left
            // edge.
            DrawDot(hdc, r.left + kMarkGutter / 2, cy, color);
          } else {
            DrawTick(hdc, r.left + kMarkGutter / 2, cy, color);
          }
        }
        RECT text{r.left + kMarkGutter, r.top, r.right - kArrowGutter, r.bottom};
        DrawLabel(hdc, item.text, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE, ShellFont(false), color);
        // The arrow starts at r.right - 10 and spans four columns, so it stays inside the right
        // gutter.
        if (item.IsPopup()) DrawArrow(hdc, r.right - kArrowGutter / 2 - 2, cy, color);
      }
    }
    EndPaint(hwnd, &ps);
    return 0;
  }
};

}  // namespace

// Registers the class that OpenLevel creates popups with; each window gets its own
// MenuPopupBehaviour.
void RegisterMenuPopupClass() {
  RegisterWindowClass(WindowClass{
      kMenuPopupClass, [] { return std::make_unique<MenuPopupBehaviour>(); }, theme::kMenuBackground});
}

}  // namespace qm
