// The program's resource script: the main window and About dialogs, menu
// 129 with the menu bar over it, and the string table. The pictures and the
// icon are files beside this one, embedded by the build.
#include <array>

#include "platform/resources/resources.h"
#include "platform/ui/commctrl.h"
#include "platform/ui/resource_types.h"
#include "platform/ui/winuser.h"
#include "res/resource.h"

namespace {

using qm::DialogItemTemplate;
using qm::DialogTemplate;
using qm::MenuBarButtonTemplate;
using qm::MenuBarTemplate;
using qm::MenuItemTemplate;
using qm::MenuTemplate;

constexpr WORD kDialogPointSize = 8;
constexpr const char16_t* kDialogFace = u"System";

// ---- Dialog 102: the main window, painted whole, no controls.
constexpr DialogTemplate kMainDialog{
    WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_SETFONT, 0, 0, 0, 139, 156,
    u"Quillmere", kDialogPointSize, kDialogFace, {}};

// ---- Dialog 151: the About box; the picture and title are painted above
// the three-line notice.
constexpr std::array<DialogItemTemplate, 3> kAboutItems = {{
    {qm::kStaticClass, u"Quillmere for Linux", IDC_STATIC, 0, 120, 135, 8, SS_CENTER},
    {qm::kStaticClass, u"Bible texts: public domain", IDC_STATIC, 0, 130, 135, 8, SS_CENTER},
    {qm::kStaticClass, u"Program: MIT licence", IDC_STATIC, 0, 140, 135, 8, SS_CENTER},
}};
constexpr DialogTemplate kAboutDialog{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0, 0, 0, 137, 156,
    u"Dialog", kDialogPointSize, kDialogFace, kAboutItems};

// ---- Dialog 153: the Bible Index; its title is painted above the list.
constexpr std::array<DialogItemTemplate, 1> kIndexItems = {{
    {qm::kListViewClass, nullptr, IDC_VERSE_LIST, 0, 15, 140, 140,
     LVS_REPORT | LVS_OWNERDATA | WS_BORDER | WS_TABSTOP},
}};
constexpr DialogTemplate kIndexDialog{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0, 0, 0, 140, 166,
    u"Dialog", kDialogPointSize, kDialogFace, kIndexItems};

// ---- Menu 129.
constexpr MenuItemTemplate kSeparator{nullptr, 0, MF_SEPARATOR, {}};

constexpr std::array<MenuItemTemplate, 7> kBibleMenu = {{
    {u"About...", ID_ABOUT, MF_STRING, {}},
    {u"Options...", ID_OPTIONS, MF_STRING, {}},
    kSeparator,
    {u"Send via Infrared...", ID_SEND_INFRARED, MF_STRING, {}},
    {u"Send via E-mail...", ID_SEND_EMAIL, MF_STRING, {}},
    kSeparator,
    {u"Exit", ID_APP_EXIT, MF_STRING, {}},
}};

constexpr std::array<MenuItemTemplate, 3> kFontColorMenu = {{
    {u"Red", ID_COLOR_RED, MF_STRING, {}},
    {u"Green", ID_COLOR_GREEN, MF_STRING, {}},
    {u"Blue", ID_COLOR_BLUE, MF_STRING, {}},
}};

constexpr std::array<MenuItemTemplate, 3> kFontSizeMenu = {{
    {u"Large", ID_SIZE_LARGE, MF_STRING, {}},
    {u"Normal", ID_SIZE_NORMAL, MF_STRING, {}},
    {u"Small", ID_SIZE_SMALL, MF_STRING, {}},
}};

constexpr std::array<MenuItemTemplate, 8> kViewMenu = {{
    {u"Font Color", 0, MF_POPUP, kFontColorMenu},
    {u"Font Size", 0, MF_POPUP, kFontSizeMenu},
    kSeparator,
    {u"Bible Index...", ID_BIBLE_INDEX, MF_STRING, {}},
    {u"Select Bible", ID_SELECT_BIBLE, MF_STRING, {}},
    kSeparator,
    {u"Rand", ID_ORDER_RANDOM, MF_STRING, {}},
    {u"Sequential", ID_ORDER_SEQUENTIAL, MF_STRING, {}},
}};

constexpr std::array<MenuItemTemplate, 7> kActionMenu = {{
    {u"Search...", ID_SEARCH, MF_STRING, {}},
    kSeparator,
    {u"Goto First Day", ID_GOTO_FIRST_DAY, MF_STRING, {}},
    {u"Goto Today", ID_GOTO_TODAY, MF_STRING, {}},
    kSeparator,
    {u"Next Verse", ID_NEXT_VERSE, MF_STRING, {}},
    {u"Prev Verse", ID_PREV_VERSE, MF_STRING, {}},
}};

constexpr std::array<MenuItemTemplate, 3> kMainMenuPopups = {{
    {u"Bible", 0, MF_POPUP, kBibleMenu},
    {u"View", 0, MF_POPUP, kViewMenu},
    {u"Action", 0, MF_POPUP, kActionMenu},
}};
constexpr MenuTemplate kMainMenu{kMainMenuPopups};

// ---- Menu bar 129: three drop-down buttons, text only.
constexpr BYTE kDropDown = TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE;
constexpr std::array<MenuBarButtonTemplate, 3> kMainMenuBarButtons = {{
    {I_IMAGENONE, ID_BIBLE_MENU, TBSTATE_ENABLED, kDropDown, IDS_BIBLE, 0},
    {I_IMAGENONE, ID_VIEW_MENU, TBSTATE_ENABLED, kDropDown, IDS_VIEW, 1},
    {I_IMAGENONE, ID_ACTION_MENU, TBSTATE_ENABLED, kDropDown, IDS_ACTION, 2},
}};
constexpr MenuBarTemplate kMainMenuBar{IDR_MAINMENU, kMainMenuBarButtons};

const qm::ResourceRegistrar kRegisterMainDialog(RT_DIALOG, IDD_QUILLMERE_DIALOG, &kMainDialog,
                                                sizeof kMainDialog);
const qm::ResourceRegistrar kRegisterAboutDialog(RT_DIALOG, IDD_ABOUTBOX, &kAboutDialog,
                                                 sizeof kAboutDialog);
const qm::ResourceRegistrar kRegisterIndexDialog(RT_DIALOG, IDD_BIBLE_INDEX, &kIndexDialog,
                                                 sizeof kIndexDialog);
const qm::ResourceRegistrar kRegisterMainMenu(RT_MENU, IDR_MAINMENU, &kMainMenu, sizeof kMainMenu);
const qm::ResourceRegistrar kRegisterMainMenuBar(RT_MENUBAR, IDR_MAINMENU, &kMainMenuBar,
                                                 sizeof kMainMenuBar);
const qm::StringTableRegistrar kStringTable{
    {IDS_BIBLE, u"Bible"},
    {IDS_VIEW, u"View"},
    {IDS_ACTION, u"Action"},
    {IDS_OK, u"OK"},
    {IDS_CANCEL, u"Cancel"},
};

}  // namespace
