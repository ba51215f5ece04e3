// The menu objects behind HMENU: items with text, id and state, and
// sub-popups owned by the item that opens them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/window/bound_object.h"
#include "platform/ui/window/resource_types.h"
#include "platform/ui/window/winuser.h"


namespace qm {

class Menu;

struct MenuItem {
  std::u16string text;
  UINT id = 0;
  UINT flags = 0;  // MF_SEPARATOR, MF_POPUP, MF_GRAYED, MF_DISABLED, MF_CHECKED, MFT_RADIOCHECK
  Menu* submenu = nullptr;  // owned: destroyed with this menu

  bool IsSeparator() const { return (flags & MF_SEPARATOR) != 0; }
  bool IsPopup() const { return submenu != nullptr; }
  bool IsEnabled() const { return (flags & (MF_GRAYED | MF_DISABLED)) == 0; }
  bool IsChecked() const { return (flags & MF_CHECKED) != 0; }
  bool IsRadio() const { return (flags & MFT_RADIOCHECK) != 0; }
};

class Menu : public HMENU__ {
 public:
  Menu();
  ~Menu() override;
  std::vector<MenuItem> items;
  const unsigned serial;           // names the menu in GetMenuItemID
  std::unique_ptr<BoundObject> wrapper;  // CMenu::FromHandle's object
};

// The menu of a handle if it is alive, else null.
Menu* ToMenu(HMENU menu);
// A menu built from a template (the top items as popups).
Menu* BuildMenu(const MenuTemplate& t);
// The id GetMenuItemID reports for an item.
UINT ReportedItemId(const MenuItem& item);
// Sets or clears a radio mark on the item at `position`.
bool SetMenuItemRadio(HMENU menu, UINT position, bool on);

}  // namespace qm
