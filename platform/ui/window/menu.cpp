/*
 * Menus are heap objects whose pointer is the HMENU. Each is registered in a live set, so every
 * entry point turns a stale or foreign handle into failure through ToMenu. A menu owns its items'
 * submenus and deletes them with itself. Items are reached by position in the given menu only, or
 * by command through a depth-first search of the submenus, where a popup item answers to an id
 * taken from its submenu's serial. The Win32-style functions at the end are thin layers over
 * FindItem and InsertItem.
 */
#include "platform/ui/window/menu.h"

#include <unordered_set>

#include "platform/resources/resources.h"

namespace qm {

namespace {

std::unordered_set<const Menu*>& LiveMenus() {
  static std::unordered_set<const Menu*> menus;
  return menus;
}

unsigned NextSerial() {
  static unsigned serial = 0;
  // Wraps within the mask, so serials repeat only after that many menus.
  return ++serial & 0x0FFFFFFFu;
}

void AddItems(Menu* menu, std::span<const MenuItemTemplate> items) {
  for (const MenuItemTemplate& t : items) {
    MenuItem item;
    item.text = t.text ? t.text : u"";
    item.id = t.id;
    item.flags = t.flags & ~MF_POPUP;
    // A template item becomes a popup when it is flagged or has children; MF_POPUP is cleared
    // first, so the flag is set only together with a real submenu.
    if ((t.flags & MF_POPUP) || !t.popup.empty()) {
      item.submenu = new Menu;
      item.flags |= MF_POPUP;
      AddItems(item.submenu, t.popup);
    }
    menu->items.push_back(std::move(item));
  }
}

// Finds an item by command (searching sub-popups, as the device does) or
// by position.
struct Found {
  Menu* menu = nullptr;
  size_t index = 0;
};

Found FindItem(Menu* menu, UINT item, UINT flags) {
  if (!menu) return {};
  if (flags & MF_BYPOSITION) {
    // By position, only this menu's own items count.
    if (item < menu->items.size()) return {menu, item};
    return {};
  }
  for (size_t i = 0; i < menu->items.size(); ++i) {
    const MenuItem& it = menu->items[i];
    // By command, the first depth-first match wins, with an item ahead of its own submenu's items;
    // popup items match their reported id.
    if (!it.IsSeparator() && ReportedItemId(it) == item) return {menu, i};
    if (it.submenu) {
      Found f = FindItem(it.submenu, item, flags);
      if (f.menu) return f;
    }
  }
  return {};
}

bool InsertItem(Menu* menu, int position, UINT flags, UINT_PTR idOrSubmenu, LPCWSTR text) {
  if (!menu) return false;
  MenuItem item;
  item.flags = flags & ~(MF_BYPOSITION);
  if (flags & MF_POPUP) {
    Menu* sub = ToMenu(reinterpret_cast<HMENU>(idOrSubmenu));
    // An unknown submenu handle fails the insert; a known one becomes owned by this item and is
    // deleted with the parent.
    if (!sub) return false;
    item.submenu = sub;
  } else {
    item.id = static_cast<UINT>(idOrSubmenu);
  }
  if (!(flags & MF_SEPARATOR) && text) item.text = text;
  // A negative or past-the-end position appends.
  if (position < 0 || static_cast<size_t>(position) > menu->items.size()) {
    menu->items.push_back(std::move(item));
  } else {
    menu->items.insert(menu->items.begin() + position, std::move(item));
  }
  return true;
}

}  // namespace

Menu::Menu() : serial(NextSerial()) { LiveMenus().insert(this); }

Menu::~Menu() {
  // Unregistered first, so the handle stops resolving before the wrapper is told and the submenus
  // are freed.
  LiveMenus().erase(this);
  if (wrapper) wrapper->HandleGone();
  for (MenuItem& item : items) delete item.submenu;
}

Menu* ToMenu(HMENU menu) {
  auto* m = static_cast<Menu*>(menu);
  return (m && LiveMenus().count(m)) ? m : nullptr;
}

Menu* BuildMenu(const MenuTemplate& t) {
  auto* menu = new Menu;
  AddItems(menu, t.items);
  return menu;
}

UINT ReportedItemId(const MenuItem& item) {
  if (item.IsSeparator()) return 0;
  // Example: a submenu with serial 5 reports kSubmenuItemIdBase + 5; separators report 0.
  if (item.submenu) return kSubmenuItemIdBase + item.submenu->serial % 0x100000u;
  return item.id;
}

bool SetMenuItemRadio(HMENU hmenu, UINT position, bool on) {
  Menu* menu = ToMenu(hmenu);
  // Works only by position; the item is made a radio item whether it is being checked or
  // unchecked.
  if (!menu || position >= menu->items.size()) return false;
  MenuItem& item = menu->items[position];
  item.flags |= MFT_RADIOCHECK;
  if (on) {
    item.flags |= MF_CHECKED;
  } else {
    item.flags &= ~MF_CHECKED;
  }
  return true;
}

}  // namespace qm

using qm::Menu;
using qm::ToMenu;

HMENU CreateMenu() { return new Menu; }
HMENU CreatePopupMenu() { return new Menu; }

HMENU LoadMenu(HINSTANCE instance, LPCWSTR name) {
  HRSRC res = FindResource(instance, name, RT_MENU);
  if (!res) return nullptr;
  const void* data = LockResource(LoadResource(instance, res));
  // The resource must be exactly one MenuTemplate in size.
  if (!data || SizeofResource(instance, res) != sizeof(qm::MenuTemplate)) return nullptr;
  return qm::BuildMenu(*static_cast<const qm::MenuTemplate*>(data));
}

BOOL DestroyMenu(HMENU menu) {
  Menu* m = ToMenu(menu);
  if (!m) return FALSE;
  delete m;
  return TRUE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrSubmenu, LPCWSTR text) {
  return qm::InsertItem(ToMenu(menu), -1, flags, idOrSubmenu, text) ? TRUE : FALSE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubmenu, LPCWSTR text) {
  Menu* m = ToMenu(menu);
  if (!m) return FALSE;
  int at = -1;
  if (flags & MF_BYPOSITION) {
    // 0xFFFFFFFF appends, as does any position past the end.
    at = position == 0xFFFFFFFFu ? -1 : static_cast<int>(position);
  } else {
    // By command, the new item goes before the found one, in whichever menu holds it, possibly a
    // submenu.
    qm::Found f = qm::FindItem(m, position, MF_BYCOMMAND);
    if (!f.menu) return FALSE;
    m = f.menu;
    at = static_cast<int>(f.index);
  }
  return qm::InsertItem(m, at, flags, idOrSubmenu, text) ? TRUE : FALSE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
  qm::Found f = qm::FindItem(ToMenu(menu), position, flags);
  if (!f.menu) return FALSE;
  // Removing only detaches the item; its submenu, if any, stays alive for the caller.
  f.menu->items.erase(f.menu->items.begin() + static_cast<std::ptrdiff_t>(f.index));
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  qm::Found f = qm::FindItem(ToMenu(menu), position, flags);
  if (!f.menu) return FALSE;
  // Deleting frees the item's submenu as well.
  delete f.menu->items[f.index].submenu;
  f.menu->items.erase(f.menu->items.begin() + static_cast<std::ptrdiff_t>(f.index));
  return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubmenu, LPCWSTR text) {
  qm::Found f = qm::FindItem(ToMenu(menu), position, flags);
  if (!f.menu) return FALSE;
  qm::MenuItem& item = f.menu->items[f.index];
  // A popup item keeps its submenu, MF_POPUP and id; the text is cleared when none is given or for
  // a separator.
  item.flags = (flags & ~MF_BYPOSITION) | (item.submenu ? MF_POPUP : 0);
  if (!item.submenu) item.id = static_cast<UINT>(idOrSubmenu);
  item.text = (text && !(flags & MF_SEPARATOR)) ? text : u"";
  return TRUE;
}

int GetMenuItemCount(HMENU menu) {
  Menu* m = ToMenu(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  Menu* m = ToMenu(menu);
  if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return 0xFFFFFFFFu;
  return qm::ReportedItemId(m->items[static_cast<size_t>(position)]);
}

HMENU GetSubMenu(HMENU menu, int position) {
  Menu* m = ToMenu(menu);
  if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return nullptr;
  return m->items[static_cast<size_t>(position)].submenu;
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  qm::Found f = qm::FindItem(ToMenu(menu), item, flags);
  if (!f.menu) return 0xFFFFFFFFu;
  qm::MenuItem& it = f.menu->items[f.index];
  // Returns the previous gray and disabled bits, or 0xFFFFFFFF when the item is not found.
  UINT previous = it.flags & (MF_GRAYED | MF_DISABLED);
  it.flags = (it.flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return previous;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  qm::Found f = qm::FindItem(ToMenu(menu), item, flags);
  if (!f.menu) return 0xFFFFFFFFu;
  qm::MenuItem& it = f.menu->items[f.index];
  DWORD previous = it.flags & MF_CHECKED;
  it.flags = (it.flags & ~MF_CHECKED) | (flags & MF_CHECKED);
  return previous;
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
  Menu* m = ToMenu(menu);
  if (!m) return FALSE;
  if (!(flags & MF_BYPOSITION)) {
    qm::Found f = qm::FindItem(m, check, MF_BYCOMMAND);
    // By command, the menu that holds `check` is the one scanned, and first and last are compared
    // with item ids.
    if (!f.menu) return FALSE;
    m = f.menu;
  }
  bool found = false;
  for (size_t i = 0; i < m->items.size(); ++i) {
    qm::MenuItem& it = m->items[i];
    const UINT key = (flags & MF_BYPOSITION) ? static_cast<UINT>(i) : it.id;
    // Example: first 10, last 12 and check 11 check item 11 as a radio item and uncheck 10 and 12;
    // items outside the range, separators and popups are left alone.
    if (it.IsSeparator() || it.submenu || key < first || key > last) continue;
    if (key == check) {
      it.flags |= MF_CHECKED | MFT_RADIOCHECK;
      found = true;
    } else {
      it.flags &= ~MF_CHECKED;
    }
  }
  // FALSE when no item in the range matched check.
  return found ? TRUE : FALSE;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  qm::Found f = qm::FindItem(ToMenu(menu), item, flags);
  if (!f.menu) return 0xFFFFFFFFu;
  const qm::MenuItem& it = f.menu->items[f.index];
  // A popup's state packs its item count above the low byte of its flags: 3 items give 0x300 plus
  // those flags.
  if (it.submenu) return (static_cast<UINT>(it.submenu->items.size()) << 8) | (it.flags & 0xFF);
  return it.flags;
}

int GetMenuString(HMENU menu, UINT item, LPWSTR buffer, int maxCount, UINT flags) {
  qm::Found f = qm::FindItem(ToMenu(menu), item, flags);
  if (!f.menu) return 0;
  const std::u16string& text = f.menu->items[f.index].text;
  // With no buffer, the full length is returned.
  if (!buffer || maxCount <= 0) return static_cast<int>(text.size());
  // Truncates to leave room for the terminator: 5 characters with maxCount 3 copies 2.
  int n = std::min<int>(static_cast<int>(text.size()), maxCount - 1);
  std::copy(text.begin(), text.begin() + n, buffer);
  buffer[n] = 0;
  return n;
}
