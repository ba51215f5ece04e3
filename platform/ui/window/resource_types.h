// The program's dialog templates, menus and menu-bar descriptions as C++
// data. res/ defines static instances and registers each one as a resource
// (its bytes are the object itself), for example:
//
//   constexpr qm::DialogTemplate kAboutDialog{...};
//   static const qm::ResourceRegistrar r(RT_DIALOG, 151, &kAboutDialog, sizeof kAboutDialog);
//
// The window system finds them with FindResource / LoadResource /
// LockResource under RT_DIALOG, RT_MENU and RT_MENUBAR.
#pragma once

#include <span>

#include "platform/base/wintypes.h"

namespace qm {

// Control class names of dialog items (matched without regard to case).
inline constexpr const char16_t* kStaticClass = u"Static";
inline constexpr const char16_t* kButtonClass = u"Button";
inline constexpr const char16_t* kEditClass = u"Edit";
inline constexpr const char16_t* kListBoxClass = u"ListBox";
inline constexpr const char16_t* kComboBoxClass = u"ComboBox";
inline constexpr const char16_t* kListViewClass = u"SysListView32";
inline constexpr const char16_t* kTabControlClass = u"SysTabControl32";
inline constexpr const char16_t* kProgressClass = u"msctls_progress32";

// One control of a dialog. Position and size are in dialog units.
struct DialogItemTemplate {
  const char16_t* windowClass;  // kStaticClass, kButtonClass, ...
  const char16_t* text;         // may be null
  int id;                       // -1 (IDC_STATIC) for none
  short x;
  short y;
  short cx;
  short cy;
  DWORD style;  // WS_CHILD and WS_VISIBLE are added when missing
  DWORD exStyle = 0;
};

// A dialog. Position and size are in dialog units; on this screen every
// dialog is shown full-screen in the work area whatever its size.
struct DialogTemplate {
  DWORD style;
  DWORD exStyle;
  short x;
  short y;
  short cx;
  short cy;
  const char16_t* caption;
  WORD pointSize;             // with DS_SETFONT
  const char16_t* faceName;   // with DS_SETFONT, e.g. u"System"
  std::span<const DialogItemTemplate> items;
};

// A menu item. `flags` takes MF_SEPARATOR, MF_POPUP, MF_GRAYED, MF_CHECKED
// and MFT_RADIOCHECK; a popup lists its items in `popup`.
struct MenuItemTemplate {
  const char16_t* text;
  UINT id;
  UINT flags;
  std::span<const MenuItemTemplate> popup;
};

// A menu: for a menu bar, each top item is a popup opened by one button.
struct MenuTemplate {
  std::span<const MenuItemTemplate> items;
};

// One button of a menu bar. With TBSTYLE_DROPDOWN and submenu >= 0 it opens
// popup `submenu` of the bar's menu (upward); without, a tap sends
// WM_COMMAND `command` to the bar's owner. TBSTYLE_SEP makes a gap.
struct MenuBarButtonTemplate {
  int image;          // I_IMAGENONE: text only
  UINT command;
  BYTE state;         // TBSTATE_ENABLED
  BYTE style;         // TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE, TBSTYLE_SEP, ...
  UINT labelStringId; // string-table entry of the label; 0 for none
  int submenu;        // index of the popup in the menu; -1 for none
};

// A menu-bar description (RT_MENUBAR): the menu it belongs to and its buttons.
struct MenuBarTemplate {
  UINT menuId;
  std::span<const MenuBarButtonTemplate> buttons;
};

}  // namespace qm

// Tool-bar button styles and states used in menu-bar descriptions.
inline constexpr BYTE TBSTYLE_BUTTON = 0x00;
inline constexpr BYTE TBSTYLE_SEP = 0x01;
inline constexpr BYTE TBSTYLE_CHECK = 0x02;
inline constexpr BYTE TBSTYLE_GROUP = 0x04;
inline constexpr BYTE TBSTYLE_DROPDOWN = 0x08;
inline constexpr BYTE TBSTYLE_AUTOSIZE = 0x10;
inline constexpr DWORD TBSTYLE_FLAT = 0x0800;
inline constexpr BYTE TBSTATE_CHECKED = 0x01;
inline constexpr BYTE TBSTATE_PRESSED = 0x02;
inline constexpr BYTE TBSTATE_ENABLED = 0x04;
inline constexpr BYTE TBSTATE_HIDDEN = 0x08;
inline constexpr int I_IMAGENONE = -2;
inline constexpr int IDC_STATIC = -1;
