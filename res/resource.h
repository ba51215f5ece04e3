// Identifiers of the program's resources and commands.
#pragma once

#include "platform/base/wintypes.h"

// Dialogs
inline constexpr UINT IDD_QUILLMERE_DIALOG = 102;
inline constexpr UINT IDD_FONT_PAGE = 130;
inline constexpr UINT IDD_BG_PAGE = 131;
inline constexpr UINT IDD_DB_PAGE = 132;
inline constexpr UINT IDD_SEARCH = 136;
inline constexpr UINT IDD_ABOUTBOX = 151;
inline constexpr UINT IDD_BIBLE_INDEX = 153;
inline constexpr UINT IDD_ADD_BIBLE = 157;

// Controls
inline constexpr int IDC_VERSE_LIST = 1010;  // the Bible Index's list

// Controls of the Search dialog.
inline constexpr int IDC_SEARCH = 1017;
inline constexpr int IDC_MATCH_CASE = 1019;
inline constexpr int IDC_RESULTS = 1020;
inline constexpr int IDC_PHRASE = 1021;
inline constexpr int IDC_RANGE = 1026;

// Controls of the "Add Bible" dialog.
inline constexpr int IDC_ADD_HEADING = 1040;
inline constexpr int IDC_ADD_MODULES = 1041;
inline constexpr int IDC_ADD_NONE = 1042;
inline constexpr int IDC_ADD_ABOUT = 1043;
inline constexpr int IDC_ADD_WHOLE = 1044;
inline constexpr int IDC_ADD_DAILY = 1045;
inline constexpr int IDC_ADD_NAME = 1046;
inline constexpr int IDC_ADD = 1047;
inline constexpr int IDC_ADD_STOP = 1048;
inline constexpr int IDC_ADD_PROGRESS = 1049;
inline constexpr int IDC_ADD_STATUS = 1050;

// Controls of the options pages.
inline constexpr int IDC_FACE = 1002;
inline constexpr int IDC_COLOR = 1003;
inline constexpr int IDC_SIZE = 1004;
inline constexpr int IDC_BOLD = 1005;
inline constexpr int IDC_ITALIC = 1006;
inline constexpr int IDC_UNDERLINE = 1007;
inline constexpr int IDC_STRIKEOUT = 1009;
inline constexpr int IDC_DATABASES = 1010;
inline constexpr int IDC_DELETE = 1013;
inline constexpr int IDC_IMAGE = 1015;
inline constexpr int IDC_SAMPLE = 1028;
inline constexpr int IDC_PREVIEW_LABEL = 1030;
inline constexpr int IDC_USE_COLOR = 1031;
inline constexpr int IDC_USE_IMAGE = 1032;
inline constexpr int IDC_EMAIL = 1033;
inline constexpr int IDC_INFRARED = 1034;

// Icon group of the window and the desktop entry.
inline constexpr UINT IDR_MAINFRAME = 128;

// Menu 129 and the menu bar over it.
inline constexpr UINT IDR_MAINMENU = 129;
// Menu 155 and the options sheet's menu bar over it: "Cancel" and "OK".
inline constexpr UINT IDR_OPTIONS_MENU = 155;
inline constexpr UINT ID_MENU_OK = 32811;
inline constexpr UINT ID_MENU_CANCEL = 32812;

// Pictures: "Image 1" to "Image 5" and the About picture (type "JPEG").
inline constexpr LPCWSTR kJpegResourceType = u"JPEG";
inline constexpr UINT IDR_JPEG_IMAGE1 = 146;
inline constexpr UINT IDR_JPEG_ABOUT = 151;

// String table: the menu bar's labels.
inline constexpr UINT IDS_BIBLE = 32773;
inline constexpr UINT IDS_VIEW = 32782;
inline constexpr UINT IDS_ACTION = 32801;
inline constexpr UINT IDS_OK = 32856;
inline constexpr UINT IDS_CANCEL = 32860;

// The menu bar's buttons: they only open their popups.
inline constexpr UINT ID_BIBLE_MENU = 32771;
inline constexpr UINT ID_VIEW_MENU = 32780;
inline constexpr UINT ID_ACTION_MENU = 32804;

// Commands
inline constexpr UINT ID_NEXT_VERSE = 32774;
inline constexpr UINT ID_PREV_VERSE = 32775;
inline constexpr UINT ID_SEND_EMAIL = 32776;
inline constexpr UINT ID_SEND_INFRARED = 32777;
inline constexpr UINT ID_OPTIONS = 32778;
inline constexpr UINT ID_ABOUT = 32779;
inline constexpr UINT ID_BIBLE_INDEX = 32783;
inline constexpr UINT ID_SIZE_SMALL = 32784;
inline constexpr UINT ID_SIZE_NORMAL = 32785;
inline constexpr UINT ID_SIZE_LARGE = 32786;
inline constexpr UINT ID_COLOR_RED = 32788;
inline constexpr UINT ID_COLOR_GREEN = 32789;
inline constexpr UINT ID_COLOR_BLUE = 32790;
inline constexpr UINT ID_ORDER_RANDOM = 32797;
inline constexpr UINT ID_ORDER_SEQUENTIAL = 32798;
inline constexpr UINT ID_SEARCH = 32802;
inline constexpr UINT ID_GOTO_FIRST_DAY = 32829;
// Four commands without a menu item, answered for any sender.
inline constexpr UINT ID_SCROLL_UP = 32830;
inline constexpr UINT ID_SCROLL_DOWN = 32831;
inline constexpr UINT ID_PREV_VERSE_ANY = 32832;
inline constexpr UINT ID_NEXT_VERSE_ANY = 32833;
inline constexpr UINT ID_GOTO_TODAY = 32834;
inline constexpr UINT ID_SELECT_BIBLE = 32853;
inline constexpr UINT ID_ADD_BIBLE = 32870;
// The desktop's own: the day's verse as a notification at every login.
inline constexpr UINT ID_NOTIFY_AT_LOGIN = 32900;
