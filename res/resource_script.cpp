// The program's resource script: the main window, the options pages, the
// About box, the Search, the Bible Index and "Add Bible", menus 129 and 155 with the menu bars over them, and the
// string table. The pictures and the
// icon are files beside this one, embedded by the build.
#include <array>

#include "platform/resources/resources.h"
#include "platform/ui/controls/commctrl.h"
#include "platform/ui/window/resource_types.h"
#include "platform/ui/window/winuser.h"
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

// ---- Dialogs 130 to 132: the options sheet's pages.
constexpr DWORD kPageStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_MODALFRAME;
constexpr DWORD kComboStyle = CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kCheckBox = BS_AUTOCHECKBOX | WS_TABSTOP;

constexpr std::array<DialogItemTemplate, 12> kFontPageItems = {{
    {qm::kStaticClass, u"Font:", IDC_STATIC, 5, 5, 130, 8, SS_LEFT},
    {qm::kComboBoxClass, nullptr, IDC_FACE, 5, 15, 110, 85, kComboStyle | CBS_SORT},
    {qm::kStaticClass, u"Font Color:", IDC_STATIC, 5, 30, 40, 8, SS_LEFT},
    {qm::kStaticClass, u"Size", IDC_STATIC, 65, 30, 65, 8, SS_LEFT},
    {qm::kComboBoxClass, nullptr, IDC_COLOR, 5, 40, 55, 90, kComboStyle},
    {qm::kComboBoxClass, nullptr, IDC_SIZE, 65, 40, 48, 60, kComboStyle},
    {qm::kButtonClass, u"Bold", IDC_BOLD, 5, 60, 29, 10, kCheckBox},
    {qm::kButtonClass, u"Italic", IDC_ITALIC, 5, 70, 31, 10, kCheckBox},
    {qm::kButtonClass, u"Underline", IDC_UNDERLINE, 65, 60, 46, 10, kCheckBox},
    {qm::kButtonClass, u"Strikethrough", IDC_STRIKEOUT, 65, 70, 59, 10, kCheckBox},
    {qm::kStaticClass, u"Preview", IDC_PREVIEW_LABEL, 5, 85, 125, 8, SS_LEFT},
    {qm::kStaticClass, u"AaBbCc", IDC_SAMPLE, 5, 96, 125, 50, SS_LEFT},
}};
constexpr DialogTemplate kFontPage{kPageStyle, 0, 0, 0, 137, 156, u"Font", kDialogPointSize, kDialogFace,
                                   kFontPageItems};

// The radio buttons follow the label that starts their group; the first
// is a tab stop so that the keyboard reaches the group. The label lies
// between the picture box (to pixel 87) and the preview (from pixel 100):
// 13 pixels, which 8 dialog units at 55 would overrun into the preview.
constexpr std::array<DialogItemTemplate, 5> kBackgroundPageItems = {{
    {qm::kComboBoxClass, nullptr, IDC_COLOR, 20, 15, 110, 110, kComboStyle},
    {qm::kComboBoxClass, nullptr, IDC_IMAGE, 20, 41, 110, 79, kComboStyle | CBS_SORT},
    {qm::kStaticClass, u"Preview", IDC_STATIC, 5, 54, 130, 7, SS_LEFT | WS_GROUP},
    {qm::kButtonClass, u"Use Color As Background", IDC_USE_COLOR, 5, 5, 120, 10, BS_AUTORADIOBUTTON | WS_TABSTOP},
    {qm::kButtonClass, u"Use Image As Background", IDC_USE_IMAGE, 5, 30, 120, 10, BS_AUTORADIOBUTTON},
}};
constexpr DialogTemplate kBackgroundPage{kPageStyle, 0, 0, 0, 142, 161, u"Background", kDialogPointSize,
                                         kDialogFace, kBackgroundPageItems};

constexpr DWORD kSunkenButton = BS_PUSHBUTTON | WS_TABSTOP;
constexpr std::array<DialogItemTemplate, 5> kDatabasePageItems = {{
    {qm::kStaticClass, u"Available Databases List:", IDC_STATIC, 5, 5, 125, 8, SS_LEFT},
    {qm::kListBoxClass, nullptr, IDC_DATABASES, 5, 15, 125, 90,
     LBS_NOTIFY | LBS_SORT | LBS_NOINTEGRALHEIGHT | WS_BORDER | WS_VSCROLL | WS_TABSTOP},
    {qm::kButtonClass, u"Delete", IDC_DELETE, 95, 106, 35, 14, kSunkenButton, WS_EX_CLIENTEDGE},
    {qm::kButtonClass, u"Email...", IDC_EMAIL, 5, 106, 30, 13, kSunkenButton, WS_EX_CLIENTEDGE},
    {qm::kButtonClass, u"Infrared...", IDC_INFRARED, 40, 106, 50, 13, kSunkenButton, WS_EX_CLIENTEDGE},
}};
constexpr DialogTemplate kDatabasePage{kPageStyle, 0, 0, 0, 137, 156, u"Database", kDialogPointSize, kDialogFace,
                                       kDatabasePageItems};

// Dialog base units are 7 by 13: 137 units across are the screen's 240
// pixels, and a control that reaches further is cut off at the edge. The
// controls that run to the right edge are 137 units wide for that reason.

// ---- Dialog 151: the About box; the picture and title are painted above
// the three-line notice, all centred on the screen.
constexpr std::array<DialogItemTemplate, 3> kAboutItems = {{
    {qm::kStaticClass, u"Quillmere for Linux", IDC_STATIC, 0, 120, 137, 8, SS_CENTER},
    {qm::kStaticClass, u"Bible texts: public domain", IDC_STATIC, 0, 130, 137, 8, SS_CENTER},
    {qm::kStaticClass, u"Program: MIT licence", IDC_STATIC, 0, 140, 137, 8, SS_CENTER},
}};
constexpr DialogTemplate kAboutDialog{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0, 0, 0, 137, 156,
    u"Dialog", kDialogPointSize, kDialogFace, kAboutItems};

// ---- Dialog 136: the Search. The phrase box's list is never filled; the
// Range box's edit field is made read-only when the dialog starts.
constexpr std::array<DialogItemTemplate, 6> kSearchItems = {{
    {qm::kComboBoxClass, nullptr, IDC_PHRASE, 0, 1, 95, 70, kComboStyle},
    {qm::kButtonClass, u"Search", IDC_SEARCH, 97, 0, 40, 14, kSunkenButton, WS_EX_CLIENTEDGE},
    {qm::kButtonClass, u"Match Case", IDC_MATCH_CASE, 87, 17, 50, 10, BS_AUTOCHECKBOX},
    {qm::kListViewClass, nullptr, IDC_RESULTS, 0, 30, 137, 123, LVS_LIST | LVS_SINGLESEL | LVS_OWNERDATA | WS_BORDER | WS_TABSTOP},
    {qm::kComboBoxClass, nullptr, IDC_RANGE, 27, 15, 58, 60, kComboStyle},
    {qm::kStaticClass, u"Range:", IDC_STATIC, 2, 17, 24, 8, SS_LEFT},
}};
constexpr DialogTemplate kSearchDialog{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0, 0, 0, 139, 153,
    u"Dialog", kDialogPointSize, kDialogFace, kSearchItems};

// ---- Dialog 153: the Bible Index; its title is painted above the list.
constexpr std::array<DialogItemTemplate, 1> kIndexItems = {{
    {qm::kListViewClass, nullptr, IDC_VERSE_LIST, 0, 15, 137, 140,
     LVS_REPORT | LVS_OWNERDATA | WS_BORDER | WS_TABSTOP},
}};
constexpr DialogTemplate kIndexDialog{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0, 0, 0, 140, 166,
    u"Dialog", kDialogPointSize, kDialogFace, kIndexItems};

// ---- Dialog 157: "Add Bible": the SWORD modules installed, what to take
// of the chosen one and the name it gets; the progress of the import below.
// The "none installed" text lies over the list and is shown instead of it.
constexpr std::array<DialogItemTemplate, 12> kAddBibleItems = {{
    {qm::kStaticClass, u"Bibles installed on this computer:", IDC_ADD_HEADING, 4, 2, 129, 8, SS_LEFT},
    {qm::kListViewClass, nullptr, IDC_ADD_MODULES, 0, 11, 137, 68,
     LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP},
    {qm::kStaticClass, nullptr, IDC_ADD_NONE, 4, 13, 129, 90, SS_LEFT},
    {qm::kStaticClass, nullptr, IDC_ADD_ABOUT, 4, 81, 129, 17, SS_LEFT},
    {qm::kButtonClass, u"Whole Bible", IDC_ADD_WHOLE, 4, 100, 58, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
    {qm::kButtonClass, u"A verse a day", IDC_ADD_DAILY, 66, 100, 67, 10, BS_AUTORADIOBUTTON},
    {qm::kStaticClass, u"Name:", IDC_STATIC, 4, 116, 24, 8, SS_LEFT | WS_GROUP},
    {qm::kEditClass, nullptr, IDC_ADD_NAME, 30, 114, 103, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {qm::kButtonClass, u"Add", IDC_ADD, 4, 130, 62, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {qm::kButtonClass, u"Cancel", IDC_ADD_STOP, 71, 130, 62, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {PROGRESS_CLASS, nullptr, IDC_ADD_PROGRESS, 4, 148, 129, 7, PBS_SMOOTH},
    {qm::kStaticClass, nullptr, IDC_ADD_STATUS, 4, 156, 129, 8, SS_LEFT},
}};
constexpr DialogTemplate kAddBibleDialog{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0, 0, 0, 137, 165,
    u"Add Bible", kDialogPointSize, kDialogFace, kAddBibleItems};

// ---- Menu 129.
constexpr MenuItemTemplate kSeparator{nullptr, 0, MF_SEPARATOR, {}};

constexpr std::array<MenuItemTemplate, 9> kBibleMenu = {{
    {u"About...", ID_ABOUT, MF_STRING, {}},
    {u"Options...", ID_OPTIONS, MF_STRING, {}},
    kSeparator,
    {u"Send via Infrared...", ID_SEND_INFRARED, MF_STRING, {}},
    {u"Send via E-mail...", ID_SEND_EMAIL, MF_STRING, {}},
    kSeparator,
    {u"Exit", ID_APP_EXIT, MF_STRING, {}},
    kSeparator,
    {u"Add Bible...", ID_ADD_BIBLE, MF_STRING, {}},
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

constexpr std::array<MenuItemTemplate, 9> kActionMenu = {{
    {u"Search...", ID_SEARCH, MF_STRING, {}},
    kSeparator,
    {u"Goto First Day", ID_GOTO_FIRST_DAY, MF_STRING, {}},
    {u"Goto Today", ID_GOTO_TODAY, MF_STRING, {}},
    kSeparator,
    {u"Next Verse", ID_NEXT_VERSE, MF_STRING, {}},
    {u"Prev Verse", ID_PREV_VERSE, MF_STRING, {}},
    kSeparator,
    {u"Today's Verse at Login", ID_NOTIFY_AT_LOGIN, MF_STRING, {}},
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

// ---- Menu 155 and the options sheet's menu bar: "Cancel", a gap, "OK".
constexpr std::array<MenuItemTemplate, 2> kOptionsMenuItems = {{
    {u"Cancel", ID_MENU_CANCEL, MF_STRING, {}},
    {u"OK", ID_MENU_OK, MF_STRING, {}},
}};
constexpr MenuTemplate kOptionsMenu{kOptionsMenuItems};
constexpr std::array<MenuBarButtonTemplate, 3> kOptionsMenuBarButtons = {{
    {I_IMAGENONE, ID_MENU_CANCEL, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, IDS_CANCEL, -1},
    {I_IMAGENONE, 0, TBSTATE_ENABLED, TBSTYLE_SEP, 0, -1},
    {I_IMAGENONE, ID_MENU_OK, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, IDS_OK, -1},
}};
constexpr MenuBarTemplate kOptionsMenuBar{IDR_OPTIONS_MENU, kOptionsMenuBarButtons};

const qm::ResourceRegistrar kRegisterMainDialog(RT_DIALOG, IDD_QUILLMERE_DIALOG, &kMainDialog,
                                                sizeof kMainDialog);
const qm::ResourceRegistrar kRegisterAboutDialog(RT_DIALOG, IDD_ABOUTBOX, &kAboutDialog,
                                                 sizeof kAboutDialog);
const qm::ResourceRegistrar kRegisterSearchDialog(RT_DIALOG, IDD_SEARCH, &kSearchDialog,
                                                  sizeof kSearchDialog);
const qm::ResourceRegistrar kRegisterIndexDialog(RT_DIALOG, IDD_BIBLE_INDEX, &kIndexDialog,
                                                 sizeof kIndexDialog);
const qm::ResourceRegistrar kRegisterAddBibleDialog(RT_DIALOG, IDD_ADD_BIBLE, &kAddBibleDialog,
                                                     sizeof kAddBibleDialog);
const qm::ResourceRegistrar kRegisterFontPage(RT_DIALOG, IDD_FONT_PAGE, &kFontPage, sizeof kFontPage);
const qm::ResourceRegistrar kRegisterBackgroundPage(RT_DIALOG, IDD_BG_PAGE, &kBackgroundPage,
                                                    sizeof kBackgroundPage);
const qm::ResourceRegistrar kRegisterDatabasePage(RT_DIALOG, IDD_DB_PAGE, &kDatabasePage, sizeof kDatabasePage);
const qm::ResourceRegistrar kRegisterOptionsMenu(RT_MENU, IDR_OPTIONS_MENU, &kOptionsMenu, sizeof kOptionsMenu);
const qm::ResourceRegistrar kRegisterOptionsMenuBar(RT_MENUBAR, IDR_OPTIONS_MENU, &kOptionsMenuBar,
                                                    sizeof kOptionsMenuBar);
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
